import QtQuick
import QtQuick.Templates as T

// The control of one all-day item; its look comes from the calendar's full-day item template.
T.Control {
    property var modelData
    property date day
}
