import QtQuick
import Vellora.UI

// A reusable remark of an attendance card: its glyph on a flat square, faint while the remark is
// not attached, toggling it when pressed. It looks as a white IconButton does.
CardButton {
    id: control

    property string glyph: ""

    putsTipAwayOnPress: true
    implicitWidth: Theme.whiteButtonSize
    implicitHeight: Theme.whiteButtonSize

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: control.down || control.checked ? Theme.buttonPressedBg
             : control.hovered ? Theme.buttonHoveredBg : "transparent"
        border.color: "transparent"
        border.width: 1
    }
    // Centred at its own size: a text stretched to the button is laid out again at that size.
    GlyphText {
        anchors.centerIn: parent
        glyph: control.glyph
        color: control.enabled ? Theme.textColor : Theme.secondaryTextColor
        font.pixelSize: Theme.iconFontSize
    }
}
