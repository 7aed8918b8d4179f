import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vellora.UI

// A white square button of an attendance row or seat: a glyph with its optional mark, running its
// command. It takes the press, so the card or tile around it does not open the student.
//
// Built on the template, not on the style's button, as IconButton is: a lesson's list has four of
// these per student, and the styled button's two layers took much of each row's making. It keeps
// what the style gives its buttons: Tab reaches it, it wears the focus ring then, and Enter
// presses it as Space does.
T.Button {
    id: control

    property string glyph: ""
    property string modifierIcon: "?"
    property bool showModifier: false
    property Command command: null

    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: event => control.pressByKey(event)
    Keys.onEnterPressed: event => control.pressByKey(event)

    function pressByKey(event) {
        if (!event.isAutoRepeat)
            ButtonKeys.press(control)
    }

    FocusRing {
        shown: control.visualFocus
    }
    font.pixelSize: Theme.fontSize
    flat: true
    padding: 0
    // The style's side padding, which places the glyph's square as on the styled button.
    horizontalPadding: 12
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
