import QtQuick
import Vellora.UI

// The schedule page with one of its dialogs open over it, as the teacher sees it.
Rectangle {
    id: root

    required property ScheduleViewModel schedule
    required property ScheduleWeekModel week
    required property var dialogs

    color: Theme.pageBg

    ScheduleView {
        anchors.fill: parent
        anchors.margins: Theme.pagePadding
        schedule: root.schedule
        week: root.week
    }

    DialogLayer {
        anchors.fill: parent
        z: 2
        dialogs: root.dialogs
    }
}
