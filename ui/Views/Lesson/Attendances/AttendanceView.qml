import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vellora.UI

// One student's attendance in the list: the avatar on the card's left edge, the name, the reusable
// remarks shown in attendance, and the buttons for status, homework, material and remarks. When
// the card is wide enough, name, remarks and buttons share one line. A tap on the card (not on a
// button) opens the student.
//
// The card is a control of its own, drawing nothing as one: each of its eight buttons takes its
// hover and locale from the nearest control above it, and asks every item on the way by name.
// Below a plain item that way led through the list and the page up to the window, about twenty
// items a button, each time a button was placed or entered the window; those asks were a sixth
// of making the lesson page.
T.Control {
    id: card

    required property EditAttendanceViewModel row
    readonly property StudentViewModel student: card.row.studentVM
    readonly property real avatarSize: Theme.avatarControlSize
    readonly property real buttonSize: 45
    readonly property int remarkCount: card.row.visibleRemarkStatuus.length
    readonly property bool wide: card.width - card.avatarSize
                                 > nameText.implicitWidth + 30 + (card.remarkCount + 4) * (card.buttonSize + 4)

    implicitHeight: layout.implicitHeight + 8
    Accessible.role: Accessible.Button
    Accessible.name: card.row.accessibleName
    Accessible.onPressAction: if (card.student !== null) card.student.showCommand.execute(undefined)

    TapHandler {
        onTapped: {
            if (card.student !== null)
                card.student.showCommand.execute(undefined)
        }
    }
    CardTabStop {
        onActivated: {
            if (card.student !== null)
                card.student.showCommand.execute(undefined)
        }
    }

    Rectangle {
        objectName: "LayoutBorder"
        x: card.avatarSize / 2
        width: parent.width - x
        height: parent.height
        radius: Theme.cardRadius
        color: Theme.dialogBg
    }

    AvatarControl {
        objectName: "Avatar"
        width: card.avatarSize
        height: card.avatarSize
        anchors.verticalCenter: parent.verticalCenter
        imageSource: card.student !== null ? card.student.imageSource : ""
        initials: card.student !== null ? card.student.initials : ""
    }

    GridLayout {
        id: layout

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: card.avatarSize + 10
        anchors.rightMargin: Theme.narrowSpacing
        columns: 6
        rowSpacing: Theme.tinySpacing
        columnSpacing: Theme.narrowSpacing

        Text {
            id: nameText
            objectName: "DisplayNameTextBlock"
            Layout.row: 0
            Layout.column: 0
            Layout.columnSpan: card.wide ? 1 : 6
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.topMargin: Theme.narrowSpacing
            text: card.student !== null ? card.student.displayName : ""
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
            verticalAlignment: Text.AlignVCenter
        }

        Flickable {
            objectName: "RemarksScrollViewer"
            Layout.row: card.wide ? 0 : 1
            Layout.column: 1
            Layout.fillWidth: !card.wide
            Layout.preferredWidth: remarks.implicitWidth
            Layout.preferredHeight: card.buttonSize
            Layout.minimumWidth: 0
            clip: true
            contentWidth: remarks.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds

            Row {
                id: remarks
                objectName: "RemarksStackPanel"
                anchors.right: parent.width > implicitWidth ? parent.right : undefined
                height: parent.height

                Repeater {
                    model: card.row.visibleRemarkStatuus

                    RemarkToggleButton {
                        required property RemarkStatusViewModel modelData

                        anchors.verticalCenter: parent.verticalCenter
                        glyph: modelData.selectedIconPath
                        text: modelData.title
                        opacity: modelData.isChecked ? 1.0 : 0.3
                        command: modelData.toggleAttendanceRemark
                    }
                }
            }
        }

        Item {
            objectName: "AttendanceButtonsPanel"
            Layout.row: card.wide ? 0 : 1
            Layout.column: 2
            Layout.preferredWidth: card.buttonSize
            Layout.preferredHeight: card.buttonSize

            AttendanceButton {
                objectName: "AttendanceButton"
                anchors.fill: parent
                text: Tr.text("Attendance")
                glyph: card.row.selectedAttendanceIcon
                modifierIcon: card.row.selectedAttendanceModifierIcon
                showModifier: card.row.selectedAttendanceModifierIcon.length > 0
                command: card.row.editAttendanceCommand
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 1
                visible: card.row.isLate
                // No text while hidden: a hidden text is still laid out, and few students are late.
                text: card.row.isLate ? card.row.isLateText : ""
                color: Theme.textColor
                font.pixelSize: Theme.smallFontSize
            }
        }
        AttendanceButton {
            id: homeworkButton
            objectName: "HomeworkButton"
            Layout.row: card.wide ? 0 : 1
            Layout.column: 3
            text: Tr.text(card.row.isHomeworkMissing ? "RemarksNoHomework" : "RemarksHomeworkNotMissing")
            glyph: Glyphs.dictionaryIcon
            showModifier: card.row.isHomeworkMissing
            command: card.row.toggleHomeworkMissingCommand
            // A toggle to a screen reader: named by the mark it sets, checked while the mark is set
            // (the button's own toggle on a click gives way to the mark the click sets). Its text, the
            // tooltip, says the state in words, which beside the state would read as its opposite
            // half of the time. A toggle offers its toggle action first, run as a press.
            Accessible.name: Tr.text("RemarksNoHomework")
            checkable: true
            checked: card.row.isHomeworkMissing
            Accessible.onToggleAction: ButtonKeys.press(homeworkButton)
        }
        AttendanceButton {
            id: materialButton
            objectName: "MaterialButton"
            Layout.row: card.wide ? 0 : 1
            Layout.column: 4
            text: Tr.text(card.row.isMaterialMissing ? "RemarksNoMaterial" : "RemarksMaterialNotMissing")
            glyph: Glyphs.libraryIcon
            showModifier: card.row.isMaterialMissing
            command: card.row.toggleMaterialMissingCommand
            // A toggle to a screen reader, as the homework button.
            Accessible.name: Tr.text("RemarksNoMaterial")
            checkable: true
            checked: card.row.isMaterialMissing
            Accessible.onToggleAction: ButtonKeys.press(materialButton)
        }
        AttendanceButton {
            objectName: "RemarkButton"
            Layout.row: card.wide ? 0 : 1
            Layout.column: 5
            text: Tr.text("EditRemark")
            glyph: card.row.remarksIcon
            command: card.row.editRemarkCommand
        }
    }
}
