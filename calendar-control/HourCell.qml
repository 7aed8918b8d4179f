import QtQuick
import Vellora.Calendar

// One hour of one day column. Neighbouring cells overlap by their border, so every line is one pixel.
Rectangle {
    // The calendar's theme, which the calendar gives every hour cell as it makes it: a theme object of
    // its own would be made for each of the week's parts and at once replaced.
    required property CalendarTheme theme
    color: "transparent"
    border.color: theme.hourCellBorder
    border.width: 1
}
