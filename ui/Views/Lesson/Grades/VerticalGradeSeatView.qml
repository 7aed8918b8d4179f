import QtQuick
import QtQuick.Layouts
import Vellora.UI

// One student on the seating plan: avatar, first and last name, the grade button and the remark
// button. The tile keeps its seat but hides while the student is not graded for the item. A tap on
// the tile (not on a button) opens the student's grades in the course.
Item {
    id: tile

    required property StudentInCourseAppointmentGradeViewModel row
    readonly property StudentViewModel student: tile.row.studentVM

    visible: tile.row.hasBeenExamined
    Accessible.role: Accessible.Button
    Accessible.name: tile.student !== null ? tile.student.displayName + (gradeButton.spokenGrade.length > 0 ? ", " + gradeButton.spokenGrade : "") : ""
    Accessible.onPressAction: if (tile.student !== null) tile.student.showCommand.execute(undefined)

    TapHandler {
        onTapped: tile.row.showCommand.execute(undefined)
    }
    CardTabStop {
        onActivated: tile.row.showCommand.execute(undefined)
    }

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 24
        anchors.margins: Theme.tinySpacing
        color: Theme.surfaceBg
        radius: Theme.cardRadius
    }

    ColumnLayout {
        objectName: "LayoutRoot"
        anchors.fill: parent
        anchors.margins: Theme.tinySpacing
        spacing: 0

        AvatarControl {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Theme.avatarControlSize
            Layout.preferredHeight: Theme.avatarControlSize
            imageSource: tile.student !== null ? tile.student.imageSource : ""
            initials: tile.student !== null ? tile.student.initials : ""
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 2
            Layout.rightMargin: 2
            Layout.topMargin: 2
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: tile.student !== null ? tile.student.firstName : ""
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 2
            Layout.rightMargin: 2
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: tile.student !== null ? tile.student.lastName : ""
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            GradeButton {
                id: gradeButton
                objectName: "StudentGradeButton"
                Layout.leftMargin: 5
                row: tile.row
            }
            Item {
                Layout.fillWidth: true
            }
            IconButton {
                objectName: "RemarkButton"
                Layout.rightMargin: 5
                white: true
                glyph: tile.row.remarksIcon
                text: Tr.text("EditRemark")
                command: tile.row.editRemarkCommand
            }
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
