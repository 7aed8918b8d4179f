import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// One node of the grading tree: the course colour's strip, title and description, the weight
// (a button that opens the weight dialog; none at the final score) and the node's menu. Each level
// stands further in than its parent.
Item {
    id: row

    // Every node of a grading tree is editable. Null for a moment when the row outlives its node: a
    // deleted node is freed before the list lets go of its row.
    required property EditGradingCategoryViewModel node
    required property string displayTitle
    required property string displayDescription
    required property string color
    required property bool isFinalScore
    required property int indentationLevel
    required property int weight

    implicitHeight: card.implicitHeight

    Rectangle {
        id: card
        x: row.indentationLevel * Theme.levelIndentation
        width: row.width - x
        implicitHeight: Math.max(layout.implicitHeight, Theme.buttonHeight + 10)
        height: row.height
        radius: Theme.cardRadius
        color: Theme.dialogBg

        Rectangle {
            objectName: "ColorStrip"
            width: 4
            height: parent.height
            radius: Theme.cardRadius
            color: row.color
        }

        RowLayout {
            id: layout
            anchors.fill: parent
            anchors.leftMargin: Theme.narrowSpacing
            spacing: 0

            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: Theme.smallSpacing
                spacing: Theme.tinySpacing

                Text {
                    objectName: "CategoryTitle"
                    Layout.fillWidth: true
                    text: row.displayTitle
                    elide: Text.ElideRight
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
                Text {
                    id: description
                    objectName: "CategoryDescription"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: row.displayDescription
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.secondaryTextColor
                    font.pixelSize: Theme.smallFontSize

                    HoverHandler {
                        id: descriptionHover
                    }
                    ToolTip.visible: descriptionHover.hovered && description.truncated
                    ToolTip.text: row.displayDescription
                }
            }

            Button {
                objectName: "WeightButton"
                Layout.leftMargin: Theme.spacing
                visible: !row.isFinalScore
                flat: true
                text: row.weight
                font.pixelSize: Theme.fontSize
                Accessible.name: Tr.text("Weight")
                onClicked: if (row.node) row.node.editWeightCommand.execute(undefined)
            }

            IconButton {
                objectName: "MoreIconButton"
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                white: true
                glyph: Glyphs.moreIcon
                text: Tr.text("More")
                menuItems: row.node ? row.node.menuItems : null
            }
        }
    }
}
