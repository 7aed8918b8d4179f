pragma Singleton
import QtQuick
import Vellora.UI

// What the items that Tab reaches share. A list makes only its cards near the view, and Tab reaches
// the next one made below it: the list scrolls the card with the keys into view. One object for the
// program: a row makes no object of its own for it.
QtObject {
    // Scrolls the nearest flickable around the item so that the item shows; a list that runs
    // sideways (the seating plan's strip of students) scrolls sideways.
    function showInList(item) {
        for (let around = item.parent; around; around = around.parent) {
            if (around instanceof Flickable) {
                const list = around as Flickable
                const place = item.mapToItem(list.contentItem, 0, 0)
                if (place.y < list.contentY)
                    list.contentY = place.y
                else if (place.y + item.height > list.contentY + list.height)
                    list.contentY = place.y + item.height - list.height
                if (list.contentWidth > list.width) {
                    if (place.x < list.contentX)
                        list.contentX = place.x
                    else if (place.x + item.width > list.contentX + list.width)
                        list.contentX = place.x + item.width - list.width
                }
                return
            }
        }
    }

    // A form or list that scrolls (a grading key's minimums, a long dialog) showed only the fields
    // near its top, and Tab went on into those below its edge out of sight: a control that the keys
    // reach scrolls into view, or what shows it (`shown`, a text box's own scroll view). Not on a
    // click, which gives the keys on the press: a view scrolled under the pointer then lost the
    // release.
    function showWhenReachedByKeys(item, shown) {
        if (item.activeFocus && KeyboardUse.lastPressByKeys())
            showInList(shown ?? item)
    }

    // Return and Enter press the button with the keys as Space does (ButtonKeys): every button's
    // handler of the two keys. An auto-repeated key presses nothing. The key is taken either way,
    // after the press (the Space resets the key event the button's handlers share): passed on, it
    // reached the dialog around, which took it for its primary button. A field built on a button
    // that opens a popup (a date or time field) says so by `leavesEnterToDialog`: the keys are then
    // the dialog's, as on a closed drop-down box.
    function pressByKey(button, event) {
        if (button.leavesEnterToDialog === true) {
            passEnterOn(button, event)
            return
        }
        if (!event.isAutoRepeat)
            ButtonKeys.press(button)
        event.accepted = true
    }

    // Return and Enter on a field that has no use for them while closed (a drop-down box, a date
    // or time field) are the Enter of the nearest item around that answers it (a dialog, which
    // presses its primary button); where none does, the key goes on to the field's parents.
    function passEnterOn(field, event) {
        for (let around = field.parent; around; around = around.parent) {
            if (typeof around.acceptOnEnter === "function") {
                around.acceptOnEnter()
                event.accepted = true
                return
            }
        }
        event.accepted = false
    }

    // A field whose popup took the keys (a date or time field) has them back when it closes, for
    // a reason of Qt's own that shows no ring: closed by keys (a value typed and taken, Escape),
    // it wears the ring again, as Tab had given it.
    function keysBackFromPopup(field) {
        if (field.activeFocus && KeyboardUse.lastPressByKeys())
            field.focusReason = Qt.TabFocusReason
    }

    // Whether a key press presses the item with the keys, as Space, Return and Enter press a
    // button. Those keys are taken, an auto-repeated one too, which presses nothing; every other key
    // goes on to the item's parents.
    function pressed(event) {
        const press = event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
        event.accepted = press
        return press && !event.isAutoRepeat
    }
}
