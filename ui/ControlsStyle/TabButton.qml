import QtQuick
import QtQuick.Controls.impl
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// Tab headers: the selected one in the accent colour, hovered ones in its light shade, no bar
// under the selected one. In the tab order; Enter selects the tab as Space does.
Basic.TabButton {
    id: control

    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: event => KeyFocus.pressByKey(control, event)
    Keys.onEnterPressed: event => KeyFocus.pressByKey(control, event)

    // A tab offers a screen reader no press action of its own: pressed, it is chosen as by Space.
    // A handler of the tab's own leaves its name to the tab, which Qt then no longer fills in.
    Accessible.onPressAction: ButtonKeys.press(control)
    Accessible.name: control.text

    FocusRing {
        shown: control.visualFocus
    }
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
