import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// Flat buttons of bars and cards; in the tab order like every button, Enter pressing them.
Basic.ToolButton {
    id: control

    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: event => KeyFocus.pressByKey(control, event)
    Keys.onEnterPressed: event => KeyFocus.pressByKey(control, event)

    // Qt's buttons offer a screen reader a press action that does nothing: pressed through it, the
    // button runs as by Space. A handler of the button's own leaves its name to the button, which
    // Qt then no longer fills in.
    Accessible.onPressAction: ButtonKeys.press(control)
    Accessible.name: control.text

    FocusRing {
        shown: control.visualFocus
    }
    font.pixelSize: Theme.fontSize
    onActiveFocusChanged: KeyFocus.showWhenReachedByKeys(control)

    background: Rectangle {
        implicitWidth: Theme.whiteButtonSize
        implicitHeight: Theme.whiteButtonSize
        radius: 4
        color: control.down || control.checked ? Theme.buttonPressedBg
             : control.hovered ? Theme.buttonHoveredBg : "transparent"
    }
}
