import QtQuick
import Vellora.UI

// The welcome that covers the home page while there is no course, with the add-course button.
EmptyControl {
    id: hint

    required property MainViewModel viewModel

    objectName: "NoCoursesHint"
    visible: !hint.viewModel.hasCourses
    header: Tr.text("HintBoxNoCoursesHeader")
    text: Tr.text("HintBoxNoCoursesText")
    glyph: Glyphs.addIcon
    command: hint.viewModel.addCourseCommand
}
