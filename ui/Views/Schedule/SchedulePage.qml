import QtQuick
import Vellora.UI

// The schedule as a page of the program: the week of this page over the program's one schedule.
// Navigation begins reading the week as the page is built, and its items come in a step after it
// (the page and the places of a week's hundred items and more in one step held the window for
// longer than a frame); a page built without navigation reads it in the step after it is built.
// Afterwards it follows the schedule.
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
