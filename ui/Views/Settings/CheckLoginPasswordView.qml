import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the start-up password prompt: the password box, the running bar while a wrong
// entry is waited out, and the note that the last entry was wrong.
ColumnLayout {
    id: root

    required property CheckLoginPasswordViewModel viewModel

    implicitWidth: 360
    spacing: Theme.spacing

    PasswordBox {
        objectName: "unlockPassword"
        Layout.fillWidth: true
        focus: true
        placeholderText: Tr.text("UnlockPasswordWatermark")
        text: root.viewModel.unlockPassword
        onTextEdited: root.viewModel.unlockPassword = text
        onAccepted: {
            if (root.viewModel.unlockCommand.canExecute) {
                root.viewModel.unlockCommand.execute()
            }
        }
    }

    ProgressBar {
        objectName: "checkingPassword"
        Layout.fillWidth: true
        indeterminate: true
        visible: root.viewModel.isCheckingPassword
    }

    Text {
        objectName: "wrongPassword"
        Layout.fillWidth: true
        visible: root.viewModel.didEnterWrongPassword
        wrapMode: Text.Wrap
        text: Tr.text("WrongPasswordMessage")
        color: Theme.validationErrorFg
        font.pixelSize: Theme.fontSize
    }
}
