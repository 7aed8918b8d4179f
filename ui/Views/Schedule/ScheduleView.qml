import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The schedule page: the week with the shown date, paging, the calendar mode, today and the page
// menu in the header, and the add menu for lessons and appointments.
Page {
    id: page

    required property ScheduleViewModel schedule
    required property ScheduleWeekModel week

    title: Tr.text("Schedule")
    addMenuItems: page.schedule.addMenu()

    // One row in reading order: the slot lays its own items out from the right, and Tab would
    // go through them from right to left.
    topRightContent: RowLayout {
        id: header
        spacing: 0
        // What the header leaves the row: the title gives way first (the navigation bar names the
        // page), then the mode box ends its entry in an ellipsis. The row stands at the header's
        // right edge, and past its width it ran under the add button and out of the page: the
        // previous page's button was half hidden on a narrow window.
        readonly property real room: page.width - Theme.roundButtonSize - Theme.spacing
        readonly property real othersWidth: previous.implicitWidth + datePicker.implicitWidth + next.implicitWidth
                                            + today.implicitWidth + moreButton.implicitWidth

        ToolButton {
            id: previous
            objectName: "PreviousPageButton"
            text: "‹"
            Accessible.name: Tr.text("PreviousPage")
            onClicked: page.schedule.previousPageCommand.execute(undefined)
        }
        DatePicker {
            id: datePicker
            objectName: "ScheduleDatePicker"
            Accessible.name: Tr.text("EventDate")
            selectedDate: page.schedule.currentDate
            // A pick shows the chosen day's page; the picker then follows the schedule again.
            onPicked: date => page.schedule.currentDate = date
        }
        ToolButton {
            id: next
            objectName: "NextPageButton"
            text: "›"
            Accessible.name: Tr.text("NextPage")
            onClicked: page.schedule.nextPageCommand.execute(undefined)
        }
        ComboBox {
            id: modes
            objectName: "CalendarModes"
            implicitContentWidthPolicy: ComboBox.WidestText
            Layout.preferredWidth: Math.max(0, Math.min(modes.implicitWidth, Math.floor(header.room - header.othersWidth)))
            model: page.schedule.calendarModes
            textRole: "displayTitle"
            currentIndex: page.schedule.selectedCalendarModeIndex
            // A stored mode that is not offered (month, one day column) still names itself.
            displayText: modes.currentIndex >= 0 ? modes.currentText
                       : page.schedule.calendarMode === 3 ? Tr.text("CalendarModeMonth") : Tr.text("CalendarModeDay")
            onActivated: index => page.schedule.selectedCalendarModeIndex = index
        }
        ToolButton {
            id: today
            objectName: "TodayButton"
            text: Tr.text("Today")
            onClicked: page.schedule.showTodayCommand.execute(undefined)
        }
        ToolButton {
            id: moreButton
            objectName: "ScheduleMenuButton"
            text: "⋯"
            Accessible.name: Tr.text("More")
            // The menu is made at its first opening: the page is built on every visit of the
            // schedule, and most visits open no menu.
            onClicked: {
                pageMenu.active = true;
                (pageMenu.item as MenuEntries).openFor(page.schedule.pageMenu(), moreButton);
            }

            Loader {
                id: pageMenu
                active: false
                sourceComponent: MenuEntries {}
            }
        }
    }

    ScheduleWeekView {
        anchors.fill: parent
        schedule: page.schedule
        week: page.week
    }
}
