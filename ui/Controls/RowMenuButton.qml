import QtQuick
import Vellora.UI

// A row's "…" button that opens the row's menu (see RowGlyphButton for how it is drawn).
RowGlyphButton {
    id: button

    property var menuItems: null
    property MenuEntries menu: null
    // Emitted as the button opens its menu, before it reads the entries: a row whose entries are
    // costly to build hands them over here, with the state of that moment, and not for every row
    // it makes.
    signal opening()

    glyph: Glyphs.moreIcon
    text: Tr.text("More")
    tipKeptAway: MenuOpener.tipAway(button)
    onActivated: button.click()

    // Opens the menu under the button, or closes it when it is open.
    function click() {
        if (button.menu === null || !button.menu.visible)
            button.opening()
        MenuOpener.toggle(button, button.menuItems)
    }

    function openMenu(entries) {
        MenuOpener.open(button, entries)
    }
}
