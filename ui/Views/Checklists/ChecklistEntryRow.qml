import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// One entry of a list card, drawn by its kind: a late or absent student with the attendance
// symbol, a student of a checklist with the remark and a menu, or a to-do's text. Ticked entries
// leave the card while done entries are hidden; attendance entries always show.
Item {
    id: row

    required property BaseChecklistItemViewModel entry
    readonly property bool isTodo: row.entry.kind === BaseChecklistItemViewModel.TodoEntry
    readonly property bool isStudent: row.entry.kind === BaseChecklistItemViewModel.StudentEntry
    readonly property bool isAttendance: row.entry.kind === BaseChecklistItemViewModel.AttendanceEntry

    objectName: "ChecklistEntryRow"
    visible: row.entry.show
    implicitHeight: visible ? content.implicitHeight + Theme.spacing : 0
    // The row ticks as a check box does: reached by Tab, ticked by Space, Return or Enter and by a
    // screen reader's toggle or press.
    activeFocusOnTab: true
    onActiveFocusChanged: {
        if (row.activeFocus)
            KeyFocus.showInList(row)
    }
    Accessible.role: Accessible.CheckBox
    Accessible.name: row.entry.displayTitle
    Accessible.description: row.isTodo ? "" : row.entry.displaySubTitle
    Accessible.checkable: true
    Accessible.checked: row.entry.isChecked
    Accessible.onPressAction: row.entry.checkCommand.execute()
    Accessible.onToggleAction: row.entry.checkCommand.execute()
    Keys.onPressed: event => {
        if (KeyFocus.pressed(event))
            row.entry.checkCommand.execute()
    }

    // The whole row answers a tap; the menu button keeps its own.
    TapHandler {
        onTapped: row.entry.checkCommand.execute()
    }

    Rectangle {
        // The card behind the texts; the avatar overlaps its left edge.
        x: row.isTodo ? 0 : 25
        width: row.width - x
        height: content.implicitHeight
        radius: Theme.controlRadius
        color: Theme.dialogBg
        // The focus ring while the row has the keys.
        border.color: row.activeFocus ? Theme.textColor : Theme.lightGrey
        border.width: row.activeFocus ? 2 : 1
    }

    RowLayout {
        id: content
        width: row.width
        spacing: 0

        AvatarControl {
            visible: !row.isTodo
            Layout.preferredWidth: Theme.avatarControlSize
            Layout.preferredHeight: Theme.avatarControlSize
            Layout.alignment: Qt.AlignVCenter
            imageSource: row.entry.student !== null ? row.entry.student.imageSource : ""
            initials: row.entry.student !== null ? row.entry.student.initials : ""
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing
            Layout.topMargin: Theme.narrowSpacing
            Layout.bottomMargin: Theme.narrowSpacing
            spacing: 0

            Text {
                objectName: "EntryTitle"
                Layout.fillWidth: true
                Layout.maximumHeight: row.isTodo ? 100 : -1
                text: row.entry.displayTitle
                wrapMode: row.isTodo ? Text.Wrap : Text.NoWrap
                elide: Text.ElideRight
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            Text {
                Layout.fillWidth: true
                visible: !row.isTodo
                text: row.entry.displaySubTitle
                elide: Text.ElideRight
                color: Theme.secondaryTextColor
                font.pixelSize: Theme.smallFontSize
            }
        }
        IconButton {
            objectName: "EntryMenuButton"
            visible: row.isStudent
            white: true
            glyph: Glyphs.moreIcon
            text: Tr.text("More")
            menuItems: row.entry.menuItems
        }
        ModifiedIconControl {
            visible: row.isAttendance
            Layout.leftMargin: Theme.spacing
            Layout.rightMargin: Theme.spacing
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            glyph: row.entry.iconText
            modifierIcon: row.entry.modifierIcon
            showModifier: true
        }
        Text {
            objectName: "CheckMark"
            visible: !row.isAttendance
            Layout.margins: Theme.spacing
            text: row.entry.checkMarkString
            font.family: Glyphs.fontFamily
            font.pixelSize: Theme.iconFontSize
            font.weight: Font.Light
            color: Theme.textColor
        }
    }
}
