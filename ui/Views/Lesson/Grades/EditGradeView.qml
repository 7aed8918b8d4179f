import QtQuick
import QtQuick.Layouts
import Vellora.UI

// One student's grade in the list: the avatar on the band's left edge, the name in two lines, the
// grade button and the remark button. Only a student graded for the item shows. A tap on the card
// (not on a button) opens the student's grades in the course.
Item {
    id: card

    required property StudentInCourseAppointmentGradeViewModel row
    readonly property StudentViewModel student: card.row.studentVM
    readonly property real avatarSize: Theme.avatarControlSize
    // The room below the card's band, before the next card.
    readonly property real gap: 5

    visible: card.row.hasBeenExamined
    // On whether the student was graded, not on whether the card shows: a tab put away hides its
    // cards too, and every card of the list fell to no height, so that the list made a card for
    // every student while it was not even shown.
    implicitHeight: card.row.hasBeenExamined ? Math.max(card.avatarSize, layout.implicitHeight) + card.gap : 0
    Accessible.role: Accessible.Button
    Accessible.name: card.student !== null ? card.student.displayName + (gradeButton.spokenGrade.length > 0 ? ", " + gradeButton.spokenGrade : "") : ""
    Accessible.onPressAction: if (card.student !== null) card.student.showCommand.execute(undefined)

    TapHandler {
        onTapped: card.row.showCommand.execute(undefined)
    }
    // Over the band, not the gap below it: the ring ran past the band's lower edge.
    CardTabStop {
        anchors.bottomMargin: card.gap
        onActivated: card.row.showCommand.execute(undefined)
    }

    Rectangle {
        objectName: "Band"
        x: card.avatarSize / 2
        width: parent.width - x
        height: parent.height - card.gap
        radius: Theme.cardRadius
        color: Theme.dialogBg
    }

    AvatarControl {
        objectName: "Avatar"
        width: card.avatarSize
        height: card.avatarSize
        y: (parent.height - card.gap - height) / 2
        imageSource: card.student !== null ? card.student.imageSource : ""
        initials: card.student !== null ? card.student.initials : ""
    }

    RowLayout {
        id: layout

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.bottomMargin: card.gap
        anchors.leftMargin: card.avatarSize + 10
        anchors.rightMargin: 10
        spacing: Theme.narrowSpacing

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Text {
                objectName: "FirstNameLine"
                Layout.fillWidth: true
                text: card.student !== null ? card.student.displayFirstName : ""
                elide: Text.ElideRight
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            Text {
                objectName: "SecondNameLine"
                Layout.fillWidth: true
                text: card.student !== null ? card.student.displayLastName : ""
                elide: Text.ElideRight
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
        }
        GradeButton {
            id: gradeButton
            objectName: "StudentGradeButton"
            size: 40
            row: card.row
        }
        IconButton {
            objectName: "RemarkButton"
            white: true
            glyph: card.row.remarksIcon
            text: Tr.text("EditRemark")
            command: card.row.editRemarkCommand
        }
    }
}
