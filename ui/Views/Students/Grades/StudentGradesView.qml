import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The grades of a student in a course along the course's grading tree, each level further in, and
// the grade calculation mode beside the title; another mode reloads the list.
Page {
    id: root

    required property StudentInCourseGradesViewModel grades
    // The program's options; without them no calculation mode is offered.
    required property OptionsSettingsViewModel options

    title: Tr.text("Grades")

    topRightContent: [
        RowLayout {
            spacing: Theme.spacing
            visible: root.options !== null

            FieldLabel {
                Layout.alignment: Qt.AlignVCenter
                Layout.maximumWidth: 220
                text: Tr.text("GradeCalculation")
                elide: Text.ElideRight
                field: gradeCalculationComboBox
            }
            ComboBox {
                id: gradeCalculationComboBox
                objectName: "GradeCalculationComboBox"
                Layout.alignment: Qt.AlignVCenter
                model: root.options !== null ? root.options.gradeCalculationBehaviors : []
                currentIndex: root.options !== null ? root.options.selectedGradeCalculationBehavior : -1
                onActivated: index => root.options.selectedGradeCalculationBehavior = index
            }
        }
    ]

    // Only the rows in sight are made, and a reload takes the rows it keeps in place. Rows are not
    // pooled for the next student: a pooled row given another entry kept the widths of its former
    // one. Instead, while the next student's grades are read the first time, the list keeps the
    // rows it has, unseen, and the grades take them in place once read. A hidden list holds no
    // rows, as it need not follow each student.
    ListView {
        objectName: "GradeNodes"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        anchors.fill: parent
        clip: true
        spacing: Theme.smallSpacing
        boundsBehavior: Flickable.StopAtBounds
        visible: root.grades === null || !root.grades.isLoading || root.grades.gradeNodes.length > 0
        model: ObjectRowsModel {
            loadedObjects: !root.visible || root.grades === null ? []
                         : root.grades.isLoading && root.grades.gradeNodes.length === 0 ? null
                         : root.grades.gradeNodes
        }
        ScrollBar.vertical: ScrollBar {}

        // The delegates read the list's menu by its id, which qmllint of Qt 6.4 reports as
        // unqualified access.
        // qmllint disable unqualified
        delegate: StudentGradeView {
            required property StudentInCourseGradeNodeViewModel object
            required property int index
            TabOrder.row: index

            width: ListView.view.width
            node: object
            menu: gradeMenu
        }
        // qmllint enable unqualified
    }

    // The menu of the categories' rows: one for the list, filled with the entries of the row it
    // opens for.
    MenuEntries {
        id: gradeMenu
        objectName: "GradeMenu"
    }
}
