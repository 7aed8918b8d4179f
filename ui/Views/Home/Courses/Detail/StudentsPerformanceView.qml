import QtQuick
import QtQuick.Controls
import Vellora.UI

// The performance grid of one course term: per student the attendance counts, the counts of the
// remark statuses and the grades, one column per header. The student column stays in view while
// the grid scrolls sideways; the grade headers open their node's menu, the grade cells enter or
// overwrite a grade.
Item {
    id: view

    property StudentsPerformanceViewModel viewModel: null
    readonly property real studentColumnWidth: 210
    // Tall enough for the longest title read upwards, within a third of the grid's height: a fixed
    // height cut "Class Participation" where the page had room below.
    readonly property real headerHeight: Math.min(Math.max(130, view.longestHeaderTitle(view.viewModel !== null ? view.viewModel.headerItems : []) + 40),
                                                  Math.max(130, view.height / 3))
    readonly property real rowHeight: 52
    // The height of the student column and the grid: the rows of a new table come a few at a
    // time, and the two tables grow with them.
    readonly property real tableHeight: rowSteps.complete ? view.height - view.headerHeight
                                                          : Math.min(view.height - view.headerHeight, rowSteps.shown * view.rowHeight)

    // The widest title of the grade and remark headers, as drawn (a category's in semibold).
    function longestHeaderTitle(headers) {
        let widest = 0
        for (let i = 0; i < headers.length; ++i) {
            const header = headers[i] as StudentPerformanceHeaderViewModel
            if (header !== null && (header.kind === 2 || header.kind === 3))
                widest = Math.max(widest, titleMetrics.advanceWidth(header.displayName))
        }
        return Math.ceil(widest)
    }

    FontMetrics {
        id: titleMetrics
        font.pixelSize: Theme.dataGridHeaderFontSize
        font.weight: Font.DemiBold
    }

    Rectangle {
        objectName: "StudentColumnHeader"
        width: view.studentColumnWidth
        height: view.headerHeight
        color: Theme.dataGridColumnHeaderBackground

        Text {
            anchors.fill: parent
            anchors.margins: Theme.narrowSpacing
            text: Tr.text("Student")
            color: Theme.dataGridColumnHeaderForeground
            font.pixelSize: Theme.dataGridHeaderFontSize
            verticalAlignment: Text.AlignBottom
            elide: Text.ElideRight
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.dataGridGridLines
        }
    }

    HorizontalHeaderView {
        id: headers
        objectName: "PerformanceHeaders"
        x: view.studentColumnWidth
        width: view.width - x
        height: view.headerHeight
        clip: true
        syncView: grid
        rowHeightProvider: () => view.headerHeight
        // The delegates read the grid's menu by its id, which qmllint of Qt 6.4 reports as
        // unqualified access (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
        // qmllint disable unqualified
        delegate: StudentPerformanceHeader {
            menu: entries
        }
        // qmllint enable unqualified
    }

    // The menu of the grade headers and the students' rows: one for the grid, filled with the
    // entries of the header or row it opens for.
    MenuEntries {
        id: entries
        objectName: "PerformanceMenu"
    }

    // The student column: a table of its own over the same rows, scrolled with the grid.
    TableView {
        id: students
        objectName: "PerformanceStudents"
        y: view.headerHeight
        width: view.studentColumnWidth
        height: view.tableHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: view.viewModel !== null ? view.viewModel.sortedStudents : null
        syncView: grid
        syncDirection: Qt.Vertical
        columnWidthProvider: column => column === 0 ? view.studentColumnWidth : 0
        rowHeightProvider: () => view.rowHeight
        // qmllint disable unqualified
        delegate: StudentPerformanceStudentCell {
            // Made at the column's width: made narrower, its names were laid out again when the
            // table widened it.
            implicitWidth: view.studentColumnWidth
            menu: entries
        }
        // qmllint enable unqualified
    }

    TableRowsInSteps {
        id: rowSteps
        view: grid
        wanted: view.viewModel === null ? 0 : Math.min(view.viewModel.rowCount, Math.ceil(Math.max(0, view.height - view.headerHeight) / view.rowHeight))
    }

    TableView {
        id: grid
        objectName: "PerformanceGrid"
        x: view.studentColumnWidth
        y: view.headerHeight
        width: view.width - x
        height: view.tableHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: view.viewModel !== null ? view.viewModel.sortedStudents : null
        columnWidthProvider: column => view.viewModel !== null ? view.viewModel.columnWidth(column) : 0
        rowHeightProvider: () => view.rowHeight
        delegate: StudentPerformanceCell {}
        ScrollBar.horizontal: ScrollBar {}
        ScrollBar.vertical: ScrollBar {}

        // A new table makes its cells a few rows at a time, not a screen of them in one step.
        onModelChanged: rowSteps.restart()
        Component.onCompleted: rowSteps.restart()
        Connections {
            target: grid.model
            function onModelReset() { rowSteps.restart() }
        }

        // Laid out again in a step of its own: headers that come with a new set of rows arrive in
        // the step that read them, and a layout forced there made every cell of the screen in it.
        // While the rows come in steps, each step lays the grid out.
        Connections {
            target: view.viewModel
            function onHeaderItemsChanged() {
                if (rowSteps.complete)
                    layoutAgain.restart()
            }
        }
        Timer {
            id: layoutAgain
            interval: 0
            onTriggered: grid.forceLayout()
        }
    }
}
