import QtQuick
import Vellora.UI

// The ring around the control that has the keyboard's keys: a dark line with a white one inside,
// so it shows on the light pages, on the dark bars and on every course colour alike. It fills its
// parent and draws over it without taking clicks. Its lines are made only while it shows: every
// button, box and tab of a page carries a ring, and a page of long lists made hundreds of them
// that nobody saw.
Loader {
    id: ring

    // Whether the ring shows: the control's visualFocus (keys reached it by Tab, not by a click).
    property bool shown: false
    property real radius: Theme.controlRadius

    anchors.fill: parent
    anchors.margins: -1
    z: 100
    active: shown
    visible: shown

    // qmllint disable unqualified
    sourceComponent: Rectangle {
        color: "transparent"
        radius: ring.radius
        border.width: 2
        border.color: Theme.textColor

        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            color: "transparent"
            radius: Math.max(0, parent.radius - 2)
            border.width: 1
            border.color: Theme.onDarkFg
        }
    }
    // qmllint enable unqualified
}
