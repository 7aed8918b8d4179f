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
        // Only the cards in sight are made: the jump made the cards of the 320 pixels below the
        // view too, a third more, which a scroll makes as they come into sight anyway.
        cacheBuffer: 0
        // The jump makes the cards of the view's upper half only, and those of its lower half come
        // in a step after the first frame: the whole view's cards took one step of 25 to 30 ms,
        // in which the window could neither draw nor answer.
        displayMarginEnd: view.lowerHalfDue ? 0 : -Math.round(lessons.height / 2)
        anchors.fill: parent
        clip: true
        spacing: Theme.smallSpacing
        visible: view.hasAppointments
        boundsBehavior: Flickable.StopAtBounds
        model: view.page !== null ? view.page.agendaAppointments : null
        ScrollBar.vertical: ScrollBar {}

        delegate: LessonInCourseView {
            TabOrder.row: index
            width: ListView.view.width
        }

        // A list the page reads anew (a reload, another course) starts at the nearest lesson once
        // it is laid out.
        onCountChanged: {
            if (view.placed)
                scrollTimer.restart()
        }
    }

    // The page's own list is placed at the nearest lesson in a step of its own after the page's,
    // before the frame lays it out, and makes the cards there only. Placed once laid out, it made a
    // screen of cards at the top and then another at the nearest lesson, in one step of the window
    // of over 20 ms; placed as the page was made (at its height), in the page's step.
    property bool placed: false

    NextStep {
        onDue: {
            view.placed = true
            view.showNearest()
        }
    }

    // The cards of the lower half are due once the first frame after the jump is laid out, a
    // frame later (a timer of no interval waits for the animations' next tick); a step of their
    // own before that frame made them in the same pass as the frame.
    property bool lowerHalfDue: false

    Timer {
        id: lowerHalfStep
        interval: 0
        onTriggered: view.lowerHalfDue = true
    }
    Connections {
        target: view.Window.window
        enabled: view.placed && !view.lowerHalfDue && !lowerHalfStep.running
        function onAfterAnimating() {
            lowerHalfStep.start()
        }
    }

    function showNearest() {
        if (view.page !== null && view.page.nearestAppointmentIndex >= 0)
            lessons.positionViewAtIndex(view.page.nearestAppointmentIndex, ListView.Beginning)
    }

    Timer {
        id: scrollTimer
        interval: 0
        onTriggered: view.showNearest()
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
