import QtQuick
import QtQuick.Controls
import Vellora.UI

// The course tiles of the home page, shown courses first, with the add-course button and the
// toggle that shows hidden courses.
Page {
    id: page

    required property MainViewModel viewModel

    title: Tr.text("Courses")
    addCommand: page.viewModel.addCourseCommand
    // Only while some course is hidden: shows the hidden (archived) courses' tiles again.
    topRightContent: IconToggleButton {
        objectName: "ShowHiddenCoursesToggle"
        round: true
        glyph: Glyphs.eyeIcon
        text: Tr.text("ShowHiddenCoursesCommandLabel")
        visible: page.viewModel.hasHiddenCourses
        checked: page.viewModel.showHiddenCourses === true
        onToggled: page.viewModel.showHiddenCourses = checked
    }

    // The page opened in its view kept from an earlier visit: the tiles start at the top, as in a
    // new one.
    Connections {
        target: page.viewModel
        function onOpened() {
            tiles.positionViewAtBeginning()
        }
    }

    ListView {
        id: tiles
        objectName: "CourseTiles"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        // The tiles in view only, made a few at a time in steps after the page's: the home page
        // shows them beside the agenda, and both lists' rows in one step kept the window from
        // answering for too long.
        cacheBuffer: 0
        anchors.fill: parent
        clip: true
        spacing: Theme.smallSpacing
        model: RowsInSteps {
            view: tiles
            source: page.viewModel.courses
        }
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: CourseTileView {
            required property CourseViewModel courseViewModel
            required property int index
            TabOrder.row: index
            width: ListView.view.width - 12
            course: courseViewModel
        }
    }
}
