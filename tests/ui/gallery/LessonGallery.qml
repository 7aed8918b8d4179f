import QtQuick
import Vellora.UI

// The lesson page with the shell's dialog layer over it.
Rectangle {
    id: root

    required property CourseAppointmentViewModel viewModel
    required property var dialogs

    color: Theme.pageBg

    LessonView {
        anchors.fill: parent
        viewModel: root.viewModel
    }

    DialogLayer {
        anchors.fill: parent
        z: 2
        dialogs: root.dialogs
    }
}
