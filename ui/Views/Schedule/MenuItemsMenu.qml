import QtQuick
import QtQuick.Controls
import Vellora.UI

// A menu of MenuItemViewModel entries in one column: separators as thin lines, headers greyed.
Menu {
    id: menu

    function measure() {
        let widest = 0
        for (let i = 0; i < repeater.count; ++i) {
            const item = repeater.itemAt(i)
            if (item)
                widest = Math.max(widest, item.implicitWidth)
        }
        menu.widestEntry = widest
    }

    // A list of MenuItemViewModel.
    property var entries: []

    // The entries belong to their owner, which may go (a lesson of the week reloaded after a
    // change made through this menu): a closed menu lets go of them.
    onClosed: menu.entries = []

    // As wide as its widest entry (within the window's reach), so that the scopes of a change,
    // which differ only at their ends, are read whole.
    property real widestEntry: 0
    width: Math.max(implicitWidth, Math.min(640, menu.widestEntry + menu.leftPadding + menu.rightPadding))

    Repeater {
        id: repeater
        model: menu.entries
        onItemAdded: menu.measure()
        onItemRemoved: menu.measure()

        MenuItem {
            id: menuEntry

            required property MenuItemViewModel modelData

            text: menuEntry.modelData.header
            enabled: menuEntry.modelData.isEnabled && !menuEntry.modelData.isSeparator
            height: menuEntry.modelData.isSeparator ? 9 : implicitHeight
            onTriggered: menuEntry.modelData.trigger()

            contentItem: Text {
                text: menuEntry.modelData.isSeparator ? "" : menuEntry.text
                color: Theme.textColor
                opacity: menuEntry.enabled ? 1 : 0.6
                font.pixelSize: Theme.menuItemFontSize
                elide: Text.ElideRight
            }

            Rectangle {
                visible: menuEntry.modelData.isSeparator
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: Theme.lightGrey
            }
        }
    }
}
