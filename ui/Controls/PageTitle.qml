import QtQuick
import Vellora.UI

// The title line of a page.
Text {
    font.pixelSize: Theme.tabItemHeaderFontSize
    font.bold: true
    color: Theme.textColor
    elide: Text.ElideRight
}
