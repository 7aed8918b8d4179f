import QtQuick
import QtQuick.Controls
import Vellora.UI

// A menu built from menu entry view models (objects with header, items, hasItems, command,
// commandParameter, isEnabled and isSeparator): a separator draws as a line, an entry with
// sub-entries opens them as a submenu, the others run their command with their parameter. An
// entry is enabled as its isEnabled says (title lines never are). Every menu is as wide as its
// widest entry, so no entry is cut; a menu wider or higher than the window is kept inside it, and
// one higher than the window scrolls. The menu is built again whenever its entries are replaced.
// Entries given for one opening (openFor) are let go when the menu closes: their owner may go with
// a reload that an entry of the menu started.
Menu {
    id: menu

    property var entries: null
    property bool releaseOnClose: false
    // The control the menu was opened from, which takes the keys back when it closes.
    property Item opener: null

    // Opens the menu under the item with the entries of this moment. Opened by keys, it starts on
    // its first entry, which Return then runs: no entry was highlighted, and Return did nothing
    // before an arrow key. Opened by a click, the pointer highlights what it reaches.
    function openFor(list, item) {
        menu.releaseOnClose = true
        menu.entries = list
        menu.opener = item
        menu.popup(item, 0, item.height)
        if (KeyboardUse.lastPressByKeys())
            menu.currentIndex = menu.firstEntry()
    }

    // The index of the first entry that can be chosen (no separator, no disabled entry); -1 when none.
    function firstEntry() {
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (item && item.enabled && item.highlighted !== undefined)
                return i
        }
        return -1
    }

    function fill(target, list) {
        if (!list)
            return
        for (let i = 0; i < list.length; ++i) {
            const entry = list[i]
            if (!entry)
                continue
            if (entry.isSeparator) {
                target.addItem(separatorComponent.createObject(target.contentItem))
            } else if (entry.hasItems) {
                const sub = subMenuComponent.createObject(target, {title: entry.header})
                fill(sub, entry.items)
                target.addMenu(sub)
                // The entry that opens the submenu follows the entry's state like any other.
                const opener = target.itemAt(target.count - 1)
                if (opener)
                    opener.enabled = entry.isEnabled === true
            } else {
                target.addItem(itemComponent.createObject(target.contentItem, {entry: entry}))
            }
        }
        fitWidth(target)
    }

    // The widest entry's width: its text whole, with the submenu arrow where there is one.
    function fitWidth(target) {
        let widest = 0
        for (let i = 0; i < target.count; ++i) {
            const item = target.itemAt(i)
            if (item)
                widest = Math.max(widest, item.implicitWidth)
        }
        target.width = Math.max(target.implicitWidth, widest + target.leftPadding + target.rightPadding)
    }

    function clear(target) {
        while (target.count > 0) {
            const sub = target.menuAt(0)
            if (sub) {
                clear(sub)
                target.takeMenu(0)
                sub.destroy()
            } else {
                target.takeItem(0).destroy()
            }
        }
    }

    function rebuild() {
        clear(menu)
        fill(menu, menu.entries)
    }

    onEntriesChanged: rebuild()
    onClosed: {
        // Given back by keys, the keys show their ring there, as after Tab: a popup's close gives
        // them back for a reason that shows none.
        const opener = menu.opener
        if (opener && opener.activeFocus && "focusReason" in opener && KeyboardUse.lastPressByKeys())
            opener["focusReason"] = Qt.TabFocusReason
        menu.opener = null
        if (menu.releaseOnClose) {
            menu.releaseOnClose = false
            menu.entries = null
        }
    }

    Component {
        id: itemComponent
        MenuItem {
            property var entry
            text: entry ? entry.header : ""
            enabled: entry ? entry.isEnabled === true : false
            onTriggered: {
                if (entry && entry.command && entry.command.canExecute)
                    entry.command.execute(entry.commandParameter)
            }
        }
    }
    Component {
        id: separatorComponent
        MenuSeparator {}
    }
    Component {
        id: subMenuComponent
        Menu {}
    }
}
