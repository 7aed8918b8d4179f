import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the WebDAV log-in dialog: server address, user name and password. While the
// log-in is tried only the password stays editable; the dialog's buttons are the frame's.
ColumnLayout {
    id: root

    required property WebDavLoginViewModel viewModel

    implicitWidth: 360
    spacing: Theme.spacing

    TextField {
        objectName: "serverUrl"
        Layout.fillWidth: true
        focus: true
        enabled: !root.viewModel.isRunning
        placeholderText: Tr.text("ServerUrlPlaceholderText")
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        font.pixelSize: Theme.fontSize
        text: root.viewModel.serverUrl
        onTextEdited: root.viewModel.serverUrl = text
    }
    TextField {
        objectName: "username"
        Layout.fillWidth: true
        enabled: !root.viewModel.isRunning
        placeholderText: Tr.text("UsernamePlaceholderText")
        inputMethodHints: Qt.ImhNoAutoUppercase
        font.pixelSize: Theme.fontSize
        text: root.viewModel.username
        onTextEdited: root.viewModel.username = text
    }
    PasswordBox {
        objectName: "password"
        Layout.fillWidth: true
        placeholderText: Tr.text("PasswordPlaceholderText")
        text: root.viewModel.password
        onTextEdited: root.viewModel.password = text
    }
}
