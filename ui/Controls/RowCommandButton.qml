import QtQuick
import Vellora.UI

// A row's glyph button that runs a command, disabled while its command cannot run (see
// RowGlyphButton for how it is drawn).
RowGlyphButton {
    id: button

    property Command command: null
    property var commandParameter

    enabled: button.command === null || button.command.canExecute
    glyphColor: button.enabled ? Theme.textColor : Theme.secondaryTextColor
    onActivated: button.click()

    function click() {
        if (button.command !== null && button.command.canExecute)
            button.command.execute(button.commandParameter)
    }
}
