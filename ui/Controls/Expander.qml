import QtQuick
import Vellora.UI

// A card whose header is always shown and whose body opens and closes with a tap on the header's
// chevron or free space. It starts closed; the body is built only while it is open.
//
// Placed by anchors and positions, not by layouts: a page shows a column of these, and the
// layouts' own items and attached objects took a large share of each card's making.
Rectangle {
    id: root

    property bool expanded: false
    property alias headerContent: headerSlot.data
    property Component body: null
    // What a screen reader hears for the header, the button that opens and closes the card.
    property string headerName: ""

    color: Theme.cardBg
    radius: Theme.cardRadius
    // The card's own border is the focus ring while the header has the keys: a ring item for
    // every card of a page is not made.
    border.color: header.activeFocus ? Theme.textColor : Theme.lightGrey
    border.width: header.activeFocus ? 2 : 1
    implicitHeight: header.height + (root.expanded ? bodyLoader.height + Theme.spacing : 0) + 2

    Item {
        id: header
        objectName: "ExpanderHeader"
        x: 1
        y: 1
        width: root.width - 2
        height: Math.max(headerSlot.childrenRect.height, 40) + Theme.spacing
        activeFocusOnTab: true
        onActiveFocusChanged: {
            if (header.activeFocus)
                KeyFocus.showInList(root)
        }
        Accessible.role: Accessible.Button
        Accessible.name: root.headerName
        Accessible.onPressAction: root.expanded = !root.expanded
        Keys.onPressed: event => {
            if (KeyFocus.pressed(event))
                root.expanded = !root.expanded
        }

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
        id: bodyLoader
        objectName: "ExpanderBody"
        x: 1 + Theme.spacing
        y: header.y + header.height
        width: root.width - 2 - 2 * Theme.spacing
        active: root.expanded
        visible: root.expanded
        sourceComponent: root.body
    }
}
