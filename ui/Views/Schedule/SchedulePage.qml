import QtQuick
import Vellora.UI

// The schedule as a page of the program: the week of this page over the program's one schedule.
// The week is read in the step after the page is built (the page and the places of a week's hundred
// items and more in one step held the window for longer than a frame); afterwards it follows the
// schedule.
Item {
    id: page

    required property ScheduleWeekModel viewModel

    NextStep {
        onDue: page.viewModel.reload()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBg
    }

    ScheduleView {
        anchors.fill: parent
        anchors.margins: Theme.pagePadding
        schedule: page.viewModel.schedule
        week: page.viewModel
    }
}
