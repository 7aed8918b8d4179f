import QtQuick
import Vellora.UI

// One glyph of the icon font; `glyph` takes a key of Glyphs (`Glyphs.addIcon`).
Text {
    property string glyph: ""

    text: glyph
    font.family: Glyphs.fontFamily
    font.pixelSize: Theme.iconFontSize
    color: Theme.textColor
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
