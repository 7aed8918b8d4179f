import QtQuick
import QtQuick.Controls
import Vellora.UI

// A page button of the navigation pane: white text on the shell colour, run by a view model command.
// A list entry takes no keys of its own; the pane's buttons are how a keyboard reaches the pages,
// so they are in the tab order as every button is, with Enter pressing them and the focus ring.
ItemDelegate {
    id: button

    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: event => KeyFocus.pressByKey(button, event)
    Keys.onEnterPressed: event => KeyFocus.pressByKey(button, event)

    // The pane around the button keeps Tab among its entries.
    Keys.onTabPressed: event => button.passTabOn(event, true)
    Keys.onBacktabPressed: event => button.passTabOn(event, false)

    function passTabOn(event, forward) {
        for (let around = button.parent; around; around = around.parent) {
            if (typeof around.keepTab === "function") {
                event.accepted = around.keepTab(button, forward)
                return
            }
        }
        event.accepted = false
    }

    property Command command: null
    property string glyph
    // Entries of a menu (menu entry view models) that the button opens instead of running a command.
    property var menuItems: null
    // Made at its first opening: only the sync button has a menu, and the pane's buttons are made
    // with the main view, on the way to its first frame.
    property MenuEntries menu: null

    enabled: button.menuItems !== null || (button.command !== null && button.command.canExecute)
    // A list entry offers a screen reader no press action of its own, so the pane's pages could not
    // be reached through it: pressed, it runs as by Space. A handler of the button's own leaves its
    // name to the button, which Qt then no longer fills in.
    Accessible.onPressAction: ButtonKeys.press(button)
    Accessible.name: button.text
    leftPadding: 14
    contentItem: Row {
        spacing: Theme.spacing
        opacity: button.enabled ? 1 : 0.5
        GlyphText {
            anchors.verticalCenter: parent.verticalCenter
            glyph: button.glyph
            color: Theme.onDarkFg
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: button.availableWidth - x
            text: button.text
            color: Theme.onDarkFg
            font.pixelSize: Theme.menuItemFontSize
            elide: Text.ElideRight
        }
    }
    FocusRing {
        shown: button.visualFocus
    }
    background: Rectangle {
        color: button.down ? Theme.darkSurfacePressedBg : button.hovered ? Theme.darkSurfaceHoveredBg : "transparent"
    }
    onClicked: {
        if (button.menuItems !== null) {
            if (button.menu === null)
                button.menu = menuComponent.createObject(button) as MenuEntries
            if (button.menu.visible)
                button.menu.close()
            else
                button.menu.openFor(button.menuItems, button)
        } else {
            button.command.execute()
        }
    }

    Component {
        id: menuComponent
        MenuEntries {
            objectName: "PaneButtonMenu"
        }
    }
}
