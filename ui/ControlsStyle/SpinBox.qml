import QtQuick
import QtQuick.Controls.Basic as Basic

// The Basic spin box, except that a number typed and taken with Enter is its value before anyone
// else acts on that Enter: the spin box itself reads typed text only when the key is released, by
// which time a dialog had already saved the number shown before.
Basic.SpinBox {
    id: control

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
