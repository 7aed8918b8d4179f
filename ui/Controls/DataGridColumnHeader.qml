import QtQuick
import Vellora.UI

// The header cell of a data grid column (delegate of HorizontalHeaderView): compact, centred,
// a one-pixel separator at its right edge.
Rectangle {
    id: root

    required property var display
    property bool separatorVisible: true

    implicitWidth: label.implicitWidth + 8 + 1
    implicitHeight: Math.max(Theme.dataGridHeaderMinHeight, label.implicitHeight)
    color: Theme.dataGridColumnHeaderBackground

    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: Theme.narrowSpacing
        anchors.rightMargin: Theme.smallSpacing
        text: root.display
        color: Theme.dataGridColumnHeaderForeground
        font.pixelSize: Theme.dataGridHeaderFontSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        visible: root.separatorVisible
        color: Theme.dataGridGridLines
    }
}
