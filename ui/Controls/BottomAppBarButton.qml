import QtQuick
import Vellora.UI

// The header of one tab of the bottom app bar: a glyph above a caption of at most two lines.
Column {
    id: root

    property string text: "Default"
    property string glyph: Glyphs.helpIcon
    property color color: Theme.navigationBarFg

    spacing: Theme.smallSpacing

    GlyphText {
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: Theme.smallSpacing
        glyph: root.glyph
        color: root.color
    }
    Text {
        width: root.width
        bottomPadding: Theme.smallSpacing
        text: root.text
        color: root.color
        font.pixelSize: Theme.tabItemFontSize
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
