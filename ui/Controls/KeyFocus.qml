pragma Singleton
import QtQuick

// What the items that Tab reaches share. A list makes only its cards near the view, and Tab reaches
// the next one made below it: the list scrolls the card with the keys into view. One object for the
// program: a row makes no object of its own for it.
QtObject {
    // Scrolls the nearest flickable around the item so that the item shows.
    function showInList(item) {
        for (let around = item.parent; around; around = around.parent) {
            if (around instanceof Flickable) {
                const list = around as Flickable
                const top = item.mapToItem(list.contentItem, 0, 0).y
                if (top < list.contentY)
                    list.contentY = top
                else if (top + item.height > list.contentY + list.height)
                    list.contentY = top + item.height - list.height
                return
            }
        }
    }
}
