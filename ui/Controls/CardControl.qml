import QtQuick
import QtQuick.Layouts
import Vellora.UI

// A titled panel: a near-white card with a thin outline and rounded corners, a header strip
// (title at the left, optional controls at the right, a line below) and a body.
Item {
    id: root

    property string header: ""
    // Controls shown at the right end of the header strip, vertically centred.
    property alias headerContent: headerSlot.data
    // The body; with resizing on it only takes its own height, otherwise the rest of the card.
    default property alias content: body.data
    property bool isResizing: true
    // Where the body begins in the card, for a body that makes only what a scroller shows of it.
    readonly property real bodyTop: layout.y + body.y

    implicitWidth: layout.implicitWidth + 2 * Theme.spacing
    implicitHeight: layout.implicitHeight + 2 * Theme.spacing

    Rectangle {
        anchors.fill: parent
        anchors.margins: Theme.spacing
        color: Theme.cardBg
        border.color: Theme.lightGrey
        border.width: 1
        radius: Theme.cardRadius
    }

    ColumnLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitWidth: title.implicitWidth + headerSlot.implicitWidth + 16
            implicitHeight: Math.max(title.implicitHeight, headerSlot.implicitHeight) + 16

            // Ends in an ellipsis before the header's controls on a narrow card: it ran under them.
            Text {
                id: title
                anchors.left: parent.left
                anchors.leftMargin: Theme.mediumSpacing
                anchors.right: headerSlot.left
                anchors.rightMargin: headerSlot.width > 0 ? Theme.spacing : 0
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                text: root.header
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            Row {
                id: headerSlot
                anchors.right: parent.right
                anchors.rightMargin: Theme.mediumSpacing
                anchors.verticalCenter: parent.verticalCenter
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.lightGrey
            }
        }

        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: !root.isResizing
            Layout.margins: 9
            // The body holds one item (usually a layout) that sets the card's content size.
            implicitWidth: children.length > 0 ? children[0].implicitWidth : 0
            implicitHeight: children.length > 0 ? children[0].implicitHeight : 0
        }
    }
}
