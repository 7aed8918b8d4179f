import QtQuick

// The page stack of the main window: navigation puts each page's view in here, the newest last and
// on top; the pages below stay alive, covered and disabled.
Item {
    id: host
    objectName: "NavigationHost"
    clip: true
}
