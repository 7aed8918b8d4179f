import QtQuick
import Vellora.UI

// The lesson page on its preparations tab.
Rectangle {
    id: root

    required property CourseAppointmentViewModel viewModel

    color: Theme.pageBg

    LessonView {
        anchors.fill: parent
        viewModel: root.viewModel
        currentTab: 4
    }
}
