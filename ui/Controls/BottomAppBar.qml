import QtQuick
import QtQuick.Controls
import Vellora.UI

// The bottom tab bar of the narrow layouts: equal cells in one row on the shell colour.
TabBar {
    id: control

    position: TabBar.Footer
    padding: 0
    spacing: 0

    background: Rectangle {
        implicitHeight: Theme.bottomAppBarHeight
        color: Theme.shellBg
    }
}
