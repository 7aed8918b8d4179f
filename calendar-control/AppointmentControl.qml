import QtQuick
import QtQuick.Templates as T
import Vellora.Calendar

// The control of one timed item. The calendar fills in the item and its place; the default look is an
// accent-coloured box with the start time and the text, which a template may replace (contentItem).
T.Control {
    id: control

    property var modelData
    property int itemIndex: -1
    property bool selected: false
    property date begin
    property date end
    property string beginText
    property string text
    // Transparent lets the accent colour show.
    property color color: "transparent"
    property real cornerRadius: theme.appointmentCornerRadius
    property CalendarTheme theme: CalendarTheme {}

    Accessible.role: Accessible.Button
    Accessible.name: control.beginText + " " + control.text
    Accessible.selectable: true
    Accessible.selected: control.selected

    contentItem: AppointmentLook {
        control: control
    }
}
