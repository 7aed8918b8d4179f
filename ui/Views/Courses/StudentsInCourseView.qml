import QtQuick
import QtQuick.Controls
import Vellora.UI

// The students of a course, one card each in the order of the settings, with their attendance
// counts, remark sums and grades, and the add menu (a new student, or existing ones); a hint with an
// add button while the course has none.
Page {
    id: view

    // The course page; without its course the list stays empty and offers nothing to add.
    property CoursePageViewModel page: null
    // The application's options; the grade settings are offered beside the students while set.
    property OptionsSettingsViewModel options: null
    readonly property CourseViewModel course: view.page !== null ? view.page.course : null
    readonly property StudentsPerformanceViewModel performance: view.page !== null ? view.page.studentsPerformance : null
    readonly property bool hasStudents: view.performance === null || view.performance.hasStudents

    title: Tr.text("Students")
    addMenuItems: view.course !== null ? view.page.addStudentMenuItems : null
    // One row in reading order: the slot lays its own items out from the right, and Tab would go
    // from the legend back to the grade setting left of it.
    topRightContent: Row {
        Loader {
            objectName: "GradeCalculation"
            anchors.verticalCenter: parent.verticalCenter
            active: view.options !== null
            // Only beside students: a course without them has no grades to calculate.
            visible: view.performance !== null && view.performance.hasStudents
            // The component reads the page's id (unqualified for qmllint of Qt 6.4, bound in 6.5).
            // qmllint disable unqualified
            sourceComponent: ChooseGradeCalculationControl {
                options: view.options
                rightPadding: Theme.spacing
            }
            // qmllint enable unqualified
        }
        IconButton {
            objectName: "AttendanceLegendButton"
            anchors.verticalCenter: parent.verticalCenter
            round: true
            visible: view.course !== null
            glyph: Glyphs.statusCircleQuestionMarkIcon
            text: Tr.text("AttendanceLegend")
            command: view.course !== null ? view.page.showAttendanceLegendCommand : null
        }
    }

    ListView {
        objectName: "StudentsList"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        anchors.fill: parent
        clip: true
        spacing: Theme.spacing
        visible: view.hasStudents
        boundsBehavior: Flickable.StopAtBounds
        // One card per row of the students' table (its first column).
        model: view.performance !== null ? view.performance.sortedStudents : null
        ScrollBar.vertical: ScrollBar {}

        delegate: StudentInCourseView {
            required property int index
            TabOrder.row: index
            width: ListView.view.width
        }
    }

    EmptyControl {
        anchors.fill: parent
        visible: !view.hasStudents
        verticalAlignment: Qt.AlignTop
        header: Tr.text("HintBoxNoStudentsHeader")
        command: view.course !== null ? view.course.addStudentCommand : null
        glyph: Glyphs.addIcon
    }
}
