import QtQuick
import Vellora.Calendar

// One hour of one day column. Neighbouring cells overlap by their border, so every line is one pixel.
Rectangle {
    property CalendarTheme theme: CalendarDefaults.theme
    color: "transparent"
    border.color: theme.hourCellBorder
    border.width: 1
}
