import QtQuick
import QtQuick.Controls

// A menu built from menu entry view models (objects with header, items, hasItems, command,
// commandParameter, isEnabled and isSeparator): an entry with sub-entries opens them as a submenu, the others
// run their command with their parameter. An entry is enabled as its isEnabled says (section
// headers never are). The menu is built again whenever its entries are replaced.
Menu {
    id: menu

    property var entries: null

    function fill(target, list) {
        if (!list)
            return
        for (let i = 0; i < list.length; ++i) {
            const entry = list[i]
            if (entry.isSeparator) {
                target.addItem(separatorComponent.createObject(target.contentItem))
            } else if (entry.hasItems) {
                const sub = subMenuComponent.createObject(target, {title: entry.header, enabled: entry.isEnabled === true})
                fill(sub, entry.items)
                target.addMenu(sub)
            } else {
                target.addItem(itemComponent.createObject(target.contentItem, {entry: entry}))
            }
        }
    }

    function rebuild() {
        while (menu.count > 0)
            menu.takeItem(0).destroy()
        fill(menu, menu.entries)
    }

    onEntriesChanged: rebuild()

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
