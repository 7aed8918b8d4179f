import QtQuick
import QtQuick.Layouts
import Vellora.UI

// A card whose header is always shown and whose body opens and closes with a tap on the header's
// chevron or free space. It starts closed; the body is built only while it is open.
Rectangle {
    id: root

    property bool expanded: false
    property alias headerContent: headerSlot.data
    property Component body: null

    color: Theme.cardBg
    radius: Theme.cardRadius
    border.color: Theme.lightGrey
    border.width: 1
    implicitHeight: column.implicitHeight + 2

    ColumnLayout {
        id: column
        x: 1
        y: 1
        width: root.width - 2
        spacing: 0

        Item {
            objectName: "ExpanderHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(headerSlot.childrenRect.height, 40) + Theme.spacing

            TapHandler {
                onTapped: root.expanded = !root.expanded
            }
            GlyphText {
                id: chevron
                anchors.left: parent.left
                anchors.leftMargin: Theme.spacing / 2
                anchors.verticalCenter: parent.verticalCenter
                glyph: root.expanded ? Glyphs.chevronDownIcon : Glyphs.chevronRightIcon
                color: Theme.secondaryTextColor
                font.pixelSize: Theme.iconFontSize
            }
            Item {
                id: headerSlot
                anchors.left: chevron.right
                anchors.leftMargin: Theme.spacing / 2
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: childrenRect.height
            }
        }
        Loader {
            objectName: "ExpanderBody"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing
            Layout.rightMargin: Theme.spacing
            Layout.bottomMargin: root.expanded ? Theme.spacing : 0
            active: root.expanded
            visible: root.expanded
            sourceComponent: root.body
        }
    }
}
