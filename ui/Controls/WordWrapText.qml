import QtQuick
import Vellora.UI

// Text wrapped between words only: a word wider than the line shrinks the text (down to two
// thirds of its size) instead of being split; a word still too wide is split rather than cut, and
// what does not fit below ends in an ellipsis.
Text {
    id: control

    property real baseSize: Theme.smallFontSize
    property int weight: Font.Normal
    // Read apart from the font, which changes with the size worked out from the longest word.
    readonly property string family: control.font.family
    // Measured in C++: a week of the schedule shows two of these texts in each of its hundred items
    // and more, and splitting each text into its words in script took a part of every page turn.
    readonly property real longestWordWidth: Converters.longestWordWidth(control.text, control.family,
                                                                         control.weight, control.baseSize)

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
