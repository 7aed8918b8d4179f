import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// A typed name reads at the size of its label and of every other field.
Basic.TextField {
    id: control

    font.pixelSize: Theme.fontSize
    onActiveFocusChanged: KeyFocus.showWhenReachedByKeys(control)
    // A field no label names (a list's search box) is named by the hint it shows. Qt hands a
    // screen reader the hint as a description only, and makes the field an element of its tree
    // only when it is named here or a reader was listening when the field was made: a dialog's
    // first field took the keys before it was one, so the dialog was reported focused, not the field.
    Accessible.name: control.placeholderText
}
