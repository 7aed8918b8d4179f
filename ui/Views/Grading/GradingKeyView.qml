import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// One grading key: its name, its kind and maximum, and its menu (edit, delete).
Rectangle {
    id: card

    required property GradingKeyViewModel modelData

    implicitHeight: Math.max(layout.implicitHeight, Theme.buttonHeight + 10)
    radius: Theme.cardRadius
    color: Theme.dialogBg

    RowLayout {
        id: layout
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing
            Layout.topMargin: Theme.smallSpacing
            Layout.bottomMargin: Theme.smallSpacing
            spacing: Theme.tinySpacing

            Text {
                objectName: "GradingKeyName"
                Layout.fillWidth: true
                text: card.modelData.displayName
                elide: Text.ElideRight
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            Text {
                objectName: "GradingKeyInfo"
                Layout.fillWidth: true
                text: card.modelData.displayInfo
                elide: Text.ElideRight
                color: Theme.secondaryTextColor
                font.pixelSize: Theme.smallFontSize
            }
        }

        IconButton {
            objectName: "MoreIconButton"
            Layout.leftMargin: Theme.spacing
            Layout.rightMargin: Theme.spacing
            white: true
            glyph: Glyphs.moreIcon
            text: Tr.text("More")
            menuItems: card.modelData.menuItems
        }
    }
}
