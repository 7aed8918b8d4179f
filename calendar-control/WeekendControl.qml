import QtQuick
import Vellora.Calendar

// The shading of a weekend day, or of the afternoon of a half day.
Rectangle {
    // The calendar's theme, which the calendar gives every shade as it makes it: a theme object of
    // its own would be made for each of the week's parts and at once replaced.
    required property CalendarTheme theme
    color: theme.weekendFill
}
