import QtQuick
import Vellora.UI

// Text wrapped between words only: a word wider than the line shrinks the text (down to two
// thirds of its size) instead of being split; a word still too wide is split rather than cut, and
// what does not fit below ends in an ellipsis.
Text {
    id: control

    property real baseSize: Theme.smallFontSize
    property int weight: Font.Normal
    // Measured in C++ at the base size (the font's own size follows from it): a week of the schedule
    // shows two of these texts in each of its hundred items and more.
    readonly property real longestWordWidth: longestWord.advanceWidth

    LongestWordMetrics {
        id: longestWord
        text: control.text
        family: control.font.family
        weight: control.weight
        pixelSize: control.baseSize
    }

    // Only a word too wide even at the smallest size is split, rather than cut at the edge.
    wrapMode: control.longestWordWidth * 0.65 <= control.width - control.leftPadding - control.rightPadding
              ? Text.WordWrap : Text.Wrap
    elide: Text.ElideRight
    font.weight: control.weight
    font.pixelSize: Math.max(control.baseSize * 0.65,
                             Math.min(control.baseSize,
                                      control.baseSize * (control.width - control.leftPadding - control.rightPadding)
                                      / Math.max(1, control.longestWordWidth)))
}
