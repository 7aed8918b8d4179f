import QtQuick
import Vellora.UI

// Text wrapped between words only: a word wider than the line shrinks the text (down to two
// thirds of its size) instead of being split; a word still too wide is split rather than cut, and
// what does not fit below ends in an ellipsis.
Text {
    id: control

    property real baseSize: Theme.smallFontSize
    property int weight: Font.Normal

    // Only a word too wide even at the smallest size is split, rather than cut at the edge.
    wrapMode: longestWord.advanceWidth * 0.65 <= control.width - control.leftPadding - control.rightPadding
              ? Text.WordWrap : Text.Wrap
    elide: Text.ElideRight
    font.weight: control.weight
    font.pixelSize: Math.max(control.baseSize * 0.65,
                             Math.min(control.baseSize,
                                      control.baseSize * (control.width - control.leftPadding - control.rightPadding)
                                      / Math.max(1, longestWord.advanceWidth)))

    TextMetrics {
        id: longestWord
        font.family: control.font.family
        font.weight: control.weight
        font.pixelSize: control.baseSize
        text: control.text.split(/\s+/).reduce((longest, word) => word.length > longest.length ? word : longest, "")
    }
}
