import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// A selected (highlighted) list entry is light grey, never the accent colour, and its text stays
// the theme's dark text: the default light text of a highlighted entry would vanish on the grey.
Basic.ItemDelegate {
    id: control

    font.pixelSize: Theme.fontSize
    palette.text: Theme.textColor
    palette.highlightedText: Theme.textColor

    background: Rectangle {
        implicitWidth: 100
        implicitHeight: 40
        color: control.highlighted || control.down ? Theme.listSelection
             : control.hovered ? Theme.buttonHoveredBg : "transparent"
    }
}
