import QtQuick
import QtQuick.Controls
import Vellora.UI

// The student of a grid row: the avatar and the two parts of the name; a tap opens the student's
// grades in the course, the row's menu removes the student from the course.
// Plain items with anchors, and the grid's one row menu opened for this row: a styled button with
// a menu of its own in every row took longer to make than the rest of the grid's first frame.
Rectangle {
    id: root

    required property QtObject row
    // Where the row's "more" button opens the row's entries.
    required property MenuEntries menu
    readonly property StudentPerformanceViewModel student: root.row as StudentPerformanceViewModel

    implicitHeight: 52
    color: Theme.dataGridGridLines

    Rectangle {
        width: root.width - 1
        height: root.height - 1
        color: Theme.cardBg
    }

    AvatarControl {
        id: avatar
        objectName: "StudentAvatar"
        x: Theme.narrowSpacing
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        initials: root.student !== null ? root.student.initials : ""
        imageSource: root.student !== null && root.student.avatar !== null ? root.student.avatar.imageSource : ""
    }

    // A tap anywhere on the row but its menu button opens the student, not only one on the picture.
    Item {
        objectName: "StudentRowArea"
        anchors.left: parent.left
        anchors.right: menuButton.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        // One button for a screen reader: the row, named after its student.
        Accessible.role: Accessible.Button
        Accessible.name: root.student !== null ? root.student.displayName : ""
        Accessible.onPressAction: root.student.showCommand.execute(undefined)

        TapHandler {
            onTapped: root.student.showCommand.execute(undefined)
        }
    }

    Column {
        anchors.left: avatar.right
        anchors.leftMargin: Theme.narrowSpacing
        anchors.right: menuButton.left
        anchors.rightMargin: Theme.narrowSpacing
        anchors.verticalCenter: parent.verticalCenter

        Text {
            width: parent.width
            text: root.student !== null ? root.student.displayFirstName : ""
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: root.student !== null ? root.student.displayLastName : ""
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
            elide: Text.ElideRight
        }
    }

    // The shared row button, framed as the program's icon buttons are. The grid's one menu, while
    // it is open for this row, keeps the tooltip away as a button's own menu does.
    RowGlyphButton {
        id: menuButton
        objectName: "StudentRowMenu"
        anchors.right: parent.right
        anchors.rightMargin: Theme.tinySpacing
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.buttonHeight
        height: Theme.buttonHeight
        border.color: Theme.lightGrey
        border.width: 1
        glyph: Glyphs.moreIcon
        text: Tr.text("More")
        tipKeptAway: root.menu.visible && root.menu.parent === menuButton
        // The grid's cells take no keys, and its row buttons take none either: Tab passes the grid
        // in one step.
        activeFocusOnTab: false
        onActivated: root.menu.openFor(root.student.menuItems, menuButton)
    }

    // Away while the grid's row menu is open: the pointer crosses the names on its way to an entry.
    ToolTip.visible: rowHover.hovered && !menuButton.hovered && !root.menu.visible
    ToolTip.delay: 800
    ToolTip.text: root.student !== null ? root.student.displayName : ""

    HoverHandler {
        id: rowHover
    }
}
