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
    // The glyph and its mark on a square of 40 centred inside the padding, drawn as
    // ModifiedIconControl draws them at that size, without its scaling layer.
    Item {
        anchors.fill: parent
        anchors.leftMargin: control.leftPadding
        anchors.rightMargin: control.rightPadding

        Item {
            anchors.centerIn: parent
            width: 40
            height: 40

            GlyphText {
                anchors.centerIn: parent
                glyph: control.glyph
                color: control.enabled ? Theme.textColor : Theme.secondaryTextColor
                font.pixelSize: Theme.iconFontSize
            }
            Text {
                anchors.right: parent.right
                anchors.rightMargin: Theme.tinySpacing
                anchors.top: parent.top
                anchors.topMargin: -2
                visible: control.showModifier
                // No text while hidden: a hidden text is still laid out, and most buttons show no mark.
                text: control.showModifier ? control.modifierIcon : ""
                font.pixelSize: Theme.modifierFontSize
                color: Theme.modifierFg
            }
        }
    }
}
