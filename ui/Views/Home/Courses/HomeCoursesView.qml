import QtQuick
import QtQuick.Controls
import Vellora.UI

// The course tiles of the home page, shown courses first, with the add-course button.
Page {
    id: page

    required property MainViewModel viewModel

    title: Tr.text("Courses")
    addCommand: page.viewModel.addCourseCommand

    ListView {
        objectName: "CourseTiles"
        anchors.fill: parent
        clip: true
        spacing: Theme.smallSpacing
        model: page.viewModel.courses
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: CourseTileView {
            required property CourseViewModel courseViewModel
            width: ListView.view.width - 12
            course: courseViewModel
        }
    }
}
