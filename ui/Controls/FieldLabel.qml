import QtQuick
import QtQuick.Controls
import Vellora.UI

// The text above or beside a field that says what the field holds. It also names the field for a
// screen reader: a label is no part of the field it stands by, and a box a label did not name was
// read by its chosen entry alone ("Dark, combo box" where "Theme, combo box, Dark" was meant).
Label {
    id: label

    // The field the label stands for; it is named by the label's text while set.
    property Item field: null

    color: Theme.textColor
    font.pixelSize: Theme.fontSize

    Binding {
        target: label.field
        property: "Accessible.name"
        value: label.text
        when: label.field !== null
    }
}
