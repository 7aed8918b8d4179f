import QtQuick
import QtQuick.Templates as T
import Vellora.Calendar

// The control of one timed item. The calendar makes it in the slot of the item's place and the
// control shows the slot's item and state; the default look is an accent-coloured box with the start
// time and the text, which a template may replace (contentItem).
T.Control {
    id: control

    // The calendar's slot of this item (its parent). Bound here rather than set once the control is
    // made, the item is there when the look is built: a look made first without its item was built
    // a second time for it, and each binding set afterwards took a closure of its own.
    readonly property var slot: control.parent
    property var modelData: control.slot?.modelData
    property int itemIndex: control.slot?.itemIndex ?? -1
    property bool selected: control.slot?.selected ?? false
    property date begin: control.slot ? control.slot.begin : new Date(NaN)
    property date end: control.slot ? control.slot.end : new Date(NaN)
    property string beginText: control.slot?.beginText ?? ""
    property string text: control.slot?.text ?? ""
    // Transparent lets the accent colour show.
    property color color: control.slot?.color ?? "transparent"
    property real cornerRadius: control.theme?.appointmentCornerRadius ?? 0
    // The calendar's theme: a theme object of its own would be made for each of the week's items.
    property CalendarTheme theme: control.slot?.theme ?? null

    Accessible.role: Accessible.Button
    Accessible.name: control.beginText + " " + control.text
    Accessible.selectable: true
    Accessible.selected: control.selected

    contentItem: AppointmentLook {
        control: control
    }
}
