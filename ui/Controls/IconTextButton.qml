import QtQuick
import QtQuick.Layouts
import Vellora.UI

// An icon button that shows its text right of the glyph, 10 apart; the text wraps.
IconButton {
    id: control

    horizontalPadding: Theme.mediumSpacing
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(Theme.buttonHeight, implicitContentHeight + 8)

    contentItem: RowLayout {
        spacing: Theme.spacing
        GlyphText {
            glyph: control.glyph
            color: control.enabled ? Theme.textColor : Theme.secondaryTextColor
        }
        Text {
            Layout.fillWidth: true
            text: control.text
            color: control.enabled ? Theme.textColor : Theme.secondaryTextColor
            font.pixelSize: Theme.fontSize
            wrapMode: Text.Wrap
        }
    }
}
