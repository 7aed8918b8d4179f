import QtQuick
import QtQuick.Controls
import Vellora.UI

// The course's seating plan in a lesson tab: the tab's tiles on their seats, laid out at zoom 1
// and scaled as a whole, so that the scroll range follows the zoom; and, while the course has no
// plan, the hint that opens the plan editor. The tab gives its tile, which takes the row on its
// seat as `item` and its place as `seatX` and `seatY`.
Item {
    id: plan

    required property SeatGridModel grid
    required property bool showPlan
    required property bool showNoSeatingPlanHint
    required property Command editSeatingPlanCommand
    required property Component tile

    Flickable {
        objectName: "SeatingPlanScrollViewer"
        anchors.fill: parent
        visible: plan.showPlan
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: plan.grid !== null ? plan.grid.contentWidth : 0
        contentHeight: plan.grid !== null ? plan.grid.contentHeight : 0
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AlwaysOn }

        Item {
            objectName: "SeatingPlanGrid"
            width: plan.grid !== null ? plan.grid.contentWidth / plan.grid.zoom : 0
            height: plan.grid !== null ? plan.grid.contentHeight / plan.grid.zoom : 0
            transformOrigin: Item.TopLeft
            scale: plan.grid !== null ? plan.grid.zoom : 1

            // The tiles are made only while the plan shows: the tab makes its list as well, and
            // both for every student of the course cost the lesson page a fifth of its items.
            Repeater {
                model: plan.showPlan ? plan.grid : null
                delegate: plan.tile
            }
        }
    }

    EmptyControl {
        objectName: "SeatingPlanEmptyHintBox"
        anchors.fill: parent
        visible: plan.showNoSeatingPlanHint
        verticalAlignment: Qt.AlignTop
        header: Tr.text("NoSeatingPlanYet")
        text: Tr.text("AddSeatingPlan")
        command: plan.editSeatingPlanCommand
        glyph: Glyphs.addIcon
    }
}
