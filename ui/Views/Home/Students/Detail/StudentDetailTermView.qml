import QtQuick
import QtQuick.Layouts
import Vellora.UI

// One term of the student's chosen course: its title with the term's menu, the student's remark
// in the course beside the attendance sums, and the noteworthy lessons.
ColumnLayout {
    id: root

    required property StudentDetailTermViewModel term

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.mediumSpacing

        Text {
            objectName: "StudentDetailTermTitle"
            Layout.fillWidth: true
            leftPadding: Theme.spacing
            text: root.term.title
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.tabItemFontSize
            font.weight: Font.DemiBold
        }
        IconButton {
            objectName: "StudentDetailTermMenu"
            white: true
            glyph: Glyphs.moreIcon
            text: Tr.text("More")
            menuItems: root.term.menuItems
        }
    }

    CardControl {
        objectName: "StudentDetailCourseRemarks"
        Layout.fillWidth: true
        header: Tr.text("StudentCourseRemarks")
        headerContent: IconButton {
            objectName: "StudentDetailEditCourseRemarks"
            round: true
            glyph: Glyphs.editIcon
            text: Tr.text("EditRemark")
            command: root.term.editRemarksCommand
        }

        GridLayout {
            // The card's body gives its one child no width of its own.
            anchors.left: parent.left
            anchors.right: parent.right
            columns: width > 560 ? 2 : 1
            columnSpacing: Theme.spacing

            StudentDetailAttendanceSumsView {
                Layout.alignment: Qt.AlignHCenter | Qt.AlignVCenter
                sums: root.term.attendanceSum
            }
            Text {
                objectName: "StudentDetailCourseRemarksText"
                Layout.fillWidth: true
                text: root.term.remarks
                wrapMode: Text.Wrap
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
        }
    }

    CardControl {
        objectName: "StudentDetailLessons"
        Layout.fillWidth: true
        header: Tr.text("Lessons")

        StudentDetailLessonsView {
            anchors.left: parent.left
            anchors.right: parent.right
            lessons: root.term.lessons
        }
    }
}
