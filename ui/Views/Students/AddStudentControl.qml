import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the add-student dialog: first and last name, the course when the dialog was not
// opened for one, and the warning about a student of the same name.
ColumnLayout {
    id: root

    required property AddStudentToCourseViewModel viewModel

    implicitWidth: 360
    spacing: Theme.spacing

    // The next student's name is typed right after Add, so the first name takes the keys again.
    Connections {
        target: root.viewModel
        function onStudentAdded() { firstNameTextBox.forceActiveFocus() }
    }

    // The texts above the fields are no part of them: a screen reader reads a field by its own name.
    Text {
        text: Tr.text("FirstName")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        id: firstNameTextBox
        objectName: "FirstNameTextBox"
        Accessible.name: Tr.text("FirstName")
        Layout.fillWidth: true
        focus: true
        placeholderText: Tr.text("FirstNameWatermark")
        text: root.viewModel.firstName
        onTextEdited: root.viewModel.firstName = text
    }
    Text {
        text: Tr.text("LastName")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "LastNameTextBox"
        Accessible.name: Tr.text("LastName")
        Layout.fillWidth: true
        placeholderText: Tr.text("LastNameWatermark")
        text: root.viewModel.lastName
        onTextEdited: root.viewModel.lastName = text
    }
    FieldLabel {
        visible: root.viewModel.showCourseSelection
        text: Tr.text("Course")
        field: courseBox
    }
    ComboBox {
        id: courseBox
        objectName: "courseBox"
        Layout.fillWidth: true
        // As wide as the dialog, whatever it shows: measured by the chosen course, the box widened
        // the dialog once a long title was chosen; the title ends in an ellipsis instead.
        Layout.preferredWidth: 0
        visible: root.viewModel.showCourseSelection
        model: root.viewModel.courses
        textRole: "title"
        currentIndex: root.viewModel.selectedCourseIndex
        displayText: currentIndex < 0 ? Tr.text("Course") : currentText
        onActivated: index => root.viewModel.selectedCourseIndex = index
    }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacing
        visible: root.viewModel.hasValidationError
        wrapMode: Text.Wrap
        text: root.viewModel.validationErrorText
        color: Theme.validationErrorFg
        font.pixelSize: Theme.fontSize
    }
}
