pragma Singleton
import QtQuick
import Vellora.Calendar

// The look a calendar part has when its host gives it no theme. One object for all of them: a
// theme of its own per hour cell and item would be made for each of the week's hundreds of parts
// and at once replaced by the calendar's.
QtObject {
    readonly property CalendarTheme theme: CalendarTheme {}
}
