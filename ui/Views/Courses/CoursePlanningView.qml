import QtQuick
import QtQuick.Controls
import Vellora.UI

// The lessons of a course, one card each, oldest first, scrolled so that the first lesson of today
// or later is in view; a hint with an add button while the course has no lessons.
Page {
    id: view

    // The course page; without its course the list stays empty and offers nothing to add.
    property CoursePageViewModel page: null
    readonly property bool hasCourse: view.page !== null && view.page.course !== null
    readonly property bool hasAppointments: view.page === null || view.page.hasAppointments

    title: Tr.text("Lessons")
    addCommand: view.hasCourse ? view.page.addLessonCommand : null

    ListView {
        id: lessons
        objectName: "LessonsList"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        // The jump to the nearest lesson (and a scroll) hands the cards that leave the view to the
        // lessons that come into it: made anew, a screen of cards and the teardown of the one
        // before took one step of some 20 ms.
        reuseItems: true
        anchors.fill: parent
        clip: true
        spacing: Theme.smallSpacing
        visible: view.hasAppointments
        boundsBehavior: Flickable.StopAtBounds
        model: view.page !== null ? view.page.agendaAppointments : null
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
            if (view.page !== null && view.page.nearestAppointmentIndex >= 0)
                lessons.positionViewAtIndex(view.page.nearestAppointmentIndex, ListView.Beginning)
        }
    }

    // Made for a course without lessons only. The hint reads the view's id, which qmllint of
    // Qt 6.4 reports as unqualified access.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: !view.hasAppointments
        sourceComponent: EmptyControl {
            verticalAlignment: Qt.AlignTop
            header: Tr.text("HintBoxNoLessonsHeader")
            text: Tr.text("HintBoxNoLessonsText")
            command: view.hasCourse ? view.page.addLessonCommand : null
            glyph: Glyphs.addIcon
        }
    }
    // qmllint enable unqualified
}
