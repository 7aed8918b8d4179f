import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// A selected (highlighted) list entry is light grey, never the accent colour.
Basic.ItemDelegate {
    id: control

    font.pixelSize: Theme.fontSize

    background: Rectangle {
        implicitWidth: 100
        implicitHeight: 40
        color: control.highlighted || control.down ? Theme.listSelection
             : control.hovered ? Theme.buttonHoveredBg : "transparent"
    }
}
