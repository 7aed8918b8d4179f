import QtQuick
import QtQuick.Controls
import Vellora.UI

// A menu of MenuItemViewModel entries in one column: separators as thin lines, headers greyed.
Menu {
    id: menu

    // A list of MenuItemViewModel.
    property var entries: []

    // The entries belong to their owner, which may go (a lesson of the week reloaded after a
    // change made through this menu): a closed menu lets go of them.
    onClosed: menu.entries = []

    Repeater {
        model: menu.entries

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
