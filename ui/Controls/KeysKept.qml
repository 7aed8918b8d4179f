import QtQuick
import QtQuick.Templates as T

// Where the keys were before an overlay (a dialog, the floating pane) took them, to give them back
// where they were once it closes. The control keeps its focus ring when Tab had brought the keys
// there. A control that has gone, hides or takes no input by then gets none.
QtObject {
    id: kept

    property Item item: null
    // Whether the control wore the focus ring (reached by Tab).
    property bool byKeyboard: false

    function keep(item) {
        kept.item = item
        kept.byKeyboard = item instanceof T.Control && (item as T.Control).visualFocus
    }

    // Whether the keys went back.
    function giveBack() {
        const item = kept.item
        if (item === null || !item.visible || !item.enabled)
            return false
        item.forceActiveFocus(kept.byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
        return true
    }
}
