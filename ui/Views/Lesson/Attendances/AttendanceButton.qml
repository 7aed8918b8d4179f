import QtQuick
import Vellora.UI

// A white square button of an attendance row or seat: a glyph with its optional mark, running its
// command.
CardButton {
    id: control

    property string glyph: ""
    property string modifierIcon: "?"
    property bool showModifier: false

    implicitWidth: 45
    implicitHeight: 45

    Rectangle {
        anchors.fill: parent
        radius: Theme.controlRadius
        color: control.down ? Theme.buttonPressedBg : control.hovered ? Theme.buttonHoveredBg : Theme.surfaceBg
        border.color: Theme.lightGrey
        border.width: 1
    }
    // The glyph and its mark on a square of 40 centred on the button (its side paddings are
    // equal), drawn as ModifiedIconControl draws them at that size, without its scaling layer; both
    // are placed against the button's centre, so that no item of their own holds the square.
    GlyphText {
        anchors.centerIn: parent
        glyph: control.glyph
        color: control.enabled ? Theme.textColor : Theme.secondaryTextColor
        font.pixelSize: Theme.iconFontSize
    }
    Text {
        // The square's right edge and top lie half its side from the centre.
        anchors.right: parent.horizontalCenter
        anchors.rightMargin: Theme.tinySpacing - 20
        anchors.top: parent.verticalCenter
        anchors.topMargin: -22
        visible: control.showModifier
        // No text while hidden: a hidden text is still laid out, and most buttons show no mark.
        text: control.showModifier ? control.modifierIcon : ""
        font.pixelSize: Theme.modifierFontSize
        color: Theme.modifierFg
    }
}
