import QtQuick
import QtQuick.Controls.Basic as Basic

// A box of several lines, named for a screen reader as the one-line field is.
Basic.TextArea {
    id: control

    // A box no label names is named by the hint it shows. Qt hands a screen reader the hint as a
    // description only, and makes the box an element of its tree only when it is named here or a
    // reader was listening when the box was made: a dialog's box took the keys before it was one,
    // so the dialog was reported focused, not the box.
    Accessible.name: control.placeholderText
}
