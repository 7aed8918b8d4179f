import QtQuick
import Vellora.UI

// The schedule with a lesson's menu open: each change with its scopes below it.
Rectangle {
    id: root

    required property ScheduleViewModel schedule
    required property ScheduleWeekModel week
    required property var menuEntries

    color: Theme.pageBg

    ScheduleView {
        anchors.fill: parent
        anchors.margins: Theme.pagePadding
        schedule: root.schedule
        week: root.week
    }

    MenuEntries {
        id: menu
        entries: root.menuEntries
    }

    // Opens the menu once the page stands, as a click on the lesson's "more" button would.
    Timer {
        running: true
        interval: 10
        onTriggered: menu.popup(root, 420, 60)
    }
}
