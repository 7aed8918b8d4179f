import QtQuick
import QtQuick.Controls
import Vellora.UI

// One tab of the bottom app bar: glyph and caption, white, the selected one in the accent colour
// on the selected background.
TabButton {
    id: control

    property string glyph: Glyphs.helpIcon

    padding: 0
    // The caption in one line with a little room beside it, which the bar gives where it can.
    implicitWidth: ((control.contentItem as BottomAppBarButton)?.neededWidth ?? 0) + 2 * Theme.spacing
    // A tab whose page is not there yet shows, dimmed, where it will be.
    opacity: control.enabled ? 1.0 : 0.45

    contentItem: BottomAppBarButton {
        text: control.text
        glyph: control.glyph
        color: control.checked ? Theme.tabItemHeaderForegroundSelected : Theme.navigationBarFg
    }
    background: Rectangle {
        implicitHeight: 64
        color: control.checked ? Theme.tabItemHeaderBackgroundSelected : Theme.shellBg
    }
}
