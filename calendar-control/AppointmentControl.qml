import QtQuick
import Vellora.Calendar

// The control of one timed item. The calendar makes it in the slot of the item's place and the
// control shows the slot's item and state (TimedItemControl) in its content item, which the
// calendar's template gives (the default look: an accent-coloured box with the start time and the
// text, AppointmentLook). The slot also holds the item's begin and end.
TimedItemControl {
    id: control

    Accessible.role: Accessible.Button
    Accessible.name: control.beginText + " " + control.text
    Accessible.selectable: true
    Accessible.selected: control.selected
}
