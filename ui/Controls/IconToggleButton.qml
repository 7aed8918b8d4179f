import QtQuick
import QtQuick.Controls
import Vellora.UI

// A toggle button that shows one glyph, with its text as tooltip and accessible name. A click
// toggles it and runs its command once, with the new state as parameter, and only when the
// command can run.
Button {
    id: control

    property string glyph: Glyphs.helpIcon
    property Command command: null
    property bool round: false

    readonly property bool commandCanExecute: control.command !== null && control.command.canExecute

    checkable: true
    padding: 0
    display: AbstractButton.IconOnly
    Accessible.name: control.text
    // A checkable button offers a screen reader its toggle action first, which Qt's buttons leave
    // undone: it runs as by Space, as the press action does.
    Accessible.onToggleAction: ButtonKeys.press(control)
    // A press puts the tooltip away until the pointer leaves the button: a menu or dialog it opens
    // takes the hover from it, which would otherwise leave the tooltip standing there after it.
    property bool tipPutAway: false
    onPressed: control.tipPutAway = true
    onHoveredChanged: {
        if (!control.hovered)
            control.tipPutAway = false
    }
    ToolTip.visible: control.text.length > 0 && control.hovered && !control.tipPutAway
    ToolTip.text: control.text
    ToolTip.delay: 600
    implicitWidth: control.round ? Theme.roundButtonSize : Math.max(Theme.buttonHeight, implicitContentWidth + 12)
    implicitHeight: control.round ? Theme.roundButtonSize : Theme.buttonHeight

    contentItem: GlyphText {
        glyph: control.glyph
        color: control.checked ? Theme.accentColor : control.enabled ? Theme.textColor : Theme.secondaryTextColor
        font.pixelSize: control.round ? 16 : Theme.iconFontSize
    }

    background: Rectangle {
        radius: control.round ? width / 2 : 4
        color: control.down ? Theme.buttonPressedBg
             : control.checked ? Theme.buttonHoveredBg
             : control.hovered ? Theme.buttonHoveredBg : Theme.buttonBg
        border.color: control.checked ? Theme.accentColor : Theme.lightGrey
        border.width: 1
    }

    onClicked: {
        if (control.commandCanExecute)
            control.command.execute(control.checked)
    }
}
