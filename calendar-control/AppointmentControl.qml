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

    contentItem: Item {
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: control.cornerRadius
            color: control.theme.accentColor
        }
        Rectangle {
            anchors.fill: parent
            radius: control.cornerRadius
            color: control.color
        }
        Rectangle {
            objectName: "SelectionBorder"
            anchors.fill: parent
            radius: control.cornerRadius
            color: control.selected ? control.theme.selectionFill : "transparent"
            border.color: control.theme.appointmentBorder
            border.width: 1
        }
        Text {
            id: beginLabel

            width: parent.width
            leftPadding: 4
            rightPadding: 4
            topPadding: 4
            text: control.beginText
            font.bold: true
            color: control.theme.appointmentForeground
            elide: Text.ElideRight
        }
        // Wraps, and ends in an ellipsis at the bottom of the item.
        Text {
            y: beginLabel.height
            width: parent.width
            height: Math.max(0, parent.height - y)
            leftPadding: 4
            rightPadding: 4
            topPadding: 4
            text: control.text
            color: control.theme.appointmentForeground
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
    }
}
