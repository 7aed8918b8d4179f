import QtQuick
import Vellora.Calendar

// The default look of the week calendar: the program's working day and a flat style. A host may give
// a calendar another theme object.
QtObject {
    // The working day that fills the visible height at zoom 1, in milliseconds since midnight.
    property int beginOfTheDay: 6 * 3600 * 1000
    property int endOfTheDay: 18 * 3600 * 1000

    // Space to the right of every group of overlapping items, and of every item.
    property Thickness appointmentGroupMargin: Thickness { right: 6 }
    property Thickness appointmentMargin: Thickness { right: 2 }
    property real appointmentCornerRadius: 3

    property color accentColor: "#ff8c00"
    property color appointmentForeground: "#ffffff"
    property color appointmentBorder: "#33000000"
    property color selectionFill: "#66000000"
    property color weekendFill: "#19000000"
    property color hourCellBorder: "#d3d3d3"
    property color labelColor: "#333333"
    property color background: "#ffffff"

    property real dayHeaderHeight: 20
    property real textMargin: 4
    // Sideways drift of a vertical drag below this many pixels is held back.
    property real horizontalScrollThreshold: 8
}
