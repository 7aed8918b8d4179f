import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// Flat buttons of bars and cards; out of the tab order like every button.
Basic.ToolButton {
    id: control

    focusPolicy: Qt.ClickFocus
    font.pixelSize: Theme.fontSize

    background: Rectangle {
        implicitWidth: Theme.whiteButtonSize
        implicitHeight: Theme.whiteButtonSize
        radius: 4
        color: control.down || control.checked ? Theme.buttonPressedBg
             : control.hovered ? Theme.buttonHoveredBg : "transparent"
    }
}
