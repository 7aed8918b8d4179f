import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// A date field that opens a month calendar. It reports each opening and closing of its popup
// (opened, closed) and the date the user picks (picked). It shows selectedDate and never writes it:
// the owner stores the picked date and the binding shows what it stored.
// The calendar pages by month and by year (its buttons, Page Up and Page Down, with Shift by year)
// and takes a typed date in the program's language ("24.12.2026", "12/24/2026"), taken with Enter.
Button {
    id: control

    property date selectedDate: new Date()
    // The day the calendar opens on while the owner has no date yet (a birthday not entered): no
    // day is marked and the typed field starts empty. Null when the owner has a date.
    property var suggestedDate: null
    signal opened()
    signal closed()
    signal picked(date date)

    readonly property alias popupVisible: popup.visible

    // The first of this month that many years ago: where a birthday not yet entered is looked for.
    function yearsAgo(years) {
        const today = new Date()
        return new Date(today.getFullYear() - years, today.getMonth(), 1)
    }

    implicitWidth: Math.max(Theme.datePickerMinWidth, implicitContentWidth + leftPadding + rightPadding)
    text: Converters.dateText(control.selectedDate)
    // A screen reader hears what the field holds, by the label that names it (FieldLabel), and its
    // date beside the name, as a box tells its entry: the field was named by its date alone.
    Accessible.description: Accessible.name !== control.text ? control.text : ""

    contentItem: RowLayout {
        spacing: Theme.mediumSpacing
        // Disabled (under a dialog's dimming) it greys as a button does; in the text colour it
        // stood out as the one live control of the page.
        Text {
            Layout.fillWidth: true
            text: control.text
            color: control.enabled ? Theme.textColor : Theme.secondaryTextColor
            font.pixelSize: Theme.fontSize
            elide: Text.ElideRight
        }
        GlyphText {
            glyph: Glyphs.calendarIcon
            color: control.enabled ? Theme.textColor : Theme.secondaryTextColor
            font.pixelSize: Theme.fontSize
        }
    }

    // Space opens the field. Return and Enter, which press a button, are the dialog's while the
    // field is closed, as on a closed drop-down box (KeyFocus.pressByKey): Enter on the field just
    // given its value opened it again instead of adding the entry.
    readonly property bool leavesEnterToDialog: true
    onClicked: popup.open()

    Popup {
        id: popup

        property int month: control.selectedDate.getMonth()
        property int year: control.selectedDate.getFullYear()
        readonly property date shownFirst: control.suggestedDate !== null ? control.suggestedDate
                                                                         : control.selectedDate

        function step(months) {
            const index = popup.year * 12 + popup.month + months
            popup.year = Math.floor(index / 12)
            popup.month = index - popup.year * 12
        }

        function stepByKey(event) {
            const months = event.modifiers & Qt.ShiftModifier ? 12 : 1
            if (event.key === Qt.Key_PageUp)
                popup.step(-months)
            else if (event.key === Qt.Key_PageDown)
                popup.step(months)
            else
                return
            event.accepted = true
        }

        function pickTyped() {
            if (typed.date === undefined)
                return
            control.picked(typed.date)
            popup.close()
        }

        y: control.height
        // Within the window: a field near its bottom opened the calendar half out of sight.
        margins: Theme.smallSpacing
        padding: Theme.mediumSpacing
        modal: false
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onAboutToShow: {
            calendar.active = true
            popup.month = popup.shownFirst.getMonth()
            popup.year = popup.shownFirst.getFullYear()
            typed.text = control.suggestedDate !== null ? "" : Converters.shortDateText(control.selectedDate)
            typed.selectAll()
            typed.forceActiveFocus(Qt.PopupFocusReason)
        }
        onOpened: control.opened()
        onClosed: {
            KeyFocus.keysBackFromPopup(control)
            control.closed()
        }

        background: Rectangle {
            color: Theme.dialogBg
            border.color: Theme.lightGrey
            radius: Theme.controlRadius
        }

        ColumnLayout {
            spacing: Theme.narrowSpacing
            Keys.onPressed: event => popup.stepByKey(event)

            TextField {
                id: typed
                objectName: "DatePickerTypedDate"

                // The typed date, undefined while the text is no date.
                readonly property var date: Converters.parseDateText(typed.text)
                readonly property bool wrong: typed.text.trim().length > 0 && typed.date === undefined

                Layout.fillWidth: true
                focus: true
                font.pixelSize: Theme.fontSize
                placeholderText: Tr.text("TypeDate")
                Accessible.name: Tr.text("TypeDate")
                // The calendar follows a typed date, so the teacher sees the day before taking it.
                // Read here, not from `date`: the edit is reported before that follows it.
                onTextEdited: {
                    const date = Converters.parseDateText(typed.text)
                    if (date !== undefined) {
                        popup.month = date.getMonth()
                        popup.year = date.getFullYear()
                    }
                }
                // Enter takes a date; on a text that is no date it does nothing but say so.
                Keys.onReturnPressed: popup.pickTyped()
                Keys.onEnterPressed: popup.pickTyped()
            }
            // The calendar below the field is made at the first opening: a page shows its date
            // fields at once, and each field's month of days was made with them, unseen.
            // The calendar reads the picker's ids (unqualified for qmllint of Qt 6.4).
            // qmllint disable unqualified
            Loader {
                id: calendar
                Layout.fillWidth: true
                active: false
                sourceComponent: ColumnLayout {
                    spacing: Theme.narrowSpacing

                    Text {
                        objectName: "DatePickerNotADate"
                        Layout.fillWidth: true
                        visible: typed.wrong
                        text: Tr.text("NotADate")
                        wrapMode: Text.Wrap
                        color: Theme.validationErrorFg
                        font.pixelSize: Theme.smallFontSize
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        IconButton {
                            objectName: "DatePickerPreviousYear"
                            white: true
                            glyph: Glyphs.previousYearIcon
                            text: Tr.text("PreviousYear")
                            onClicked: popup.step(-12)
                        }
                        IconButton {
                            objectName: "DatePickerPreviousMonth"
                            white: true
                            glyph: Glyphs.previousIcon
                            text: Tr.text("PreviousMonth")
                            onClicked: popup.step(-1)
                        }
                        Text {
                            objectName: "DatePickerMonth"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: Converters.monthText(popup.year, popup.month + 1)
                            color: Theme.textColor
                            font.pixelSize: Theme.fontSize
                            font.bold: true
                        }
                        IconButton {
                            objectName: "DatePickerNextMonth"
                            white: true
                            glyph: Glyphs.nextIcon
                            text: Tr.text("NextMonth")
                            onClicked: popup.step(1)
                        }
                        IconButton {
                            objectName: "DatePickerNextYear"
                            white: true
                            glyph: Glyphs.nextYearIcon
                            text: Tr.text("NextYear")
                            onClicked: popup.step(12)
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
                            readonly property bool selected: control.suggestedDate === null
                                                             && model.year === control.selectedDate.getFullYear()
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
            // qmllint enable unqualified
        }
    }
}
