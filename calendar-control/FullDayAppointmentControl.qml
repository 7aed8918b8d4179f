import QtQuick
import Vellora.Calendar

// The control of one all-day item, made by the calendar in the slot of the item's day; its look
// is the content item the calendar's full-day item template gives.
CalendarItemControl {
    id: control

    // The item of the calendar's slot (this control's parent), there when the look is built.
    readonly property var slot: control.parent
    property var modelData: control.slot?.modelData
    property date day
}
