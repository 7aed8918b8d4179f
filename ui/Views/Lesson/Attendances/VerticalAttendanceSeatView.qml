import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// One student on the seating plan: avatar, first and last name, and the row's four buttons in
// two rows. A tap on the tile (not on a button) opens the student.
Item {
    id: tile

    required property EditAttendanceViewModel row
    readonly property StudentViewModel student: tile.row.studentVM
    Accessible.role: Accessible.Button
    Accessible.name: tile.row.accessibleName
    Accessible.onPressAction: if (tile.student !== null) tile.student.showCommand.execute(undefined)

    TapHandler {
        onTapped: {
            if (tile.student !== null)
                tile.student.showCommand.execute(undefined)
        }
    }
    CardTabStop {
        onActivated: {
            if (tile.student !== null)
                tile.student.showCommand.execute(undefined)
        }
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
            Layout.leftMargin: Theme.tinySpacing
            Layout.rightMargin: Theme.tinySpacing
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: tile.student !== null ? tile.student.firstName : ""
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.tinySpacing
            Layout.rightMargin: Theme.tinySpacing
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: tile.student !== null ? tile.student.lastName : ""
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        GridLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.narrowSpacing
            columns: 2
            rowSpacing: Theme.narrowSpacing
            columnSpacing: Theme.narrowSpacing

            AttendanceButton {
                objectName: "AttendanceButton"
                text: Tr.text("Attendance")
                glyph: tile.row.selectedAttendanceIcon
                modifierIcon: tile.row.selectedAttendanceModifierIcon
                showModifier: tile.row.selectedAttendanceModifierIcon.length > 0
                command: tile.row.editAttendanceCommand
            }
            AttendanceButton {
                id: homeworkButton
                objectName: "HomeworkButton"
                text: Tr.text(tile.row.isHomeworkMissing ? "RemarksNoHomework" : "RemarksHomeworkNotMissing")
                glyph: Glyphs.dictionaryIcon
                showModifier: tile.row.isHomeworkMissing
                command: tile.row.toggleHomeworkMissingCommand
                // A toggle to a screen reader: named by the mark it sets, checked while the mark is set
                // (the button's own toggle on a click gives way to the mark the click sets). Its text, the
                // tooltip, says the state in words, which beside the state would read as its opposite
                // half of the time. A toggle offers its toggle action first, run as a press.
                Accessible.name: Tr.text("RemarksNoHomework")
                checkable: true
                checked: tile.row.isHomeworkMissing
                Accessible.onToggleAction: ButtonKeys.press(homeworkButton)
            }
            AttendanceButton {
                id: materialButton
                objectName: "MaterialButton"
                text: Tr.text(tile.row.isMaterialMissing ? "RemarksNoMaterial" : "RemarksMaterialNotMissing")
                glyph: Glyphs.libraryIcon
                showModifier: tile.row.isMaterialMissing
                command: tile.row.toggleMaterialMissingCommand
                // A toggle to a screen reader, as the homework button.
                Accessible.name: Tr.text("RemarksNoMaterial")
                checkable: true
                checked: tile.row.isMaterialMissing
                Accessible.onToggleAction: ButtonKeys.press(materialButton)
            }
            AttendanceButton {
                objectName: "RemarkButton"
                text: Tr.text("EditRemark")
                glyph: tile.row.remarksIcon
                command: tile.row.editRemarkCommand
            }
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
