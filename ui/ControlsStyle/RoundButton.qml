import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// The round buttons of page headers ("+"): in the tab order as every button, Enter pressing them
// as Space does, the focus ring showing while the keys came by Tab.
Basic.RoundButton {
    id: control

    onActiveFocusChanged: KeyFocus.showWhenReachedByKeys(control)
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
        radius: width / 2
    }
}
