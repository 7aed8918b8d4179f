import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

Basic.MenuItem {
    id: control

    font.pixelSize: Theme.menuItemFontSize
    // A menu entry offers a screen reader no press action of its own: pressed, it runs as by Space.
    // A handler of the entry's own leaves its name to the entry, which Qt then no longer fills in.
    Accessible.onPressAction: ButtonKeys.press(control)
    Accessible.name: control.text
}
