import QtQuick
import Vellora.Calendar

// The shading of a weekend day, or of the afternoon of a half day.
Rectangle {
    property CalendarTheme theme: CalendarDefaults.theme
    color: theme.weekendFill
}
