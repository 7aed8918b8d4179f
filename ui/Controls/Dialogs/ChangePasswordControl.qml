import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the change-password dialog: the old password when one is checked, the new one
// twice, and the note when the two new entries differ. Each box is named by the label above it: a
// screen reader heard three unnamed password fields.
ColumnLayout {
    id: root

    required property ChangePasswordViewModel viewModel

    implicitWidth: 360
    spacing: Theme.spacing

    FieldLabel {
        Layout.fillWidth: true
        visible: root.viewModel.needsOldPasswordCheck
        text: Tr.text("OldPassword")
        elide: Text.ElideRight
        field: oldBox
    }
    PasswordBox {
        id: oldBox
        objectName: "oldPassword"
        Layout.fillWidth: true
        visible: root.viewModel.needsOldPasswordCheck
        focus: root.viewModel.needsOldPasswordCheck
        text: root.viewModel.oldPassword
        onTextEdited: root.viewModel.oldPassword = text
    }

    FieldLabel {
        Layout.fillWidth: true
        text: Tr.text("NewPassword")
        elide: Text.ElideRight
        field: newBox
    }
    PasswordBox {
        id: newBox
        objectName: "newPassword"
        Layout.fillWidth: true
        focus: !root.viewModel.needsOldPasswordCheck
        text: root.viewModel.newPassword
        onTextEdited: root.viewModel.newPassword = text
    }

    FieldLabel {
        Layout.fillWidth: true
        text: Tr.text("NewPasswordConfirm")
        elide: Text.ElideRight
        field: confirmBox
    }
    PasswordBox {
        id: confirmBox
        objectName: "confirmNewPassword"
        Layout.fillWidth: true
        text: root.viewModel.confirmNewPassword
        onTextEdited: root.viewModel.confirmNewPassword = text
    }

    Item {
        Layout.fillWidth: true
        implicitHeight: Math.max(30, mismatch.implicitHeight)

        Text {
            id: mismatch
            objectName: "passwordsDontMatch"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.viewModel.passwordsDontMatch
            text: Tr.text("PasswordsDontMatch")
            wrapMode: Text.Wrap
            color: Theme.validationErrorFg
            font.pixelSize: Theme.fontSize
        }
    }
}
