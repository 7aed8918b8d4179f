import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The rows the add-lesson and add-appointment dialogs share below their own: the repetition with its
// last day, the place (a lesson's room, an appointment's location) and why Add is disabled. The
// pickers show the form's values, so a value the form corrects is shown corrected.
ColumnLayout {
    id: root

    required property ScheduleEntryFormViewModel form
    // The place as the dialog holds it; an edit is handed back through placeEdited.
    property string place
    property bool repetitionVisible: true
    property alias repetitionObjectName: repetitionBox.objectName
    property alias placeObjectName: placeField.objectName

    signal placeEdited(string text)

    spacing: Theme.spacing

    FieldLabel {
        visible: root.repetitionVisible
        text: Tr.text("LessonRepetition")
        field: repetitionBox
    }
    ChoiceBox {
        id: repetitionBox
        Layout.fillWidth: true
        visible: root.repetitionVisible
        values: root.form.repetitions
        value: root.form.selectedFrequency
        texts: Converters.appointmentRuleRepetitionTexts(root.form.repetitions)
        onPicked: repetition => root.form.selectedFrequency = repetition
    }
    FieldLabel {
        visible: root.form.isLastDayVisible
        text: Tr.text("EventEnd")
        field: lastDay
    }
    DatePicker {
        id: lastDay
        objectName: "LastDayPicker"
        Layout.fillWidth: true
        visible: root.form.isLastDayVisible
        selectedDate: root.form.lastDay
        onPicked: date => root.form.lastDay = date
    }
    Label {
        text: Tr.text("Location")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        id: placeField
        Layout.fillWidth: true
        text: root.place
        placeholderText: Tr.text("LocationRoomPlaceholder")
        font.pixelSize: Theme.fontSize
        onTextEdited: root.placeEdited(text)
    }
    Label {
        Layout.fillWidth: true
        visible: text.length > 0
        text: root.form.validationMessage
        wrapMode: Text.Wrap
        color: Theme.validationErrorFg
        font.pixelSize: Theme.fontSize
    }
}
