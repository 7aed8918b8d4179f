import QtQuick
import Vellora.UI

// The menu of the pane's Sync button, open over the pane's colour.
Rectangle {
    id: root

    required property var menuEntries

    color: Theme.shellBg

    MenuEntries {
        id: menu
        entries: root.menuEntries
    }

    // Opens the menu once the page stands, as a click on the pane's Sync button would.
    Timer {
        running: true
        interval: 10
        onTriggered: menu.popup(root, 20, 40)
    }
}
