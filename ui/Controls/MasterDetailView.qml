import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// A list beside the detail of its selected item: on the left the filter box (when the list offers
// filters), the search box and the rows; on the right the selected item's pane, or "No selection".
// Under the search box: the sort/filter button with the host's sorting panel, and the command bar
// (add, multiple selection, delete the selected rows). The host gives the row, pane and sorting
// components; a row declares `required property QtObject item` and `required property int index`,
// a pane reads `shownDetail`, the sorting panel the list's `sorting`.
Item {
    id: control

    required property MasterDetailViewModel list
    // The list grows with the page, so that names in multiple selection (a check box more in each
    // row) can still be told apart on a wide window. On a narrow page it gives up width to a pane
    // that needs it (its implicit width): the course pane's tabs cut their titles beside a pinned
    // navigation pane on a window of 800 pixels.
    readonly property real detailNeed: detailPane.item !== null ? (detailPane.item as Item).implicitWidth : 0
    property real paneWidth: Math.round(Math.min(480, Math.max(Math.min(275, control.width - 10 - control.detailNeed),
                                                                control.width * 0.24)))
    property Component itemDelegate: null
    property Component detailComponent: null
    property Component sortingComponent: null
    // The host takes the search box out of use while a dialog covers the page.
    property bool searchVisible: true
    // The pane the detail component shows: the list's pane, never none while the component is
    // made, so the component's bindings never read a pane that went away.
    property DetailViewModel shownDetail: null
    // The pane is first made in a step after the window's first frame of the page and after the
    // list's rows, so that the window shows the list (and answers) before it builds the selected
    // item's pane; later selections build it at once. A step after the page's own alone came before
    // that frame, which then made the list's rows and the pane's together.
    property bool paneDue: false
    // The first frame of the page has been made.
    property bool framed: false

    Component.onCompleted: control.shownDetail = control.list.detail

    // A row chosen by a tap: the list takes the keys, so that Up and Down go on from that row.
    function choose(index) {
        rows.forceActiveFocus(Qt.MouseFocusReason)
        control.list.select(index)
    }

    Timer {
        id: paneStep
        interval: 0
        onTriggered: control.paneDue = true
    }

    // Emitted once the frame's items are laid out, before it is drawn. The page is put into the
    // window after it is made.
    Connections {
        target: control.Window.window
        enabled: !control.framed
        function onAfterAnimating() {
            control.framed = true
        }
    }
    // The rows come in steps of their own after the page's (the pass that makes the page's first
    // frame also frees the page left); the pane waits for them, so that its making and theirs
    // never share a step.
    readonly property bool paneCanCome: control.framed && shownRows.complete
    onPaneCanComeChanged: {
        if (control.paneCanCome && !control.paneDue)
            paneStep.start()
    }

    // A page under the one on top shares its list with it (a student opened from the student page
    // is a new page over the old one): while hidden it has no pane and makes it again when it
    // shows (its pane is read anew then anyway), rather than make and lay out every pane the page
    // on top selects.
    // A page just covered lets its pane go a moment later, not in the step that makes the page on
    // top: the pane's teardown (a course's grid of a few hundred cells) made that page come a frame
    // later. A page shown again by then keeps its pane; one whose list chose another item meanwhile
    // lets it go at once.
    property bool paneReleased: false
    // The pane was handed another item that no frame has shown yet. A student opened from the
    // student page is chosen in the shared list while this page still shows, and the page on top
    // covers it in the same step: kept for the second, its pane made the new student's term cards
    // and lesson rows unseen, in the steps that make the page on top.
    property bool paneUnseen: false

    Timer {
        id: paneRelease
        interval: 1000
        onTriggered: control.paneReleased = true
    }
    Connections {
        target: control.list
        function onDetailChanged() {
            if (control.list.detail !== null && control.visible) {
                control.shownDetail = control.list.detail
                control.paneUnseen = true
            }
        }
    }
    Connections {
        target: control.Window.window
        enabled: control.paneUnseen
        function onAfterAnimating() {
            control.paneUnseen = false
        }
    }
    onVisibleChanged: {
        if (!control.visible) {
            if (control.paneUnseen)
                control.paneReleased = true
            else
                paneRelease.restart()
            control.paneUnseen = false
            return
        }
        paneRelease.stop()
        control.paneReleased = false
        if (control.list.detail !== null)
            control.shownDetail = control.list.detail
    }

    ColumnLayout {
        id: master
        width: control.paneWidth
        height: control.height
        spacing: Theme.spacing

        // The controls below that a page shows only at times are made only then: made with every
        // page and list, hidden, they were a good part of the page's first step. They read the
        // control's ids, which qmllint of Qt 6.4 reports as unqualified access.
        // qmllint disable unqualified
        Loader {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing
            visible: control.list.isFilteringAvailable
            active: control.list.isFilteringAvailable
            sourceComponent: ComboBox {
                objectName: "MasterDetailFilter"
                model: control.list.filters
                textRole: "displayName"
                currentIndex: control.list.selectedFilterIndex
                onActivated: index => control.list.selectedFilterIndex = index
            }
        }
        // qmllint enable unqualified

        TextField {
            objectName: "MasterDetailSearch"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing
            // Under a dialog the box stays where it is, only out of use: hiding it moved the list
            // up beneath the dialog.
            visible: control.list.isSearchingAvailable
            enabled: control.searchVisible
            placeholderText: Tr.text("SearchTitle")
            font.pixelSize: Theme.fontSize
            // The list keeps its search while the teacher is on other pages; shown again, the box
            // says what the rows are found by.
            text: control.list.searchText
            onAccepted: control.list.search(text)
        }

        Button {
            id: sortButton
            objectName: "MasterDetailSort"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacing
            visible: control.list.isSortingAvailable
            text: Tr.text("SortFilter")
            font.pixelSize: Theme.fontSize
            onClicked: {
                sortPopupLoader.active = true
                const popup = sortPopupLoader.item as Popup
                popup.visible ? popup.close() : popup.open()
            }

            // Made at the first opening: a list is mostly used unsorted anew.
            // qmllint disable unqualified
            Loader {
                id: sortPopupLoader
                active: false
                sourceComponent: Popup {
                    id: sortPopup
                    objectName: "MasterDetailSortPopup"
                    // Of the button, not of the loader: a press on the button itself closes it by
                    // its click, not as a press outside.
                    parent: sortButton
                    y: sortButton.height + Theme.narrowSpacing
                    width: Math.max(sortButton.width, sortLoader.implicitWidth + leftPadding + rightPadding)
                    padding: Theme.spacing
                    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

                    Loader {
                        id: sortLoader
                        active: sortPopup.visible
                        sourceComponent: control.sortingComponent
                    }
                }
            }
            // qmllint enable unqualified
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: Theme.spacing
            spacing: Theme.spacing

            IconButton {
                objectName: "MasterDetailAdd"
                round: true
                glyph: Glyphs.addIcon
                text: Tr.text("Add")
                command: control.list.addItemCommand
            }
            IconToggleButton {
                id: selectButton
                objectName: "MasterDetailSelect"
                round: true
                visible: control.list.isMultiselectionAvailable
                glyph: Glyphs.selectAllIcon
                text: Tr.text("Select")
                command: control.list.toggleSelectionCommand

                // Follows the list also after a click changed it, and when the list leaves
                // multiple selection by itself (after deleting).
                Binding {
                    target: selectButton
                    property: "checked"
                    value: control.list.isMultiSelectionActive
                }
            }
            IconButton {
                objectName: "MasterDetailDeleteSelected"
                round: true
                visible: control.list.isMultiSelectionActive
                glyph: Glyphs.deleteIcon
                text: Tr.text("Delete")
                command: control.list.deleteSelectedItemsCommand
            }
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
                model: RowsInSteps {
                    id: shownRows
                    view: rows
                    yieldsToABusyPass: true
                    source: control.list.filteredItems
                }
                // Only the rows in sight are made: the rows of the default 320 pixels below them
                // were a third more of the rows the page's first frame made, which a scroll makes
                // as they come into sight anyway. The rows in view come in steps after the page's
                // own: made in the pass that frees the page left, they kept the window from
                // drawing for longer than a frame.
                cacheBuffer: 0
                // The selected row once it has come: a view moves its current index along with
                // each row inserted before it, so a row chosen before its row was there moved on
                // with every step.
                currentIndex: control.list.selectedRow < rows.count ? control.list.selectedRow : -1
                // Up and Down choose the row, not only the highlight: the highlight moved on while
                // the pane kept showing the row chosen before.
                onCurrentIndexChanged: {
                    if (rows.activeFocus && rows.currentIndex >= 0 && rows.currentIndex !== control.list.selectedRow)
                        control.list.select(rows.currentIndex)
                }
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

            // qmllint disable unqualified
            Loader {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: Theme.wideSpacing
                // By the list's own count: the view counts its rows only once it is complete, and
                // until then the hint was made with every page and thrown away.
                active: control.list.filteredItems.count === 0
                sourceComponent: EmptyControl {
                    height: implicitHeight
                    color: "transparent"
                    header: control.list.loadError.length > 0 ? Tr.text("MasterDetailLoadFailed")
                                                              : Tr.text("MasterDetailNoEntries")
                    text: control.list.loadError
                }
            }
            // qmllint enable unqualified
        }
    }

    Item {
        x: control.paneWidth + 10
        width: control.width - x
        height: control.height

        Loader {
            anchors.fill: parent
            active: control.list.detail === null
            sourceComponent: EmptyControl {
                header: Tr.text("MasterDetailNoSelection")
            }
        }

        Loader {
            id: detailPane
            objectName: "MasterDetailPane"
            anchors.fill: parent
            active: control.paneDue && !control.paneReleased && control.list.detail !== null
                    && control.shownDetail === control.list.detail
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
