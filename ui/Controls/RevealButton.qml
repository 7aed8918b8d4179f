import QtQuick
import QtQuick.Controls
import Vellora.UI

// A button whose command shows fields in a form and hides the button itself ("Set time", "Several
// days"). Hidden, it lost the keys to the dialog around it, with no ring, and Tab went on from
// there past the fields just shown. Pressed while it has the keys, it hands them to the first
// field its command showed, with the ring when the keys work the form.
Button {
    id: control

    // What the button runs, synchronously: the fields show once it returns.
    required property QtObject command
    // The first field the command shows.
    property Item revealed: null

    font.pixelSize: Theme.fontSize

    onClicked: {
        const hadKeys = control.activeFocus
        const reason = control.visualFocus || KeyboardUse.lastPressByKeys() ? Qt.TabFocusReason : Qt.OtherFocusReason
        control.command.execute(undefined)
        if (hadKeys && control.revealed && control.revealed.visible)
            control.revealed.forceActiveFocus(reason)
    }
}
