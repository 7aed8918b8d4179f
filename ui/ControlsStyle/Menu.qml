import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import Vellora.UI

// Menus and their submenus build their entries from the style's MenuItem, so every entry has the
// menu font size.
//
// A menu keeps the popups' margin from the window's edges: a row's menu at the window's right edge
// stood against the edge, where the date and time pickers keep their distance.
Basic.Menu {
    id: control

    font.pixelSize: Theme.menuItemFontSize
    margins: Theme.smallSpacing
    delegate: MenuItem {}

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

        T.ScrollIndicator.vertical: Basic.ScrollIndicator {}
    }
}
