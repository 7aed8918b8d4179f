import QtQuick
import QtQuick.Controls
import Vellora.UI

// A check box whose text wraps onto further lines where its width is too small for it, so that an
// option on a narrow card is read whole rather than ending in an ellipsis.
CheckBox {
    id: control

    contentItem: Text {
        leftPadding: control.indicator ? control.indicator.width + control.spacing : 0
        verticalAlignment: Text.AlignVCenter
        text: control.text
        wrapMode: Text.Wrap
        color: control.enabled ? Theme.textColor : Theme.secondaryTextColor
        font: control.font
    }
}
