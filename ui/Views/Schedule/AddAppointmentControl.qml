import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The add-appointment dialog's content: title, description, whether it prevents lessons, the day
// (or the first and last day), the times once set, the repetition with its last day, and the
// location. A timed appointment never spans days and one over several days never gets a time.
ColumnLayout {
    id: root

    required property AddAppointmentViewModel viewModel

    // The day's name beside the first and the last day takes the room of the longest name: with the
    // room of its own name, a longer name beside one date narrowed its field against the other's.
    // The date fields give way to it in a narrow dialog; they keep enough for their dates.
    // Bound to the font: the measuring calls alone would not follow it once it is set.
    readonly property real weekDayWidth: root.widestWeekDay(dayNames.font)

    function widestWeekDay(font) {
        const names = Converters.weekDayTexts(false)
        let widest = 0
        for (let i = 0; i < names.length; ++i)
            widest = Math.max(widest, dayNames.advanceWidth(names[i]))
        return Math.ceil(widest)
    }

    implicitWidth: 420
    spacing: Theme.spacing

    // In the labels' own font: the application's default font is another one.
    FontMetrics {
        id: dayNames
        font: firstDayName.font
    }

    TextField {
        objectName: "TitleField"
        Layout.fillWidth: true
        focus: true
        text: root.viewModel.title
        placeholderText: Tr.text("AppointmentTitleWatermark")
        font.pixelSize: Theme.fontSize
        onTextEdited: root.viewModel.title = text
    }
    Label {
        text: Tr.text("AppointmentDescriptionWatermark")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    MultiLineField {
        objectName: "DescriptionField"
        Layout.fillWidth: true
        Layout.preferredHeight: 80
        text: root.viewModel.description
        placeholderText: Tr.text("AppointmentDescriptionWatermark")
        onEdited: value => root.viewModel.description = value
    }
    CheckBox {
        objectName: "BlockingBox"
        text: Tr.text("IsBlockingLessons")
        checked: root.viewModel.isBlockingLessons
        onToggled: root.viewModel.isBlockingLessons = checked
    }
    FieldLabel {
        text: root.viewModel.startsAtHeader
        field: firstDay
    }
    RowLayout {
        spacing: Theme.smallSpacing

        DatePicker {
            id: firstDay
            objectName: "FirstDayPicker"
            Layout.fillWidth: true
            selectedDate: root.viewModel.startsAt
            onPicked: date => root.viewModel.startsAt = date
        }
        Label {
            id: firstDayName
            Layout.minimumWidth: root.weekDayWidth
            Layout.preferredWidth: root.weekDayWidth
            Layout.maximumWidth: 140
            text: Converters.weekDayText(root.viewModel.startsAt, false)
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }
    FieldLabel {
        visible: root.viewModel.hasTime
        text: Tr.text("EventFrom")
        field: start
    }
    RowLayout {
        visible: root.viewModel.hasTime
        spacing: Theme.spacing

        TimePicker {
            id: start
            objectName: "StartTimePicker"
            minutes: root.viewModel.startsAtMinutes
            onPicked: value => root.viewModel.startsAtMinutes = value
        }
        Label {
            text: Tr.text("OClock")
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }
    FieldLabel {
        visible: root.viewModel.hasMultipleDays
        text: root.viewModel.endDateHeader
        field: endDay
    }
    RowLayout {
        visible: root.viewModel.hasMultipleDays
        spacing: Theme.smallSpacing

        DatePicker {
            id: endDay
            objectName: "EndDayPicker"
            Layout.fillWidth: true
            selectedDate: root.viewModel.endsAt
            onPicked: date => root.viewModel.endsAt = date
        }
        Label {
            Layout.minimumWidth: root.weekDayWidth
            Layout.preferredWidth: root.weekDayWidth
            Layout.maximumWidth: 140
            text: Converters.weekDayText(root.viewModel.endsAt, false)
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }
    FieldLabel {
        visible: root.viewModel.hasTime
        text: root.viewModel.endTimeHeader
        field: end
    }
    RowLayout {
        visible: root.viewModel.hasTime
        spacing: Theme.spacing

        TimePicker {
            id: end
            objectName: "EndTimePicker"
            minutes: root.viewModel.endsAtMinutes
            onPicked: value => root.viewModel.endsAtMinutes = value
        }
        Label {
            text: Tr.text("OClock")
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }
    RevealButton {
        objectName: "MultipleDaysButton"
        Layout.fillWidth: true
        visible: !root.viewModel.hasTime && !root.viewModel.hasMultipleDays
        text: Tr.text("EventHasMultipleDays")
        command: root.viewModel.setMultipleDaysCommand
        revealed: endDay
    }
    RevealButton {
        objectName: "SetTimeButton"
        Layout.fillWidth: true
        visible: !root.viewModel.hasTime && !root.viewModel.hasMultipleDays
        text: Tr.text("EventHasTime")
        command: root.viewModel.setTimeCommand
        revealed: start
    }
    ScheduleEntryFormRows {
        Layout.fillWidth: true
        form: root.viewModel
        repetitionVisible: !root.viewModel.hasMultipleDays
        repetitionObjectName: "RepetitionBox"
        place: root.viewModel.location
        placeObjectName: "LocationField"
        onPlaceEdited: text => root.viewModel.location = text
    }
}
