import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The students a new or continued graded item is for: a tick per student, and "All".
ColumnLayout {
    id: root

    required property AddGradeDialogViewModel viewModel

    implicitWidth: 360
    spacing: Theme.smallSpacing

    Button {
        objectName: "SelectAllStudentsButton"
        Layout.alignment: Qt.AlignRight
        text: Tr.text("SelectAll")
        font.pixelSize: Theme.fontSize
        onClicked: root.viewModel.selectAllStudentsCommand.execute(undefined)
    }
    ListView {
        objectName: "StudentsToGradeList"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 360)
        clip: true
        model: root.viewModel.studentsToChoose

        delegate: CheckDelegate {
            id: student

            required property StudentViewModel modelData
            required property int index
            TabOrder.row: index

            width: ListView.view.width
            text: student.modelData.displayName
            checked: student.modelData.isSelected
            font.pixelSize: Theme.fontSize
            onToggled: student.modelData.isSelected = checked
        }
    }
    // Keeps the list at the top when the dialog is taller than it.
    Item {
        Layout.fillHeight: true
    }
}
