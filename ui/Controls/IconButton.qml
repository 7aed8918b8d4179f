import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vellora.UI

// A button that shows one glyph, with its text as the glyph's tooltip and accessible name. It
// runs its view model's command with the command parameter when clicked and is disabled while the
// command cannot run. With menu entries it opens their menu instead.
//
// Built on the template, not on the style's button: lists make one or two in every row, and the
// two layers of the styled button (whose content and background this one replaces) took about
// half of each button's making. It keeps what the style gives its buttons: Tab reaches it, it
// wears the focus ring then, and Enter presses it as Space does.
T.Button {
    id: control

    property string glyph: Glyphs.helpIcon
    property Command command: null
    property var commandParameter
    // Entries with header, items, command, commandParameter and isEnabled (menu entry view models).
    property var menuItems: null
    // A small circular button (30 by 30) or a transparent square one (40 by 40).
    property bool round: false
    property bool white: false
    // The glyph's colour while enabled: a flat button on a coloured surface takes what reads there.
    property color foreground: Theme.textColor

    // The menu of the entries, for views and tests that need to know whether it is open: made at
    // the button's first opening and kept from then on, so a list of rows with a menu button each
    // makes no menu until the teacher opens one (a menu is a popup with a list view of its own).
    property MenuEntries menu: null
    readonly property bool commandCanExecute: control.command !== null && control.command.canExecute

    enabled: control.command === null || control.commandCanExecute
    flat: control.white
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: event => KeyFocus.pressByKey(control, event)
    Keys.onEnterPressed: event => KeyFocus.pressByKey(control, event)

    FocusRing {
        shown: control.visualFocus
    }
    font.pixelSize: Theme.fontSize
    onActiveFocusChanged: KeyFocus.showWhenReachedByKeys(control)
    // The style's side padding, which the derived buttons with a text keep.
    horizontalPadding: 12
    padding: 0
    display: AbstractButton.IconOnly
    Accessible.name: control.text
    // Qt's buttons offer a screen reader a press action that does nothing: pressed through it, the
    // button runs as by Space.
    Accessible.onPressAction: ButtonKeys.press(control)
    // A press puts the tooltip away until the pointer leaves the button: a menu or dialog it opens
    // takes the hover from it, which would otherwise leave the tooltip standing there after it.
    // While its menu is open the tooltip stays away also when the pointer comes back to the button.
    property bool tipPutAway: false
    onPressed: control.tipPutAway = true
    onHoveredChanged: {
        if (!control.hovered)
            control.tipPutAway = false
    }
    ToolTip.visible: control.text.length > 0 && control.hovered && !MenuOpener.tipAway(control)
    ToolTip.text: control.text
    ToolTip.delay: 600
    implicitWidth: control.round ? Theme.roundButtonSize : control.white ? Theme.whiteButtonSize
                                                                          : Math.max(Theme.buttonHeight, implicitContentWidth + 12)
    implicitHeight: control.round ? Theme.roundButtonSize : control.white ? Theme.whiteButtonSize : Theme.buttonHeight

    contentItem: GlyphText {
        glyph: control.glyph
        color: control.enabled ? control.foreground : Theme.secondaryTextColor
        font.pixelSize: control.round ? 16 : Theme.iconFontSize
    }

    background: Rectangle {
        radius: control.round ? width / 2 : 4
        color: control.down || control.checked ? Theme.buttonPressedBg
             : control.hovered ? Theme.buttonHoveredBg
             : control.white ? "transparent" : Theme.buttonBg
        border.color: control.white ? "transparent" : Theme.lightGrey
        border.width: 1
    }

    // Opens the menu under the button with the entries of this moment, making it at the first time.
    function openMenu(entries) {
        MenuOpener.open(control, entries)
    }

    onClicked: {
        if (control.menuItems !== null && control.menuItems !== undefined) {
            MenuOpener.toggle(control, control.menuItems)
        } else if (control.commandCanExecute) {
            control.command.execute(control.commandParameter)
        }
    }
}
