import QtQuick
import QtQuick.Controls
import Vellora.UI

// A row's glyph button drawn from plain items as the white icon button draws itself: the same
// size, glyph, hover and press colours, focus ring, tip and keys, and a press a screen reader can
// make. A list makes one in every row it shows, and a styled button cost as much as the rest of a
// row. What a press does is the deriving button's (`activated`).
Rectangle {
    id: button

    property string glyph: Glyphs.helpIcon
    property color glyphColor: Theme.textColor
    property string text: ""
    // The tip stays away after a press until the pointer leaves, as on the icon button; a button
    // may keep it away longer (while its menu is open).
    property bool tipPutAway: false
    property bool tipKeptAway: false
    readonly property bool hovered: pointer.containsMouse
    // The teacher pressed the button: by the pointer, a key or a screen reader.
    signal activated()

    implicitWidth: Theme.whiteButtonSize
    implicitHeight: Theme.whiteButtonSize
    radius: 4
    color: pointer.pressed ? Theme.buttonPressedBg : pointer.containsMouse ? Theme.buttonHoveredBg : "transparent"
    activeFocusOnTab: true
    onActiveFocusChanged: KeyFocus.showWhenReachedByKeys(button)
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    Accessible.onPressAction: button.activated()
    Keys.onPressed: event => {
        if (KeyFocus.pressed(event))
            button.activated()
    }
    ToolTip.visible: button.text.length > 0 && pointer.containsMouse && !button.tipPutAway && !button.tipKeptAway
    ToolTip.text: button.text
    ToolTip.delay: 600
    onHoveredChanged: {
        if (!button.hovered)
            button.tipPutAway = false
    }

    FocusRing {
        // The keys reach the button by Tab only: a click gives it no focus.
        shown: button.activeFocus
    }
    GlyphText {
        anchors.fill: parent
        glyph: button.glyph
        color: button.glyphColor
    }
    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onPressed: button.tipPutAway = true
        onClicked: button.activated()
    }
}
