import QtQuick
import QtQuick.Controls
import Vellora.UI

// A row's "…" button that opens the row's menu, drawn from plain items as the white icon button
// draws itself: the same size, glyph, hover and press colours, focus ring, tip and keys. A list
// makes one in every row it shows, and a styled button was the costliest part of a row's making.
Rectangle {
    id: button

    property var menuItems: null
    property string text: Tr.text("More")
    property MenuEntries menu: null
    // The tip stays away after a press until the pointer leaves, as on the icon button.
    property bool tipPutAway: false
    readonly property bool hovered: pointer.containsMouse
    // Emitted as the button opens its menu, before it reads the entries: a row whose entries are
    // costly to build hands them over here, with the state of that moment, and not for every row
    // it makes.
    signal opening()

    implicitWidth: Theme.whiteButtonSize
    implicitHeight: Theme.whiteButtonSize
    radius: 4
    color: pointer.pressed ? Theme.buttonPressedBg : pointer.containsMouse ? Theme.buttonHoveredBg : "transparent"
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    Accessible.onPressAction: button.click()
    Keys.onReturnPressed: event => button.clickByKey(event)
    Keys.onEnterPressed: event => button.clickByKey(event)
    Keys.onSpacePressed: event => button.clickByKey(event)
    ToolTip.visible: button.text.length > 0 && pointer.containsMouse && !MenuOpener.tipAway(button)
    ToolTip.text: button.text
    ToolTip.delay: 600
    onHoveredChanged: {
        if (!button.hovered)
            button.tipPutAway = false
    }

    function clickByKey(event) {
        if (!event.isAutoRepeat)
            button.click()
    }

    // Opens the menu under the button, or closes it when it is open.
    function click() {
        if (button.menu === null || !button.menu.visible)
            button.opening()
        MenuOpener.toggle(button, button.menuItems)
    }

    function openMenu(entries) {
        MenuOpener.open(button, entries)
    }

    FocusRing {
        // The keys reach the button by Tab only: a click gives it no focus.
        shown: button.activeFocus
    }
    GlyphText {
        anchors.fill: parent
        glyph: Glyphs.moreIcon
        color: Theme.textColor
    }
    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onPressed: button.tipPutAway = true
        onClicked: button.click()
    }
}
