import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

Basic.ComboBox {
    id: control

    focusPolicy: Qt.StrongFocus
    font.pixelSize: Theme.fontSize

    FocusRing {
        shown: control.visualFocus
    }

    // A box keeps the keys after an entry is picked with the mouse; Enter on the closed box is the
    // dialog's Enter (its primary button), as in every other field. The open list takes Enter to
    // pick its entry.
    Keys.onReturnPressed: (event) => control.passEnterOn(event)
    Keys.onEnterPressed: (event) => control.passEnterOn(event)

    function passEnterOn(event) {
        if (control.popup.visible) {
            event.accepted = false
            return
        }
        // The nearest item around the box that answers Enter (a dialog) takes it.
        for (let around = control.parent; around; around = around.parent) {
            if (typeof around.acceptOnEnter === "function") {
                around.acceptOnEnter()
                return
            }
        }
        event.accepted = false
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
