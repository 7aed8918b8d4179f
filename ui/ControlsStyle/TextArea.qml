import QtQuick
import QtQuick.Controls.impl
import QtQuick.Templates as T
import Vellora.UI

// The basic text area, but its placeholder wraps as the text does: the placeholder of a wrapping
// box (the todos' example lines) ran out of the box sideways and was cut mid-word. It is framed as
// a field, its edge in the accent colour while it has the keys: a box without a background of its
// own (the todos' lines, a grade's remark, the preparations) stood as bare text on its dialog.
T.TextArea {
    id: control

    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding,
                            implicitBackgroundWidth + leftInset + rightInset,
                            placeholderLines.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding,
                             implicitBackgroundHeight + topInset + bottomInset,
                             placeholder.implicitHeight + topPadding + bottomPadding)

    padding: 6
    leftPadding: padding + 4

    color: control.palette.text
    placeholderTextColor: control.palette.placeholderText
    selectionColor: control.palette.highlight
    selectedTextColor: control.palette.highlightedText
    // A box no label names is named by the hint it shows. Qt hands a screen reader the hint as a
    // description only, and makes the box an element of its tree only when it is named here or a
    // reader was listening when the box was made: a dialog's box took the keys before it was one,
    // so the dialog was reported focused, not the box.
    Accessible.name: control.placeholderText
    // In a scroll view of its own (the box is its content) the box scrolls that view into sight,
    // not itself within it: a long text jumped to its end when Tab brought the keys.
    readonly property Item ownView: control.parent !== null && control.parent.parent instanceof Flickable
                                    ? control.parent.parent : null
    onActiveFocusChanged: KeyFocus.showWhenReachedByKeys(control, control.ownView)
    // Tab and Shift+Tab go on to the next and the previous control, as from a one-line field: a
    // tab written into a remark or a lesson plan is never meant, and the keys had no way out of a
    // dialog's remark box to its buttons. Return still starts a new line.
    Keys.onTabPressed: control.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
    Keys.onBacktabPressed: control.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

    background: Rectangle {
        color: Theme.cardBg
        border.color: control.activeFocus ? Theme.accentColor : Theme.lightGrey
        border.width: 1
        radius: Theme.smallRadius
    }

    // A wrapping text reports the width of all its lines put together as its implicit width; the
    // box asks for its placeholder's longest line, read from an unwrapped copy that is never drawn.
    Text {
        id: placeholderLines
        visible: false
        text: control.placeholderText
        font: control.font
    }

    PlaceholderText {
        id: placeholder
        objectName: "Placeholder"
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)

        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        wrapMode: control.wrapMode === TextEdit.NoWrap ? Text.NoWrap : Text.Wrap
        visible: !control.length && !control.preeditText && (!control.activeFocus || control.horizontalAlignment !== Qt.AlignHCenter)
        elide: Text.ElideRight
        renderType: control.renderType
    }
}
