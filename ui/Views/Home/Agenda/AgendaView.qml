import QtQuick
import QtQuick.Controls
import Vellora.UI

// The agenda panel of the home page: the coming 30 days under one header per day, the add menu,
// and a hint that leads to the week schedule while there is nothing. The home page's view model
// reads the agenda each time the page opens.
Page {
    id: page

    required property AgendaViewModel agenda

    title: Tr.text("Agenda")
    addMenuItems: page.agenda.addMenuItems

    // Shown again in the page's view kept from an earlier visit: starts at its top, as a new panel
    // does.
    function reopen() {
        list.positionViewAtBeginning()
    }

    // A time is always "hh:mm". At the normal text size the column keeps its width; at a larger one
    // it grows with the text, where a fixed width cut every time to "08…".
    readonly property real timeColumnWidth: Math.max(58, Math.ceil(timeMetrics.advanceWidth) + 2 * Theme.smallSpacing)

    TextMetrics {
        id: timeMetrics
        text: "00:00"
        font.pixelSize: Theme.fontSize
    }

    ListView {
        id: list
        objectName: "AgendaList"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        // Only the lines in view are made, and a few at a time: the home page made the lines of a
        // whole screen with the page's first frame, which held the window for longer than a frame.
        cacheBuffer: 0
        anchors.fill: parent
        clip: true
        spacing: Theme.narrowSpacing
        model: RowsInSteps {
            view: list
            source: page.agenda.items
        }
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: Loader {
            id: line

            required property QtObject item
            required property bool isDay
            required property int index
            TabOrder.row: index

            width: ListView.view.width - 12
            sourceComponent: line.isDay ? dayHeader : entryRow

            // The lines read the delegate's id, which qmllint of Qt 6.4 reports as unqualified
            // access (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
            // qmllint disable unqualified
            Component {
                id: dayHeader
                Text {
                    topPadding: Theme.spacing
                    bottomPadding: Theme.tinySpacing
                    text: (line.item as AgendaItemDayViewModel).displayDay
                    elide: Text.ElideRight
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                    font.weight: Font.DemiBold
                }
            }
            Component {
                id: entryRow
                AgendaItemView {
                    entry: line.item as AgendaItemAppointmentViewModel
                    timeColumnWidth: page.timeColumnWidth
                }
            }
        }
    }

    EmptyControl {
        objectName: "AgendaEmptyHint"
        anchors.fill: parent
        visible: !page.agenda.hasItems
        verticalAlignment: Qt.AlignTop
        header: Tr.text("HintBoxNoAgendaHeader")
        text: Tr.text("HintBoxNoAgendaText")
        command: page.agenda.showScheduleCommand
        glyph: Glyphs.calendarIcon
    }
}
