import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// A term's grading setup in the course detail pane: every category, each level further in, with
// its description below the title, its weight (a button that opens the weight dialog; none at the
// final score) and its menu.
Item {
    id: view

    property CourseDetailGradingTreeViewModel viewModel: null

    ListView {
        objectName: "CourseDetailGradingCategories"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        anchors.fill: parent
        clip: true
        spacing: Theme.smallSpacing
        boundsBehavior: Flickable.StopAtBounds
        model: view.viewModel !== null ? view.viewModel.allGradingCategories : []
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row

            required property CourseDetailGradingCategoryViewModel modelData
            required property int index
            TabOrder.row: index

            width: ListView.view.width
            implicitHeight: card.implicitHeight

            Rectangle {
                id: card
                x: row.modelData.level * Theme.levelIndentation
                width: row.width - x
                implicitHeight: Math.max(layout.implicitHeight, Theme.buttonHeight + 10)
                height: row.height
                radius: Theme.cardRadius
                color: Theme.dialogBg

                RowLayout {
                    id: layout
                    anchors.fill: parent
                    spacing: 0

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.margins: Theme.smallSpacing
                        spacing: Theme.tinySpacing

                        Text {
                            id: title
                            objectName: "CategoryTitle"
                            Layout.fillWidth: true
                            text: row.modelData.displayTitle
                            elide: Text.ElideRight
                            color: Theme.textColor
                            font.pixelSize: Theme.fontSize

                            HoverHandler {
                                id: titleHover
                            }
                            ToolTip.visible: titleHover.hovered && title.truncated
                            ToolTip.text: row.modelData.displayTitle
                        }
                        Text {
                            id: subtitle
                            objectName: "CategorySubtitle"
                            Layout.fillWidth: true
                            visible: row.modelData.hasSubtitle
                            text: row.modelData.displaySubtitle
                            elide: Text.ElideRight
                            opacity: 0.6
                            color: Theme.textColor
                            font.pixelSize: Theme.smallFontSize

                            HoverHandler {
                                id: subtitleHover
                            }
                            ToolTip.visible: subtitleHover.hovered && subtitle.truncated
                            ToolTip.text: row.modelData.displaySubtitle
                        }
                    }

                    Button {
                        objectName: "WeightButton"
                        Layout.leftMargin: Theme.spacing
                        visible: row.modelData.showWeight
                        flat: true
                        text: row.modelData.weight
                        font.pixelSize: Theme.fontSize
                        Accessible.name: Tr.text("Weight")
                        onClicked: row.modelData.editWeightCommand.execute(undefined)
                    }

                    IconButton {
                        objectName: "MoreIconButton"
                        Layout.leftMargin: Theme.spacing
                        Layout.rightMargin: Theme.spacing
                        white: true
                        glyph: Glyphs.moreIcon
                        text: Tr.text("More")
                        menuItems: row.modelData.menuItems
                    }
                }
            }
        }
    }
}
