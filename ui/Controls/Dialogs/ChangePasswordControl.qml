import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the change-password dialog: the old password when one is checked, the new one
// twice, and the note when the two new entries differ.
ColumnLayout {
    id: root

    required property ChangePasswordViewModel viewModel

    implicitWidth: 360
    spacing: Theme.spacing

    Text {
        Layout.fillWidth: true
        visible: root.viewModel.needsOldPasswordCheck
        text: Tr.text("OldPassword")
        elide: Text.ElideRight
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    PasswordBox {
        objectName: "oldPassword"
        Layout.fillWidth: true
        visible: root.viewModel.needsOldPasswordCheck
        focus: root.viewModel.needsOldPasswordCheck
        text: root.viewModel.oldPassword
        onTextEdited: root.viewModel.oldPassword = text
    }

    Text {
        Layout.fillWidth: true
        text: Tr.text("NewPassword")
        elide: Text.ElideRight
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    PasswordBox {
        objectName: "newPassword"
        Layout.fillWidth: true
        focus: !root.viewModel.needsOldPasswordCheck
        text: root.viewModel.newPassword
        onTextEdited: root.viewModel.newPassword = text
    }

    Text {
        Layout.fillWidth: true
        text: Tr.text("NewPasswordConfirm")
        elide: Text.ElideRight
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    PasswordBox {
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
