import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// The Basic spin box, except that
// - the number shown is selected when the box takes the keys other than by a click (a dialog
//   opening on it, Tab), so a typed number replaces it instead of being written next to it;
// - a number typed and taken with Enter is its value before anyone else acts on that Enter: the
//   spin box itself reads typed text only when the key is released, by which time a dialog had
//   already saved the number shown before;
// - it holds whole numbers (weights, points, minutes) in digits only, in every language: the Basic
//   box writes and reads the language's group separator, so a German "0.5" was read as 5 and a
//   typed comma vanished ("0,5" became "05"). A typed decimal stays as typed, is not taken, and a
//   tip says why;
// - its number reads at the size of the labels beside it, as the other boxes do.
Basic.SpinBox {
    id: control

    font.pixelSize: Theme.fontSize

    // The text in the box is a decimal or has other characters than digits.
    readonly property bool typedNoWholeNumber: {
        const input = control.contentItem as TextInput
        return control.editable && input !== null && !/^-?[0-9]*$/.test(input.text)
    }

    inputMethodHints: Qt.ImhDigitsOnly
    validator: RegularExpressionValidator { regularExpression: /-?[0-9]*([.,][0-9]*)?/ }
    textFromValue: (value, locale) => Number(value).toFixed(0)
    valueFromText: (text, locale) => /^-?[0-9]+$/.test(text.trim()) ? parseInt(text, 10) : control.value

    ToolTip.visible: control.typedNoWholeNumber && control.activeFocus
    ToolTip.text: Tr.text("WholeNumbersOnly")

    onActiveFocusChanged: {
        if (control.activeFocus)
            selectLater.restart()
        KeyFocus.showWhenReachedByKeys(control)
    }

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
