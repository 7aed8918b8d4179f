import QtQuick
import Vellora.UI

// The schedule as a page of the program: the week of this page over the program's one schedule.
// The week is read when the page is built; afterwards it follows the schedule.
Item {
    id: page

    required property ScheduleWeekModel viewModel

    Component.onCompleted: page.viewModel.reload()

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
