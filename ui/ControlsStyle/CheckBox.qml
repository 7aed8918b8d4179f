import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// In the tab order; Space ticks it, Enter stays the dialog's.
Basic.CheckBox {
    id: control

    focusPolicy: Qt.StrongFocus
    font.pixelSize: Theme.fontSize

    FocusRing {
        shown: control.visualFocus
    }
}
