import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// A list beside the detail of its selected item: on the left the filter box (when the list offers
// filters), the search box and the rows; on the right the selected item's pane, or "No selection".
// The host gives the row and pane components; a row declares `required property QtObject item`
// and `required property int index`, a pane reads `shownDetail`.
Item {
    id: control

    required property MasterDetailViewModel list
    property real paneWidth: 230
    property Component itemDelegate: null
    property Component detailComponent: null
    // The pane the detail component shows: the list's pane, never none while the component is
    // made, so the component's bindings never read a pane that went away.
    property DetailViewModel shownDetail: null

    Component.onCompleted: control.shownDetail = control.list.detail

    Connections {
        target: control.list
        function onDetailChanged() {
            if (control.list.detail !== null)
                control.shownDetail = control.list.detail
        }
    }

    ColumnLayout {
        id: master
        width: control.paneWidth
        height: control.height
        spacing: Theme.spacing

        ComboBox {
            objectName: "MasterDetailFilter"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing
            visible: control.list.isFilteringAvailable
            model: control.list.filters
            textRole: "displayName"
            currentIndex: control.list.selectedFilterIndex
            onActivated: index => control.list.selectedFilterIndex = index
        }

        TextField {
            objectName: "MasterDetailSearch"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing
            placeholderText: Tr.text("SearchTitle")
            font.pixelSize: Theme.fontSize
            onAccepted: control.list.search(text)
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: rows
                objectName: "MasterDetailItems"
                anchors.fill: parent
                clip: true
                spacing: Theme.tinySpacing
                model: control.list.filteredItems
                currentIndex: control.list.selectedRow
                delegate: control.itemDelegate
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                leftMargin: Theme.spacing
                // The selection shows at once, at its row's size.
                highlightMoveDuration: 0
                highlightResizeDuration: 0
                highlight: Rectangle {
                    color: Theme.listSelection
                    radius: Theme.controlRadius
                }
            }

            EmptyControl {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: Theme.wideSpacing
                height: implicitHeight
                color: "transparent"
                visible: rows.count === 0
                header: Tr.text("MasterDetailNoEntries")
            }
        }
    }

    Item {
        x: control.paneWidth + 10
        width: control.width - x
        height: control.height

        EmptyControl {
            anchors.fill: parent
            visible: control.list.detail === null
            header: Tr.text("MasterDetailNoSelection")
        }

        Loader {
            objectName: "MasterDetailPane"
            anchors.fill: parent
            active: control.list.detail !== null && control.shownDetail === control.list.detail
            sourceComponent: control.detailComponent
        }

        // Over the pane's top right corner: the previous and the next item of the list.
        Row {
            anchors.top: parent.top
            anchors.right: parent.right
            visible: control.shownDetail !== null && control.list.detail !== null

            IconButton {
                objectName: "MasterDetailPrevious"
                white: true
                glyph: Glyphs.previousIcon
                text: Tr.text("PreviousPage")
                command: control.shownDetail !== null ? control.shownDetail.selectPreviousItemCommand : null
            }
            IconButton {
                objectName: "MasterDetailNext"
                white: true
                glyph: Glyphs.nextIcon
                text: Tr.text("NextPage")
                command: control.shownDetail !== null ? control.shownDetail.selectNextItemCommand : null
            }
        }
    }
}
