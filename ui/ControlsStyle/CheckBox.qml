import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// In the tab order; Space ticks it, Enter stays the dialog's.
Basic.CheckBox {
    id: control

    focusPolicy: Qt.StrongFocus
    font.pixelSize: Theme.fontSize
    onActiveFocusChanged: KeyFocus.showWhenReachedByKeys(control)
    // A screen reader ticks it through its toggle or press action. Qt's own actions change the
    // state alone, without the toggled signal the pages store the choice on: it runs as by Space.
    // A handler of its own leaves the name to it, which Qt then no longer fills in.
    Accessible.onToggleAction: ButtonKeys.press(control)
    Accessible.onPressAction: ButtonKeys.press(control)
    Accessible.name: control.text

    FocusRing {
        shown: control.visualFocus
    }
}
