import QtQuick
import QtQuick.Controls
import Vellora.UI

// The students of a course, one card each in the order of the settings, with their attendance
// counts, remark sums and grades, and the add menu (a new student, or existing ones); a hint with an
// add button while the course has none.
Page {
    id: view

    property CourseViewModel course: null
    // The application's options; the grade settings are offered beside the students while set.
    property OptionsSettingsViewModel options: null
    readonly property StudentsPerformanceViewModel performance: view.course !== null ? view.course.studentsPerformance : null
    readonly property bool hasStudents: view.performance === null || view.performance.hasStudents

    title: Tr.text("Students")
    addMenuItems: view.course !== null ? view.course.addStudentMenuItems : null
    topRightContent: [
        IconButton {
            objectName: "AttendanceLegendButton"
            round: true
            visible: view.course !== null
            glyph: Glyphs.statusCircleQuestionMarkIcon
            text: Tr.text("AttendanceLegend")
            command: view.course !== null ? view.course.showAttendanceLegendCommand : null
        },
        // Left of the legend: the slot lays its items out from the right.
        Loader {
            objectName: "GradeCalculation"
            active: view.options !== null
            visible: view.course !== null && view.course.hasStudentRows
            // The component reads the page's id (unqualified for qmllint of Qt 6.4, bound in 6.5).
            // qmllint disable unqualified
            sourceComponent: ChooseGradeCalculationControl {
                options: view.options
                rightPadding: Theme.spacing
            }
            // qmllint enable unqualified
        }
    ]

    ListView {
        objectName: "StudentsList"
        anchors.fill: parent
        clip: true
        spacing: Theme.spacing
        visible: view.hasStudents
        boundsBehavior: Flickable.StopAtBounds
        // One card per row of the students' table (its first column).
        model: view.performance !== null ? view.performance.sortedStudents : null
        ScrollBar.vertical: ScrollBar {}

        delegate: StudentInCourseView {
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
