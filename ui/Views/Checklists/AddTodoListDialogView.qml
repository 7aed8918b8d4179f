import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the dialog that creates a to-do list: title, course, due date and the to-dos,
// one per line. A lesson's list shows neither title nor date.
ColumnLayout {
    id: root

    required property AddTodoListViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    FieldLabel {
        visible: root.viewModel.showTitle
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
        visible: root.viewModel.showCourseSelection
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
        visible: root.viewModel.showDateSelection
        text: Tr.text("DueDate")
        field: dueDate
    }
    DatePicker {
        id: dueDate
        objectName: "DueDatePicker"
        Layout.fillWidth: true
        visible: root.viewModel.showDateSelection
        selectedDate: root.viewModel.selectedDate
        onPicked: date => {
            root.viewModel.selectedDate = date
            dueDate.selectedDate = Qt.binding(() => root.viewModel.selectedDate)
        }
    }
    ScrollView {
        id: todosScroll
        Layout.fillWidth: true
        Layout.preferredHeight: 150
        // Wrapped lines: the text is as wide as the view, never wider.
        contentWidth: todosScroll.availableWidth

        TextArea {
            objectName: "TodosField"
            text: root.viewModel.todos
            placeholderText: Tr.text("TodosWatermark")
            wrapMode: TextEdit.Wrap
            font.pixelSize: Theme.fontSize
            onTextChanged: if (root.viewModel.todos !== text) root.viewModel.todos = text
        }
    }
}
