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
        spacing: 0

        ToolButton {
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
            objectName: "NextPageButton"
            text: "›"
            Accessible.name: Tr.text("NextPage")
            onClicked: page.schedule.nextPageCommand.execute(undefined)
        }
        ComboBox {
            id: modes
            objectName: "CalendarModes"
            implicitContentWidthPolicy: ComboBox.WidestText
            model: page.schedule.calendarModes
            textRole: "displayTitle"
            currentIndex: page.schedule.selectedCalendarModeIndex
            // A stored mode that is not offered (month, one day column) still names itself.
            displayText: modes.currentIndex >= 0 ? modes.currentText
                       : page.schedule.calendarMode === 3 ? Tr.text("CalendarModeMonth") : Tr.text("CalendarModeDay")
            onActivated: index => page.schedule.selectedCalendarModeIndex = index
        }
        ToolButton {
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
