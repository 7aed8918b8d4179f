import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the dialog that creates a student checklist: title, course and due date.
ColumnLayout {
    id: root

    required property AddCoreChecklistViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    FieldLabel {
        text: Tr.text("Title")
        field: titleField
    }
    TextField {
        id: titleField
        objectName: "TitleField"
        Layout.fillWidth: true
        visible: root.viewModel.showTitle
        text: root.viewModel.title
        placeholderText: Tr.text("TitleWatermark")
        font.pixelSize: Theme.fontSize
        focus: true
        onTextEdited: root.viewModel.title = text
    }
    FieldLabel {
        text: Tr.text("Course")
        field: courseBox
    }
    CourseChoice {
        id: courseBox
        objectName: "CourseBox"
        Layout.fillWidth: true
        visible: root.viewModel.showCourseSelection
        courses: root.viewModel.courses
        selectedIndex: root.viewModel.selectedCourseIndex
        onPicked: index => root.viewModel.selectedCourseIndex = index
    }
    FieldLabel {
        text: Tr.text("DueDate")
        field: dueDate
    }
    DatePicker {
        id: dueDate
        objectName: "DueDatePicker"
        Layout.fillWidth: true
        selectedDate: root.viewModel.selectedDate
        onPicked: date => {
            root.viewModel.selectedDate = date
            dueDate.selectedDate = Qt.binding(() => root.viewModel.selectedDate)
        }
    }
}
