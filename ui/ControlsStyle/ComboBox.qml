import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import Vellora.UI

Basic.ComboBox {
    id: control

    focusPolicy: Qt.StrongFocus
    font.pixelSize: Theme.fontSize
    onActiveFocusChanged: KeyFocus.showWhenReachedByKeys(control)
    // A screen reader hears the chosen entry: as the name of a box no label names, as the
    // description of one named by its label (the reader never heard what was chosen). Named here,
    // the box is an element of the reader's tree from its making, as a text field is: a dialog's
    // first box took the keys before Qt made it one, and the reader heard an unnamed panel.
    Accessible.name: control.displayText
    Accessible.description: Accessible.name !== control.displayText ? control.displayText : ""

    FocusRing {
        shown: control.visualFocus
    }

    // A box keeps the keys after an entry is picked with the mouse; Enter on the closed box is the
    // dialog's Enter (its primary button), as in every other field. The open list takes Enter to
    // pick its entry.
    Keys.onReturnPressed: (event) => control.passEnterOn(event)
    Keys.onEnterPressed: (event) => control.passEnterOn(event)

    function passEnterOn(event) {
        if (control.popup.visible)
            event.accepted = false
        else
            KeyFocus.passEnterOn(control, event)
    }

    // A box asked to be as wide as its widest entry is so, and also as wide as a shown text that is
    // no entry. Qt measures the widest entry only for a typed-in field, which this style's box has
    // not, so the box is measured here: otherwise the chosen entry would end in an ellipsis. Whole
    // pixels: a layout rounds a box of 177.1 pixels down to 177, and the entry then lacked a tenth.
    implicitWidth: Math.ceil(Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                      (implicitContentWidthPolicy === T.ComboBox.ContentItemImplicitWidth
                                       ? implicitContentWidth
                                       : control.widestTextWidth(control.count, control.displayText, boxMetrics.font))
                                      + leftPadding + rightPadding))

    // The metrics' font is handed in only so that the width is measured again when the text size
    // changes: advanceWidth() is a call, no property a binding follows, and the box kept the width
    // of the size it was made at.
    function widestTextWidth(count, shown, font) {
        let widest = boxMetrics.advanceWidth(shown)
        for (let i = 0; i < count; ++i)
            widest = Math.max(widest, boxMetrics.advanceWidth(control.textAt(i)))
        return Math.ceil(widest) + control.contentItem.leftPadding + control.contentItem.rightPadding
    }

    FontMetrics {
        id: boxMetrics
        font: control.font
    }

    // The chosen entry ends in an ellipsis where the box is narrower than its text (a long course
    // title); Basic's field cuts it off mid-letter. The program's boxes are choices, never typed in.
    contentItem: Text {
        leftPadding: !control.mirrored ? 12 : 1
        rightPadding: control.mirrored ? 12 : 1
        text: control.displayText
        font: control.font
        color: control.palette.buttonText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    // The open list is as wide as its widest entry, so no entry is cut where the box is narrow,
    // but never wider than the window; the list stays inside the window's edges. Basic's list
    // otherwise, declared here whole: a width given to Basic's list from outside left it without
    // hover.
    popup: T.Popup {
        y: control.height
        // Measured again at each opening: the entries' texts may have changed since.
        width: Math.min(Math.max(control.width, control.widestEntryWidth(control.count, visible)),
                        control.Window.width > 0 ? control.Window.width - 2 * Theme.spacing : control.width)
        height: Math.min(contentItem.implicitHeight, control.Window.height - topMargin - bottomMargin)
        topMargin: 6
        bottomMargin: 6
        leftMargin: Theme.spacing
        rightMargin: Theme.spacing

        // Opened by keys on a box with no entry chosen yet, the list starts on its first entry, as
        // a menu does: no entry was highlighted, and Return picked none before an arrow key. The
        // entry is only highlighted; the box's value changes when one is picked.
        onOpened: {
            if (control.highlightedIndex < 0 && control.count > 0 && KeyboardUse.lastPressByKeys())
                control.incrementCurrentIndex()
        }

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 0

            Rectangle {
                z: 10
                width: parent.width
                height: parent.height
                color: "transparent"
                border.color: control.palette.mid
            }

            T.ScrollIndicator.vertical: Basic.ScrollIndicator { }
        }

        background: Rectangle {
            color: control.palette.window
        }
    }

    function widestEntryWidth(count, shown) {
        let widest = 0
        for (let i = 0; i < count; ++i)
            widest = Math.max(widest, entryMetrics.advanceWidth(control.textAt(i)))
        // The entry's padding on both sides and a margin for the list's scroll indicator.
        return Math.ceil(widest) + 2 * 12 + Theme.spacing
    }

    // The current entry is drawn in semibold, the widest of the weights.
    FontMetrics {
        id: entryMetrics
        font.pixelSize: control.font.pixelSize
        font.family: control.font.family
        font.weight: Font.DemiBold
    }

    // The program's list entry, dark text on a light grey row when hovered or current; Basic's
    // own entry writes a highlighted text in white over a white row.
    // The entry reads the box's id (unqualified for qmllint of Qt 6.4).
    // qmllint disable unqualified
    delegate: ItemDelegate {
        id: entry

        required property var model
        required property int index

        width: ListView.view.width
        text: control.textRole ? (Array.isArray(control.model) ? entry.model.modelData[control.textRole]
                                                               : entry.model[control.textRole])
                               : entry.model.modelData
        font.weight: control.currentIndex === entry.index ? Font.DemiBold : Font.Normal
        highlighted: control.highlightedIndex === entry.index
        hoverEnabled: control.hoverEnabled
    }
    // qmllint enable unqualified
}
