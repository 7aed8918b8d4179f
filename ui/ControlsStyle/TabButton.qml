import QtQuick
import QtQuick.Controls.impl
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// Tab headers: the selected one in the accent colour, hovered ones in its light shade, no bar
// under the selected one. Out of the tab order.
Basic.TabButton {
    id: control

    focusPolicy: Qt.ClickFocus
    font.pixelSize: Theme.tabItemFontSize

    contentItem: IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.checked ? (control.down ? Theme.tabItemHeaderForegroundSelectedPressed
                                 : control.hovered ? Theme.tabItemHeaderForegroundSelectedPointerOver
                                 : Theme.tabItemHeaderForegroundSelected)
             : control.down ? Theme.tabItemHeaderForegroundUnselectedPressed
             : control.hovered ? Theme.tabItemHeaderForegroundUnselectedPointerOver
             : Theme.textColor
    }

    background: Rectangle {
        implicitHeight: 40
        color: "transparent"
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 2
            color: Theme.tabItemHeaderSelectedPipeFill
            visible: control.checked
        }
    }
}
