import QtQuick
import QtQuick.Controls
import Vellora.UI

// The header of one grid column: an attendance count as its glyph with the mark "?" or "E", a
// remark status as its name read upwards, a grade as its node's title read upwards (a button that
// opens the node's menu) over a square in the course's colour, paler the deeper the node lies.
// Plain items only, like the cells; the grade menu is the grid's one menu, opened for this header.
Rectangle {
    id: root

    required property var display
    // Where a grade header opens its node's menu.
    required property MenuEntries menu
    readonly property StudentPerformanceHeaderViewModel header: root.display as StudentPerformanceHeaderViewModel
    readonly property int kind: root.header !== null ? root.header.kind : 0

    implicitWidth: root.header !== null ? root.header.width : 50
    implicitHeight: 120
    color: Theme.dataGridGridLines

    Rectangle {
        width: root.width - 1
        height: root.height - 1
        color: Theme.dataGridColumnHeaderBackground
    }

    // The attendance glyph with its name as a tooltip, made for the six attendance headers only:
    // made and hidden in every other header, it was a good part of the grid's headers.
    // The glyph reads the header's id, which qmllint of Qt 6.4 reports as unqualified access.
    // qmllint disable unqualified
    Loader {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.narrowSpacing
        width: 32
        height: 32
        active: root.kind === 1
        sourceComponent: ModifiedIconControl {
            objectName: "AttendanceHeader"
            glyph: root.header !== null ? root.header.iconText : ""
            modifierIcon: root.header !== null ? root.header.iconModifier : ""
            showModifier: true
            ToolTip.visible: attendanceHover.hovered
            ToolTip.text: root.header !== null ? root.header.displayName : ""

            HoverHandler {
                id: attendanceHover
            }
        }
    }
    // qmllint enable unqualified

    Rectangle {
        id: gradeButton
        objectName: "GradeHeaderButton"
        visible: root.kind === 2
        anchors.top: parent.top
        anchors.bottom: colorMark.top
        anchors.bottomMargin: Theme.tinySpacing
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.width - 2
        radius: Theme.smallRadius
        color: pointer.pressed ? Theme.buttonPressedBg : (pointer.containsMouse ? Theme.buttonHoveredBg : "transparent")
        Accessible.role: Accessible.Button
        Accessible.name: root.kind === 2 ? root.header.displayName : ""
        Accessible.onPressAction: root.menu.openFor(root.header.menuItems, gradeButton)

        MouseArea {
            id: pointer
            anchors.fill: parent
            enabled: root.kind === 2
            hoverEnabled: true
            onClicked: root.menu.openFor(root.header.menuItems, gradeButton)
        }
    }

    // A remark status's name, or a grade's title on its button, read upwards: a long title ends in
    // an ellipsis inside the header's height.
    Text {
        readonly property real centerY: root.kind === 2 ? gradeButton.y + gradeButton.height / 2 : root.height / 2
        visible: root.kind === 2 || root.kind === 3
        width: root.kind === 2 ? gradeButton.height - Theme.narrowSpacing : root.height - 2 * Theme.narrowSpacing
        height: root.kind === 2 ? gradeButton.width : root.width
        x: (root.width - width) / 2
        y: centerY - height / 2
        rotation: -90
        text: root.header !== null ? root.header.displayName : ""
        color: Theme.dataGridColumnHeaderForeground
        font.pixelSize: Theme.dataGridHeaderFontSize
        font.weight: root.header !== null && root.header.isCategory ? Font.DemiBold : Font.Normal
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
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
}
