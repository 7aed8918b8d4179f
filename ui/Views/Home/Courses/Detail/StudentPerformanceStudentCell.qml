import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The student of a grid row: the avatar and the two parts of the name; a tap opens the student's
// grades in the course, the row's menu removes the student from the course.
Rectangle {
    id: root

    required property QtObject row
    readonly property StudentPerformanceViewModel student: root.row as StudentPerformanceViewModel

    implicitHeight: 52
    color: Theme.cardBg

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.narrowSpacing
        anchors.rightMargin: Theme.tinySpacing
        spacing: Theme.narrowSpacing

        AvatarControl {
            objectName: "StudentAvatar"
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            initials: root.student !== null ? root.student.initials : ""
            imageSource: root.student !== null && root.student.avatar !== null ? root.student.avatar.imageSource : ""

            TapHandler {
                onTapped: root.student.showCommand.execute(undefined)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Text {
                Layout.fillWidth: true
                text: root.student !== null ? root.student.displayFirstName : ""
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: root.student !== null ? root.student.displayLastName : ""
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                elide: Text.ElideRight
            }
        }
        IconButton {
            objectName: "StudentRowMenu"
            glyph: Glyphs.moreIcon
            text: Tr.text("More")
            menuItems: root.student !== null ? root.student.menuItems : null
        }
    }

    ToolTip.visible: rowHover.hovered
    ToolTip.delay: 800
    ToolTip.text: root.student !== null ? root.student.displayName : ""

    HoverHandler {
        id: rowHover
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
}
