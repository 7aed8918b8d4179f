import QtQuick
import QtQuick.Controls
import Vellora.UI

// The header of one grid column: an attendance count as its glyph with the mark "?" or "E", a
// remark status as its name read upwards, a grade as its node's title read upwards (a button that
// opens the node's menu) over a square in the course's colour, paler the deeper the node lies.
Rectangle {
    id: root

    required property var display
    readonly property StudentPerformanceHeaderViewModel header: root.display as StudentPerformanceHeaderViewModel
    readonly property int kind: root.header !== null ? root.header.kind : 0

    implicitWidth: root.header !== null ? root.header.width : 50
    implicitHeight: 120
    color: Theme.dataGridColumnHeaderBackground

    ModifiedIconControl {
        objectName: "AttendanceHeader"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.narrowSpacing
        width: 32
        height: 32
        visible: root.kind === 1
        glyph: root.header !== null ? root.header.iconText : ""
        modifierIcon: root.header !== null ? root.header.iconModifier : ""
        showModifier: true
        ToolTip.visible: attendanceHover.hovered
        ToolTip.text: root.header !== null ? root.header.displayName : ""

        HoverHandler {
            id: attendanceHover
        }
    }

    // Texts read upwards: a long title ends in an ellipsis inside the header's height.
    Text {
        objectName: "RemarkStatusHeader"
        visible: root.kind === 3
        width: root.height - 2 * Theme.narrowSpacing
        height: root.width
        anchors.centerIn: parent
        rotation: -90
        text: root.header !== null ? root.header.displayName : ""
        color: Theme.dataGridColumnHeaderForeground
        font.pixelSize: Theme.dataGridHeaderFontSize
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    AbstractButton {
        id: gradeButton
        objectName: "GradeHeaderButton"
        visible: root.kind === 2
        anchors.top: parent.top
        anchors.bottom: colorMark.top
        anchors.bottomMargin: Theme.tinySpacing
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.width - 2
        hoverEnabled: true
        Accessible.name: root.header !== null ? root.header.displayName : ""
        onClicked: menu.openFor(root.header.menuItems, gradeButton)

        background: Rectangle {
            color: gradeButton.down ? Theme.buttonPressedBg
                                    : (gradeButton.hovered ? Theme.buttonHoveredBg : "transparent")
            radius: Theme.smallRadius
        }
        contentItem: Item {
            Text {
                width: gradeButton.height - Theme.narrowSpacing
                height: gradeButton.width
                anchors.centerIn: parent
                rotation: -90
                text: gradeButton.Accessible.name
                color: Theme.dataGridColumnHeaderForeground
                font.pixelSize: Theme.dataGridHeaderFontSize
                font.weight: root.header !== null && root.header.isCategory ? Font.DemiBold : Font.Normal
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }
    }

    Rectangle {
        id: colorMark
        visible: root.kind === 2
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.narrowSpacing
        width: 10
        height: 10
        color: root.header !== null && root.header.color !== "" ? root.header.color : Theme.dataGridGridLines
        opacity: root.header !== null ? root.header.opacity : 1
    }

    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: Theme.dataGridGridLines
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.dataGridGridLines
    }

    MenuEntries {
        id: menu
    }
}
