import QtQuick
import Vellora.UI

// The lesson page with the shell's dialog layer over it.
Rectangle {
    id: root

    required property CourseAppointmentViewModel viewModel
    required property var dialogs
    // The tab shown: the attendance unless a picture asks for another.
    property int tab: 0

    color: Theme.pageBg

    LessonView {
        anchors.fill: parent
        viewModel: root.viewModel
        currentTab: root.tab
    }

    DialogLayer {
        anchors.fill: parent
        z: 2
        dialogs: root.dialogs
    }
}
