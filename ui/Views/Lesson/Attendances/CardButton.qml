import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vellora.UI

// A square button of an attendance card or seat, running its command, that takes the press so the
// card or tile around it does not open the student. Its look comes from the buttons built on it,
// as plain children (a background filling it, the glyph inside the padding), not as the control's
// content item and background: a control makes those two deferred, and running the deferred parts
// took about a quarter of each card's making in a lesson's list of a card per student with eight
// such buttons each.
//
// Built on the template, not on the style's button, as IconButton is; it keeps what the style
// gives its buttons: Tab reaches it, it wears the focus ring then, and Enter presses it as Space
// does.
T.Button {
    id: control

    property Command command: null
    // Whether a press puts the tooltip away until the pointer leaves (a button that does not
    // change its text when pressed); otherwise it stays and follows the text.
    property bool putsTipAwayOnPress: false

    enabled: control.command === null || control.command.canExecute
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: event => KeyFocus.pressByKey(control, event)
    Keys.onEnterPressed: event => KeyFocus.pressByKey(control, event)

    FocusRing {
        shown: control.visualFocus
    }
    font.pixelSize: Theme.fontSize
    flat: true
    padding: 0
    // The style's side padding, which places the glyph as on the style's buttons.
    horizontalPadding: 12
    display: AbstractButton.IconOnly
    Accessible.name: control.text
    // Qt's buttons offer a screen reader a press action that does nothing: pressed through it, the
    // button runs as by Space.
    Accessible.onPressAction: ButtonKeys.press(control)

    // The button names itself in a tooltip, asked for at the first hover only: a lesson's list has
    // eight of these buttons per student, and each one's tooltip and its bindings were made with
    // the list. The tooltip's showing does not hang on the text, so a new text does not ask the
    // shared tooltip to show again with the text it was last given.
    property bool tipPutAway: false
    onPressed: {
        if (control.putsTipAwayOnPress) {
            control.tipPutAway = true
            control.ToolTip.visible = false
        }
    }
    onHoveredChanged: {
        if (control.hovered) {
            if (control.tipPutAway || control.text.length === 0)
                return
            control.ToolTip.delay = 600
            control.ToolTip.text = control.text
            control.ToolTip.visible = true
        } else {
            control.tipPutAway = false
            // Also while the tooltip still waits for its delay, when it does not show yet: a press
            // that opens a dialog takes the hover at once, and the tooltip came after it, above
            // the dialog.
            control.ToolTip.visible = false
        }
    }
    // The shared tooltip takes its text when it is asked for and keeps it through its delay: a click
    // that changes the button's state, and with it its text, in that time left the old text shown.
    onTextChanged: {
        if (!control.hovered || control.tipPutAway)
            return
        control.ToolTip.text = control.text
        const tip = control.ToolTip.toolTip
        if (tip !== null && tip.parent === control)
            tip.text = control.text
    }

    onClicked: {
        if (control.command !== null && control.command.canExecute)
            control.command.execute(undefined)
    }
}
