import QtQuick

// Space on the four sides of a box.
QtObject {
    property real left: 0
    property real top: 0
    property real right: 0
    property real bottom: 0
}
