import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// Written as the check boxes beside it: the same font, in the tab order with the same ring.
Basic.RadioButton {
    id: control

    focusPolicy: Qt.StrongFocus
    font.pixelSize: Theme.fontSize

    FocusRing {
        shown: control.visualFocus
    }
}
