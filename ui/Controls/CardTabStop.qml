import QtQuick
import Vellora.UI

// Makes a card that a tap opens one stop of the keyboard's Tab, before the card's own buttons:
// Enter, Return or Space opens it as the tap does, and the focus ring shows while it has the keys.
// It fills the card and takes no clicks; the card keeps its own TapHandler and accessible name.
// The stop has no accessible element of its own: a screen reader that follows the keys hears the
// card (the nearest element around the stop), which also reports itself focused while the stop has
// the keys. An element of the stop's own, even an ignored one, took the focus event unnamed.
Item {
    id: stop

    signal activated()

    anchors.fill: parent
    // Over the card's backgrounds, so the ring shows; it has no pointer handling.
    z: 2
    activeFocusOnTab: true

    Keys.onPressed: event => {
        if (KeyFocus.pressed(event))
            stop.activated()
    }

    // A list makes only its cards near the view, and Tab reaches the next one below it: the list
    // scrolls the card with the keys into view.
    onActiveFocusChanged: {
        stop.parent.Accessible.focused = stop.activeFocus
        if (stop.activeFocus)
            KeyFocus.showInList(stop)
    }

    FocusRing {
        shown: stop.activeFocus
    }
}
