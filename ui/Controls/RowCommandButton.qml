import QtQuick
import QtQuick.Controls
import Vellora.UI

// A row's glyph button that runs a command, drawn from plain items as the white icon button draws
// itself: the same size, glyph, hover and press colours, focus ring, tip and keys, disabled while
// its command cannot run. A list makes one in every row it shows, and a styled button cost as much
// as the rest of a lesson card.
Rectangle {
    id: button

    property string glyph: Glyphs.helpIcon
    property Command command: null
    property var commandParameter
    property string text: ""
    // The tip stays away after a press until the pointer leaves, as on the icon button.
    property bool tipPutAway: false
    readonly property bool hovered: pointer.containsMouse

    implicitWidth: Theme.whiteButtonSize
    implicitHeight: Theme.whiteButtonSize
    radius: 4
    color: pointer.pressed ? Theme.buttonPressedBg : pointer.containsMouse ? Theme.buttonHoveredBg : "transparent"
    enabled: button.command === null || button.command.canExecute
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    Accessible.onPressAction: button.click()
    Keys.onReturnPressed: event => button.clickByKey(event)
    Keys.onEnterPressed: event => button.clickByKey(event)
    Keys.onSpacePressed: event => button.clickByKey(event)
    ToolTip.visible: button.text.length > 0 && pointer.containsMouse && !button.tipPutAway
    ToolTip.text: button.text
    ToolTip.delay: 600
    onHoveredChanged: {
        if (!button.hovered)
            button.tipPutAway = false
    }

    function clickByKey(event) {
        if (!event.isAutoRepeat)
            button.click()
    }

    function click() {
        if (button.command !== null && button.command.canExecute)
            button.command.execute(button.commandParameter)
    }

    FocusRing {
        // The keys reach the button by Tab only: a click gives it no focus.
        shown: button.activeFocus
    }
    GlyphText {
        anchors.fill: parent
        glyph: button.glyph
        color: button.enabled ? Theme.textColor : Theme.secondaryTextColor
    }
    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onPressed: button.tipPutAway = true
        onClicked: button.click()
    }
}
