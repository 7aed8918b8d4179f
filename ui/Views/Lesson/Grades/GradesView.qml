import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The grading tab: the lesson's graded items in a chooser with the batch-grading button and the
// item's menu, its description, statistics and key, and every student graded for it as a card in
// a list or as a tile on the course's seating plan with its own zoom. The zoom, plan editor and
// list-or-plan switch sit at the top right.
Page {
    id: view

    required property CourseAppointmentGradingViewModel viewModel
    readonly property bool showPlan: view.viewModel !== null && view.viewModel.showSeatingPlan
    readonly property SeatGridModel grid: view.viewModel !== null ? view.viewModel.seatGrid : null
    readonly property CourseAppointmentGradeViewModel selected: view.viewModel !== null
                                                                 ? view.viewModel.selectedGradingCriteria : null

    title: view.viewModel !== null ? view.viewModel.title : ""
    addCommand: view.viewModel !== null ? view.viewModel.addGradeCommand : null
    topRightContent: [
        RowLayout {
            spacing: Theme.spacing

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

    EmptyControl {
        objectName: "NoGradesHint"
        anchors.fill: parent
        visible: view.viewModel !== null && view.viewModel.isLoadedHasItems && !view.viewModel.hasGrades
        verticalAlignment: Qt.AlignTop
        header: Tr.text("HintBoxNoGradesHeader")
        text: Tr.text("AddGrade")
        command: view.viewModel !== null ? view.viewModel.addGradeCommand : null
        glyph: Glyphs.addIcon
    }

    ColumnLayout {
        objectName: "GradingArea"
        anchors.fill: parent
        visible: view.viewModel !== null && view.viewModel.hasGrades
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.narrowSpacing

            ComboBox {
                id: items
                objectName: "GradingCriteriaChooser"
                Layout.fillWidth: true
                model: view.viewModel !== null ? view.viewModel.allGradingCriterias : []
                textRole: "selectionDisplayTitle"
                displayText: currentIndex < 0 ? Tr.text("Choose") : currentText
                currentIndex: view.viewModel !== null ? view.viewModel.selectedGradingCriteriaIndex : -1
                font.pixelSize: Theme.fontSize
                onActivated: index => view.viewModel.selectedGradingCriteriaIndex = index

                contentItem: Text {
                    leftPadding: Theme.mediumSpacing
                    verticalAlignment: Text.AlignVCenter
                    text: items.displayText
                    elide: Text.ElideRight
                    font.pixelSize: Theme.fontSize
                    color: view.selected !== null ? Converters.textColorOnLight(view.selected.color) : Theme.textColor
                }
            }
            IconButton {
                objectName: "BatchGradingButton"
                glyph: Glyphs.peopleIcon
                text: Tr.text("GradeAllStudents")
                command: view.viewModel !== null ? view.viewModel.batchGradingCommand : null
            }
            IconButton {
                objectName: "GradingCriteriaMenuButton"
                glyph: Glyphs.editIcon
                text: Tr.text("Edit")
                menuItems: view.viewModel !== null ? view.viewModel.editGradeMenuItems : null
            }
        }
        Text {
            objectName: "DescriptionLine"
            Layout.fillWidth: true
            Layout.topMargin: Theme.tinySpacing
            visible: text.length > 0
            text: view.selected !== null ? view.selected.description : ""
            elide: Text.ElideRight
            color: view.selected !== null ? Converters.textColorOnLight(view.selected.color) : Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        Text {
            objectName: "StatisticsLine"
            Layout.fillWidth: true
            Layout.topMargin: 10
            visible: text.length > 0
            text: view.viewModel !== null ? view.viewModel.displayGradeStatistics : ""
            wrapMode: Text.Wrap
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        Text {
            objectName: "GradingKeyLine"
            Layout.fillWidth: true
            Layout.topMargin: 10
            visible: text.length > 0
            text: view.selected !== null ? view.selected.displayGradingKey : ""
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }

        Item {
            objectName: "ContentPanel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 10
            visible: view.viewModel !== null && view.viewModel.isLoadedHasItems

            SeatingPlanView {
                anchors.fill: parent
                grid: view.grid
                showPlan: view.showPlan
                showNoSeatingPlanHint: view.viewModel !== null && view.viewModel.showNoSeatingPlanHint
                editSeatingPlanCommand: view.viewModel !== null ? view.viewModel.editSeatingPlanCommand : null

                // The tiles read the page's id, which qmllint of Qt 6.4 reports as unqualified
                // access (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
                // qmllint disable unqualified
                tile: VerticalGradeSeatView {
                    id: seat

                    required property StudentInCourseAppointmentGradeViewModel item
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
                id: grades
                objectName: "GradesList"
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
                boundsBehavior: Flickable.StopAtBounds
                // Its cards are made only while the list shows, as the plan's tiles are; a few at
                // a time, so that making them holds the window for no longer than a frame.
                model: RowsInSteps {
                    view: grades
                    source: view.viewModel !== null && !view.showPlan ? view.viewModel.grades : []
                }
                ScrollBar.vertical: ScrollBar {}

                delegate: EditGradeView {
                    required property StudentInCourseAppointmentGradeViewModel modelData
                    required property int index
                    TabOrder.row: index

                    row: modelData
                    width: ListView.view.width
                }
            }
        }
    }
}
