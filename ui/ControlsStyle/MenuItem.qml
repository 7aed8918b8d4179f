import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// The entry the keys or the pointer are on is filled as a selected list entry is: the basic
// style's pale grey barely stood out from the menu's white, and a keyboard user lost sight of it.
Basic.MenuItem {
    id: control

    font.pixelSize: Theme.menuItemFontSize
    // A menu entry offers a screen reader no press action of its own: pressed, it runs as by Space.
    // A handler of the entry's own leaves its name to the entry, which Qt then no longer fills in.
    Accessible.onPressAction: ButtonKeys.press(control)
    Accessible.name: control.text

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        x: 1
        y: 1
        width: control.width - 2
        height: control.height - 2
        color: control.down ? Theme.buttonPressedBg : control.highlighted ? Theme.listSelection : "transparent"
    }
}
