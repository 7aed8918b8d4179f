import QtQuick
import Vellora.Calendar

// The control of one timed item. The calendar makes it in the slot of the item's place and the
// control shows the slot's item and state in its content item, which the calendar's template gives
// (the default look: an accent-coloured box with the start time and the text, AppointmentLook).
// The slot also holds the item's begin and end.
CalendarItemControl {
    id: control

    // The calendar's slot of this item (its parent). Bound here rather than set once the control is
    // made, the item is there when the look is built: a look made first without its item was built
    // a second time for it, and each binding set afterwards took a closure of its own. The slot's
    // members are typed and read under a condition (not "?."), so these bindings compile to C++.
    readonly property CalendarItemSlot slot: control.parent as CalendarItemSlot
    property var modelData: control.slot ? control.slot.modelData : undefined
    property int itemIndex: control.slot ? control.slot.itemIndex : -1
    property bool selected: control.slot ? control.slot.selected : false
    property string beginText: control.slot ? control.slot.beginText : ""
    property string text: control.slot ? control.slot.text : ""
    // Transparent lets the accent colour show.
    property color color: control.slot ? control.slot.color : "transparent"
    property real cornerRadius: control.theme ? control.theme.appointmentCornerRadius : 0
    // The calendar's theme: a theme object of its own would be made for each of the week's items.
    property CalendarTheme theme: control.slot ? control.slot.theme as CalendarTheme : null

    Accessible.role: Accessible.Button
    Accessible.name: control.beginText + " " + control.text
    Accessible.selectable: true
    Accessible.selected: control.selected
}
