import QtQuick
import Vellora.UI

// The schedule with a menu open: a lesson's (each change with its scopes below it) or, at the
// right, the page's own.
Rectangle {
    id: root

    required property ScheduleViewModel schedule
    required property ScheduleWeekModel week
    required property var menuEntries
    property bool pageMenu: false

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
        onTriggered: menu.popup(root, root.pageMenu ? root.width - 420 : 420, 60)
    }
}
