import QtQuick
import QtQuick.Controls
import Vellora.UI

// A text box for several lines: Return starts a new line, long lines wrap, and it scrolls when
// the text outgrows it. Each change of the text is reported (edited), and leaving the box
// (editingFinished).
ScrollView {
    id: control

    property string text
    property string placeholderText
    signal edited(string value)
    signal editingFinished()

    clip: true
    // The text wraps at the box's width; were the width to follow the wrapped text, the two would
    // chase each other (a binding loop) whenever the box opens on a stored text.
    contentWidth: availableWidth

    TextArea {
        id: area
        text: control.text
        placeholderText: control.placeholderText
        wrapMode: TextEdit.Wrap
        font.pixelSize: Theme.fontSize
        background: Rectangle {
            color: Theme.cardBg
            border.color: area.activeFocus ? Theme.accentColor : Theme.lightGrey
            border.width: 1
            radius: Theme.smallRadius
        }
        onTextChanged: {
            if (area.text !== control.text)
                control.edited(area.text)
        }
        onActiveFocusChanged: {
            if (!area.activeFocus)
                control.editingFinished()
        }
    }
}
