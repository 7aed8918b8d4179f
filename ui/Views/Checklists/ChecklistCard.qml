import QtQuick
import Vellora.UI

// One list of the checklists page as a card: the ticked/all count, the list's title in its
// course's colour and its subtitle, its menu, and, once opened, one row per entry. A tap anywhere on
// an entry's row ticks or unticks it; its menu button does not.
Expander {
    id: card

    required property ChecklistItemGroup group
    readonly property BaseChecklistViewModel list: card.group.list

    objectName: "ChecklistCard"
    headerName: card.list.displayTitle + ", " + card.list.displaySubTitle + ", " + card.list.displayCompletedText

    // Placed by anchors: the page makes a card for every list on the screen, and a row of layouts
    // with their attached objects cost more than the texts they place. The menu button is made for
    // the lists that have a menu only.
    headerContent: Item {
        width: parent.width
        height: Math.max(completed.implicitHeight, titles.implicitHeight,
                         menuButton.visible ? menuButton.implicitHeight : 0)

        Text {
            id: completed
            objectName: "CompletedText"
            y: Math.round((parent.height - completed.height) / 2)
            text: card.list.displayCompletedText
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        Column {
            id: titles
            x: Math.ceil(completed.implicitWidth) + Theme.smallSpacing
            y: Math.round((parent.height - titles.height) / 2)
            width: (menuButton.visible ? menuButton.x - Theme.smallSpacing : parent.width) - titles.x
            spacing: 0

            Text {
                objectName: "ListTitle"
                width: titles.width
                text: card.list.displayTitle
                elide: Text.ElideRight
                color: Converters.textColorOnLight(card.list.color)
                font.pixelSize: Theme.fontSize
            }
            Text {
                width: titles.width
                text: card.list.displaySubTitle
                elide: Text.ElideRight
                color: Theme.secondaryTextColor
                font.pixelSize: Theme.smallFontSize
            }
        }
        Loader {
            id: menuButton
            x: parent.width - Theme.smallSpacing - menuButton.width
            y: Math.round((parent.height - menuButton.height) / 2)
            active: card.list.isEditable
            visible: card.list.isEditable
            // The button reads the card's id (unqualified for qmllint of Qt 6.4).
            // qmllint disable unqualified
            sourceComponent: IconButton {
                objectName: "ListMenuButton"
                white: true
                glyph: Glyphs.moreIcon
                text: Tr.text("More")
                menuItems: card.list.menuItems
            }
            // qmllint enable unqualified
        }
    }

    // The body reads the card's id (unqualified for qmllint of Qt 6.4).
    // qmllint disable unqualified
    body: Component {
        Column {
            spacing: 0

            Repeater {
                model: card.group.items

                delegate: ChecklistEntryRow {
                    id: entryRow
                    required property BaseChecklistItemViewModel modelData
                    entry: entryRow.modelData
                    width: entryRow.parent !== null ? entryRow.parent.width : 0
                }
            }
        }
    }
    // qmllint enable unqualified
}
