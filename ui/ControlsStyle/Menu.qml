import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import Vellora.UI

// Menus and their submenus build their entries from the style's MenuItem, so every entry has the
// menu font size.
//
// A menu keeps the popups' margin from the window's edges: a row's menu at the window's right edge
// stood against the edge, where the date and time pickers keep their distance.
//
// Up in a menu without a highlighted entry highlights the last one that can be chosen, as Down
// highlights the first: Qt's menu ignores Up there, so a keyboard user who opened a menu and pressed
// Up saw no entry highlighted and could not tell where the keys were. The list takes the keys while
// no entry is highlighted and hands on all but that Up to the menu.
Basic.Menu {
    id: control

    font.pixelSize: Theme.menuItemFontSize
    margins: Theme.smallSpacing
    delegate: MenuItem {}

    // The last entry that can be chosen (no separator, not disabled); -1 when there is none.
    function lastEnabledIndex() {
        for (let i = control.count - 1; i >= 0; --i) {
            const entry = control.itemAt(i)
            if (entry instanceof T.MenuItem && entry.enabled)
                return i
        }
        return -1
    }

    contentItem: ListView {
        implicitHeight: contentHeight
        model: control.contentModel
        // Scrolls when the entries need more than the room between the window's margins.
        interactive: Window.window
                     ? contentHeight + control.topPadding + control.bottomPadding
                       > Window.window.height - control.topMargin - control.bottomMargin
                     : false
        clip: true
        currentIndex: control.currentIndex
        // The menu moves the highlight; the list's own keys would move its current index apart.
        keyNavigationEnabled: false
        focus: true
        Keys.onUpPressed: event => {
            const last = control.currentIndex < 0 ? control.lastEnabledIndex() : -1
            // The entry takes the keys, and the menu highlights the entry with the keys, as it does
            // for Down; setting the menu's index from here wrote the list's bound index again
            // while that binding ran.
            if (last >= 0)
                control.itemAt(last).forceActiveFocus(Qt.TabFocusReason)
            else
                event.accepted = false
        }

        T.ScrollIndicator.vertical: Basic.ScrollIndicator {}
    }
}
