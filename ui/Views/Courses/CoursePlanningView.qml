import QtQuick
import QtQuick.Controls
import Vellora.UI

// The lessons of a course, one card each, oldest first, scrolled so that the first lesson of today
// or later is in view; a hint with an add button while the course has no lessons.
Page {
    id: view

    property CourseViewModel course: null
    readonly property bool hasAppointments: view.course === null || view.course.hasAppointments

    title: Tr.text("Lessons")
    addCommand: view.course !== null ? view.course.addLessonCommand : null

    ListView {
        id: lessons
        objectName: "LessonsList"
        anchors.fill: parent
        clip: true
        spacing: Theme.smallSpacing
        visible: view.hasAppointments
        boundsBehavior: Flickable.StopAtBounds
        model: view.course !== null ? view.course.agendaAppointments : []
        ScrollBar.vertical: ScrollBar {}

        delegate: LessonInCourseView {
            width: ListView.view.width
        }

        // A new list (a new course, a reload) starts at the nearest lesson, once it is laid out.
        onCountChanged: scrollTimer.restart()
    }

    Timer {
        id: scrollTimer
        interval: 0
        onTriggered: {
            if (view.course !== null && view.course.nearestAppointmentIndex >= 0)
                lessons.positionViewAtIndex(view.course.nearestAppointmentIndex, ListView.Beginning)
        }
    }

    EmptyControl {
        anchors.fill: parent
        visible: !view.hasAppointments
        verticalAlignment: Qt.AlignTop
        header: Tr.text("HintBoxNoLessonsHeader")
        text: Tr.text("HintBoxNoLessonsText")
        command: view.course !== null ? view.course.addLessonCommand : null
        glyph: Glyphs.addIcon
    }
}
