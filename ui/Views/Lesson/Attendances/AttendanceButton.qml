import QtQuick
import QtQuick.Controls
import Vellora.UI

// A white square button of an attendance row or seat: a glyph with its optional mark, running its
// command. It takes the press, so the card or tile around it does not open the student.
Button {
    id: control

    property string glyph: ""
    property string modifierIcon: "?"
    property bool showModifier: false
    property Command command: null

    flat: true
    padding: 0
    implicitWidth: 45
    implicitHeight: 45
    enabled: control.command === null || control.command.canExecute
    Accessible.name: control.text
    // Every attendance button names itself in a tooltip, asked for at the first hover only: a
    // lesson's list has four of these buttons per student, and each one's tooltip and its bindings
    // were made with the list. The tooltip's showing does not hang on the text, so a new text does
    // not ask the shared tooltip to show again with the text it was last given.
    onHoveredChanged: {
        if (control.hovered) {
            control.ToolTip.delay = 600
            control.ToolTip.text = control.text
            control.ToolTip.visible = true
        } else {
            // Also while the tooltip still waits for its delay, when it does not show yet: a press
            // that opens a dialog takes the hover at once, and the tooltip came after it, above
            // the dialog.
            control.ToolTip.visible = false
        }
    }
    // The shared tooltip takes its text when it is asked for and keeps it through its delay: a click
    // that changes the button's state, and with it its text, in that time left the old text shown.
    onTextChanged: {
        if (!control.hovered)
            return
        control.ToolTip.text = control.text
        const tip = control.ToolTip.toolTip
        if (tip !== null && tip.parent === control)
            tip.text = control.text
    }

    contentItem: Item {
        ModifiedIconControl {
            anchors.centerIn: parent
            width: 40
            height: 40
            glyph: control.glyph
            modifierIcon: control.modifierIcon
            showModifier: control.showModifier
            color: control.enabled ? Theme.textColor : Theme.secondaryTextColor
        }
    }
    background: Rectangle {
        radius: Theme.controlRadius
        color: control.down ? Theme.buttonPressedBg : control.hovered ? Theme.buttonHoveredBg : Theme.surfaceBg
        border.color: Theme.lightGrey
        border.width: 1
    }

    onClicked: {
        if (control.command !== null && control.command.canExecute)
            control.command.execute(undefined)
    }
}
