pragma Singleton
import QtQuick

// Opens the menu of a button's entries, for every button that has one (IconButton, RowMenuButton,
// a page's add button). The button keeps its menu in its property `menu`, made here at its first
// opening and kept from then on, so a list of rows with a menu button each makes no menu until the
// teacher opens one (a menu is a popup with a list view of its own). One object for the program:
// a row's button makes no object of its own for it.
//
// The button's tooltip stays away after a press until the pointer leaves (its property
// `tipPutAway`): a menu or dialog the press opens takes the hover from the button, which would
// otherwise leave the tooltip standing there after it. While the menu is open the tooltip stays
// away also when the pointer comes back to the button.
QtObject {
    id: opener

    // Opens the menu under the button with the entries of this moment.
    function open(button, entries) {
        if (button.menu === null)
            button.menu = Qt.createComponent("MenuEntries.qml").createObject(button) as MenuEntries
        button.menu.openFor(entries, button)
    }

    // Closes the menu when it is open, else opens it with the entries, if there are any.
    function toggle(button, entries) {
        if (button.menu !== null && button.menu.visible)
            button.menu.close()
        else if (entries !== null && entries !== undefined)
            opener.open(button, entries)
    }

    // Whether the tooltip is kept away: after a press, or while the menu is open.
    function tipAway(button) {
        return button.tipPutAway || (button.menu !== null && button.menu.visible)
    }
}
