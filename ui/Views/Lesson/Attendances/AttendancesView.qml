import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The attendance tab: every student of the course as a card in a list, or as a tile on the
// course's seating plan with its zoom. The legend, zoom, plan editor and list-or-plan switch sit
// at the top right.
Page {
    id: view

    required property CourseAppointmentAttendancesViewModel viewModel
    readonly property bool showPlan: view.viewModel !== null && view.viewModel.showSeatingPlan
    readonly property SeatGridModel grid: view.viewModel !== null ? view.viewModel.seatGrid : null

    title: view.viewModel !== null ? view.viewModel.title : ""
    topRightContent: [
        RowLayout {
            spacing: Theme.spacing

            IconButton {
                objectName: "AttendanceLegendButton"
                round: true
                glyph: Glyphs.statusCircleQuestionMarkIcon
                text: Tr.text("AttendanceLegend")
                command: view.viewModel !== null ? view.viewModel.showAttendanceLegendCommand : null
            }
            IconButton {
                objectName: "ZoomInButton"
                round: true
                visible: view.showPlan
                glyph: Glyphs.zoomInIcon
                text: Tr.text("ZoomIn")
                command: view.viewModel !== null ? view.viewModel.increaseSeatingPlanZoomFactorCommand : null
            }
            IconButton {
                objectName: "ZoomOutButton"
                round: true
                visible: view.showPlan
                glyph: Glyphs.zoomOutIcon
                text: Tr.text("ZoomOut")
                command: view.viewModel !== null ? view.viewModel.decreaseSeatingPlanZoomFactorCommand : null
            }
            IconButton {
                objectName: "EditSeatingPlanButton"
                round: true
                visible: view.showPlan
                glyph: Glyphs.editIcon
                text: view.viewModel !== null ? view.viewModel.editSeatingPlanText : ""
                command: view.viewModel !== null ? view.viewModel.editSeatingPlanCommand : null
            }
            IconToggleButton {
                objectName: "SeatingPlanToggle"
                round: true
                glyph: Glyphs.viewAllIcon
                text: view.viewModel !== null ? view.viewModel.seatingPlanOptionText : ""
                // The tip says what a click does; a screen reader hears a switch of its own name,
                // checked while the plan shows, not a name that turns into its opposite.
                Accessible.name: Tr.text("EnableSeatingPlan")
                checked: view.showPlan
                onToggled: view.viewModel.showSeatingPlan = checked
            }
        }
    ]

    EmptyControl {
        objectName: "NoStudentsHint"
        anchors.fill: parent
        visible: view.viewModel !== null && view.viewModel.isLoadedHasNoItems
        verticalAlignment: Qt.AlignTop
        header: Tr.text("HintBoxNoStudentsHeader")
        text: Tr.text("AddStudentHeader")
        command: view.viewModel !== null ? view.viewModel.addStudentCommand : null
        glyph: Glyphs.addIcon
    }

    Item {
        anchors.fill: parent
        visible: view.viewModel !== null && view.viewModel.isLoadedHasItems

        SeatingPlanView {
            anchors.fill: parent
            grid: view.grid
            showPlan: view.showPlan
            showNoSeatingPlanHint: view.viewModel !== null && view.viewModel.showNoSeatingPlanHint
            editSeatingPlanCommand: view.viewModel !== null ? view.viewModel.editSeatingPlanCommand : null

            // The tiles read the page's id, which qmllint of Qt 6.4 reports as unqualified access
            // (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
            // qmllint disable unqualified
            tile: VerticalAttendanceSeatView {
                id: seat

                required property EditAttendanceViewModel item
                required property real seatX
                required property real seatY

                row: seat.item
                x: seat.seatX
                y: seat.seatY
                width: view.grid.tileWidth
                height: view.grid.tileHeight
            }
            // qmllint enable unqualified
        }

        ListView {
            id: attendances
            objectName: "AttendancesList"
            // The view's unseen highlight jumps to the current row: animated at its default speed,
            // it kept the window drawing for seconds after the page showed.
            highlightMoveDuration: 0
            highlightResizeDuration: 0
            // Only the cards in view are made: those of the band a list makes ahead by default came
            // over the frames after the page showed, each frame's share holding the window for longer.
            cacheBuffer: 0
            anchors.fill: parent
            visible: !view.showPlan
            clip: true
            spacing: Theme.smallSpacing
            boundsBehavior: Flickable.StopAtBounds
            // Its cards are made only while the list shows, as the plan's tiles are; a few at a
            // time, so that making them holds the window for no longer than a frame.
            model: RowsInSteps {
                view: attendances
                source: view.viewModel !== null && !view.showPlan ? view.viewModel.attendances : null
            }
            ScrollBar.vertical: ScrollBar {}

            delegate: AttendanceView {
                required property int index
                TabOrder.row: index
                width: ListView.view.width
            }
        }
    }
}
