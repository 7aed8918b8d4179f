import QtQuick
import Vellora.UI

// A glyph with an optional small mark in its upper right corner, drawn on a 40 by 40 square that
// is scaled uniformly to the control's size.
Item {
    id: root

    property bool showModifier: false
    property string glyph: ""
    property string modifierIcon: "?"
    property color color: Theme.textColor

    implicitWidth: 40
    implicitHeight: 40

    Item {
        width: 40
        height: 40
        anchors.centerIn: parent
        scale: Math.min(root.width / 40, root.height / 40)

        GlyphText {
            anchors.centerIn: parent
            glyph: root.glyph
            color: root.color
            font.pixelSize: Theme.iconFontSize
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: Theme.tinySpacing
            anchors.top: parent.top
            anchors.topMargin: -2
            visible: root.showModifier
            // No text while hidden: a hidden text is still laid out, and most buttons show no mark.
            text: root.showModifier ? root.modifierIcon : ""
            font.pixelSize: Theme.modifierFontSize
            color: Theme.modifierFg
        }
    }
}
