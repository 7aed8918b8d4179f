import QtQuick
import QtQuick.Controls
import Vellora.UI

// A text box for a password: the typed text shows as "*" until the eye button beside it is held
// checked.
TextField {
    id: box

    echoMode: reveal.checked ? TextInput.Normal : TextInput.Password
    passwordCharacter: "*"
    inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
    rightPadding: reveal.width + 8
    font.pixelSize: Theme.fontSize

    IconToggleButton {
        id: reveal
        objectName: "revealPassword"
        anchors.right: parent.right
        anchors.rightMargin: Theme.tinySpacing
        anchors.verticalCenter: parent.verticalCenter
        height: box.height - 4
        glyph: Glyphs.eyeIcon
        text: Tr.text("ShowPassword")
        focusPolicy: Qt.NoFocus
    }
}
