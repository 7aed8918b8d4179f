import QtQuick
import Vellora.UI

// The header of one tab of the bottom app bar: a glyph above a caption of at most two lines.
Column {
    id: root

    property string text: "Default"
    property string glyph: Glyphs.helpIcon
    property color color: Theme.navigationBarFg
    // The width that shows the glyph and the caption in one line.
    readonly property real neededWidth: Math.max(glyphText.implicitWidth, captionMetrics.advanceWidth)

    spacing: Theme.smallSpacing

    GlyphText {
        id: glyphText
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: Theme.smallSpacing
        glyph: root.glyph
        color: root.color
    }
    // The caption's width in one line, whatever width the caption has.
    TextMetrics {
        id: captionMetrics
        text: root.text
        font: caption.font
    }
    Text {
        id: caption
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
