import QtQuick
import QtQuick.Controls.Basic as Basic

// The Basic spin box, except that
// - the number shown is selected when the box takes the keys other than by a click (a dialog
//   opening on it, Tab), so a typed number replaces it instead of being written next to it;
// - a number typed and taken with Enter is its value before anyone else acts on that Enter: the
//   spin box itself reads typed text only when the key is released, by which time a dialog had
//   already saved the number shown before.
Basic.SpinBox {
    id: control

    onActiveFocusChanged: if (control.activeFocus) selectLater.restart()

    // Later, not at once: a box that takes the keys while its dialog is being built has no text yet.
    Timer {
        id: selectLater
        interval: 0
        onTriggered: control.selectShown()
    }

    function selectShown() {
        const input = control.contentItem as TextInput
        if (control.editable && control.activeFocus && control.focusReason !== Qt.MouseFocusReason
                && input !== null)
            input.selectAll()
    }

    Keys.onReturnPressed: event => control.takeTypedValue(event)
    Keys.onEnterPressed: event => control.takeTypedValue(event)

    function takeTypedValue(event) {
        const input = control.contentItem as TextInput
        if (control.editable && input !== null) {
            const typed = control.valueFromText(input.text, control.locale)
            if (!isNaN(typed)) {
                const bounded = Math.max(Math.min(control.from, control.to),
                                         Math.min(Math.max(control.from, control.to), typed))
                if (bounded !== control.value) {
                    control.value = bounded
                    control.valueModified()
                }
            }
        }
        // The dialog around takes the Enter as before.
        event.accepted = false
    }
}
