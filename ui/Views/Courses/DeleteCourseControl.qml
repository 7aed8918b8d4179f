import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The delete-course question: what is deleted, and whether the course's students go with it.
ColumnLayout {
    id: root

    required property CourseViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    Label {
        Layout.fillWidth: true
        text: root.viewModel.deleteMessage
        wrapMode: Text.Wrap
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    CheckBox {
        id: deleteStudents

        Layout.fillWidth: true
        text: Tr.text("DeleteAllStudents")
        checked: root.viewModel.deleteAllStudents
        onToggled: root.viewModel.deleteAllStudents = checked
        contentItem: Label {
            leftPadding: deleteStudents.indicator.width + deleteStudents.spacing
            verticalAlignment: Text.AlignVCenter
            text: deleteStudents.text
            wrapMode: Text.Wrap
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }
}
