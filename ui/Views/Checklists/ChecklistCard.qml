import QtQuick
import QtQuick.Layouts
import Vellora.UI

// One list of the checklists page as a card: the ticked/all count, the list's title in its
// course's colour and its subtitle, its menu, and, once opened, one row per entry. A tap anywhere on
// an entry's row ticks or unticks it; its menu button does not.
Expander {
    id: card

    required property ChecklistItemGroup group
    readonly property BaseChecklistViewModel list: card.group.list

    objectName: "ChecklistCard"

    headerContent: RowLayout {
        width: parent.width
        spacing: 0

        Text {
            objectName: "CompletedText"
            Layout.rightMargin: Theme.smallSpacing
            text: card.list.displayCompletedText
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Text {
                objectName: "ListTitle"
                Layout.fillWidth: true
                text: card.list.displayTitle
                elide: Text.ElideRight
                color: Converters.textColorOnLight(card.list.color)
                font.pixelSize: Theme.fontSize
            }
            Text {
                Layout.fillWidth: true
                text: card.list.displaySubTitle
                elide: Text.ElideRight
                color: Theme.secondaryTextColor
                font.pixelSize: Theme.smallFontSize
            }
        }
        IconButton {
            objectName: "ListMenuButton"
            Layout.leftMargin: Theme.smallSpacing
            Layout.rightMargin: Theme.smallSpacing
            visible: card.list.isEditable
            white: true
            glyph: Glyphs.moreIcon
            text: Tr.text("More")
            menuItems: card.list.menuItems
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
