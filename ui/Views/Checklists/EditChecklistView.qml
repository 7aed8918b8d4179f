import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the dialog that changes a student checklist's title and due date.
ColumnLayout {
    id: root

    required property CoreCheckListViewModel viewModel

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
        text: root.viewModel.editTitle
        placeholderText: Tr.text("Title")
        font.pixelSize: Theme.fontSize
        focus: true
        onTextEdited: root.viewModel.editTitle = text
    }
    FieldLabel {
        text: Tr.text("DueDate")
        field: dueDate
    }
    DatePicker {
        id: dueDate
        objectName: "DueDatePicker"
        Layout.fillWidth: true
        visible: root.viewModel.hasDueDate
        selectedDate: root.viewModel.selectedDate
        onPicked: date => {
            root.viewModel.selectedDate = date
            dueDate.selectedDate = Qt.binding(() => root.viewModel.selectedDate)
        }
    }
}
