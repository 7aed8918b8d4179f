import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// A date field that opens a month calendar. It reports each opening and closing of its popup
// (opened, closed) and the date the user picks (picked). It shows selectedDate and never writes it:
// the owner stores the picked date and the binding shows what it stored.
Button {
    id: control

    property date selectedDate: new Date()
    signal opened()
    signal closed()
    signal picked(date date)

    readonly property alias popupVisible: popup.visible

    focusPolicy: Qt.ClickFocus
    implicitWidth: Math.max(Theme.datePickerMinWidth, implicitContentWidth + leftPadding + rightPadding)
    text: Converters.dateText(control.selectedDate)

    contentItem: RowLayout {
        spacing: Theme.mediumSpacing
        Text {
            Layout.fillWidth: true
            text: control.text
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
            elide: Text.ElideRight
        }
        GlyphText {
            glyph: Glyphs.calendarIcon
            font.pixelSize: Theme.fontSize
        }
    }

    onClicked: popup.open()

    Popup {
        id: popup

        property int month: control.selectedDate.getMonth()
        property int year: control.selectedDate.getFullYear()

        function step(months) {
            const index = popup.year * 12 + popup.month + months
            popup.year = Math.floor(index / 12)
            popup.month = index % 12
        }

        y: control.height
        padding: Theme.mediumSpacing
        modal: false
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onAboutToShow: {
            popup.month = control.selectedDate.getMonth()
            popup.year = control.selectedDate.getFullYear()
        }
        onOpened: control.opened()
        onClosed: control.closed()

        background: Rectangle {
            color: Theme.dialogBg
            border.color: Theme.lightGrey
            radius: Theme.controlRadius
        }

        ColumnLayout {
            spacing: Theme.narrowSpacing
            RowLayout {
                Layout.fillWidth: true
                IconButton {
                    white: true
                    glyph: Glyphs.previousIcon
                    text: Tr.text("PreviousMonth")
                    onClicked: popup.step(-1)
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: Converters.monthText(popup.year, popup.month + 1)
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                    font.bold: true
                }
                IconButton {
                    white: true
                    glyph: Glyphs.nextIcon
                    text: Tr.text("NextMonth")
                    onClicked: popup.step(1)
                }
            }
            DayOfWeekRow {
                Layout.fillWidth: true
                font.pixelSize: Theme.smallFontSize
            }
            MonthGrid {
                id: grid
                Layout.fillWidth: true
                implicitWidth: 7 * 36
                month: popup.month
                year: popup.year
                delegate: Rectangle {
                    required property var model
                    // What a test or an assistive tool reads of the cell.
                    readonly property int day: model.day
                    readonly property bool inShownMonth: model.month === grid.month
                    readonly property bool selected: model.year === control.selectedDate.getFullYear()
                                                     && model.month === control.selectedDate.getMonth()
                                                     && model.day === control.selectedDate.getDate()
                    implicitWidth: 36
                    implicitHeight: 30
                    radius: Theme.controlRadius
                    color: selected ? Theme.accentColor : model.today ? Theme.listSelection : "transparent"
                    Text {
                        anchors.centerIn: parent
                        text: parent.model.day
                        font.pixelSize: Theme.fontSize
                        color: parent.selected ? Theme.onDarkFg
                             : parent.model.month === grid.month ? Theme.textColor : Theme.secondaryTextColor
                    }
                }
                onClicked: date => {
                    control.picked(date)
                    popup.close()
                }
            }
        }
    }
}
