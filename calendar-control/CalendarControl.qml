import QtQuick
import QtQuick.Controls.Basic
import Vellora.Calendar

// The teacher's week: day labels on top, the all-day row below them, hour labels on the left and the
// timed items over the day columns, side by side where they overlap. The host hands over the items,
// the week and the templates; the layout itself is computed in C++ (CalendarLayout).
// The delegates below read the control's ids, which qmllint of Qt 6.4 reports as unqualified access
// (Qt 6.5 states it with "pragma ComponentBehavior: Bound"); those blocks are marked for it.
FocusScope {
    id: root

    property alias items: layout.items
    property alias fullDayItems: layout.fullDayItems
    property alias currentWeek: layout.currentWeek
    property alias daysPerWeek: layout.daysPerWeek
    property alias firstDayOfWeek: layout.firstDayOfWeek
    property alias weekendIsVisible: layout.weekendIsVisible
    property alias selectedIndex: layout.selectedIndex
    property alias selectedItem: layout.selectedItem
    property alias allowDelete: layout.allowDelete
    property alias autoScrollToSelectedItem: layout.autoScrollToSelectedItem
    // The working day in milliseconds since midnight; it fills the visible height at zoom 1.
    property int beginOfTheDay: theme.beginOfTheDay
    property int endOfTheDay: theme.endOfTheDay
    property real zoomFactor: 1.0
    // Without an item template, items are shown with the default look only while this is true.
    property bool useDefaultItemsTemplate: true
    // Builds the control of a timed item: an AppointmentControl (the calendar sets its item and place).
    property Component itemTemplate: null
    // Builds the control of an all-day item: a FullDayAppointmentControl.
    property Component fullDayItemTemplate: null
    property Thickness appointmentGroupMargin: theme.appointmentGroupMargin
    property CalendarTheme theme: CalendarTheme {}

    // The size of the scrolled week, set by updateScrollArea().
    readonly property real gridWidth: internal.gridWidth
    readonly property real gridHeight: internal.gridHeight
    readonly property Flickable mainScrollViewer: main
    readonly property alias fullDays: layout.fullDays

    // Raised for every selection, also when a click selects the selected item again.
    signal selectionChanged(var selectedItem, int selectedIndex)
    // Raised for a click on a timed item, after its selection, with the item as it was given: a host
    // that opens an item by a tap takes the taps of all its items here, not in each item's look.
    signal itemClicked(var item)

    // Brings a timed item (by index in items, or the item itself) into view, showing its week.
    function scrollIntoView(indexOrItem: var) {
        const index = typeof indexOrItem === "number" ? indexOrItem : layout.indexOf(indexOrItem);
        const offset = layout.scrollIntoViewOffset(index, Qt.size(internal.gridWidth, internal.gridHeight),
                                                   Qt.rect(main.contentX, main.contentY, main.width, main.height));
        if (offset !== undefined)
            internal.scrollTo(offset.x, offset.y);
    }

    // Sizes the scrolled week; forced after a change of the working day, the days or the weekend.
    function updateScrollArea(forced: bool) {
        const area = layout.updateScrollArea(root.beginOfTheDay, root.endOfTheDay, forced,
                                             Qt.size(main.width, main.height), root.zoomFactor,
                                             Qt.point(main.contentX, main.contentY), internal.lastSetOffset);
        if (area.width === undefined)
            return;
        internal.gridWidth = area.width;
        internal.gridHeight = area.height;
        if (area.x !== undefined) {
            internal.pendingOffset = Qt.point(area.x, area.y);
            // After the new size has taken effect.
            layout.queueStep();
        }
    }

    implicitWidth: 700
    implicitHeight: 600
    activeFocusOnTab: true

    onBeginOfTheDayChanged: updateScrollArea(true)
    onEndOfTheDayChanged: updateScrollArea(true)
    onZoomFactorChanged: updateScrollArea(false)
    Component.onCompleted: updateScrollArea(false)

    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Left:
        case Qt.Key_Up:
            layout.selectNext(-1);
            break;
        case Qt.Key_Right:
        case Qt.Key_Down:
            layout.selectNext(1);
            break;
        case Qt.Key_Delete:
            layout.deleteSelected();
            break;
        default:
            return;
        }
        event.accepted = true;
    }

    CalendarLayout {
        id: layout

        canBuildItems: root.itemTemplate !== null || root.useDefaultItemsTemplate
        onSelectionChanged: (item, index) => root.selectionChanged(item, index)
        onScrollIntoViewRequested: index => root.scrollIntoView(index)
        onDaysPerWeekChanged: root.updateScrollArea(true)
        onWeekendIsVisibleChanged: root.updateScrollArea(true)
        onStepDue: internal.applyPendingOffset()
    }

    QtObject {
        id: internal

        property real gridWidth: 0
        property real gridHeight: 0
        property var pendingOffset
        // Where the calendar scrolled to last (undefined before); the user scrolled when the view stands elsewhere.
        property var lastSetOffset
        property bool damping: false
        readonly property real dayWidth: gridWidth / layout.daysPerWeek
        readonly property real hourColumnWidth: {
            let widest = 0;
            for (const label of layout.hourLabels)
                widest = Math.max(widest, metrics.advanceWidth(label));
            return Math.ceil(widest) + 2 * root.theme.textMargin;
        }

        function scrollTo(x: real, y: real) {
            layout.endGesture();
            main.contentX = Math.max(0, Math.min(x, main.contentWidth - main.width));
            main.contentY = Math.max(0, Math.min(y, main.contentHeight - main.height));
            lastSetOffset = Qt.point(main.contentX, main.contentY);
        }
        function applyPendingOffset() {
            scrollTo(pendingOffset.x, pendingOffset.y);
        }
    }

    FontMetrics {
        id: metrics
    }

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    // Day labels, following the horizontal offset of the main area.
    Item {
        id: dayHeader

        objectName: "DayScrollViewer"
        x: internal.hourColumnWidth
        width: main.width
        height: root.theme.dayHeaderHeight
        clip: true

        // The shown days, taken over into script once for each week: each reading of the layout's
        // list makes all of its days again.
        readonly property var days: layout.days
        // Every day in one form: with its weekday when all of them fit their columns, else (a month
        // of days) the number alone.
        readonly property bool namesFit: {
            let widest = 0;
            for (const day of dayHeader.days)
                widest = Math.max(widest, labelFont.advanceWidth(day.label));
            return widest + 2 * root.theme.textMargin <= internal.dayWidth;
        }

        FontMetrics {
            id: labelFont
        }

        // qmllint disable unqualified
        // One label per column, kept from week to week: only its text follows the shown days.
        Repeater {
            model: layout.daysPerWeek

            Text {
                id: dayLabel

                required property int index
                readonly property var day: dayHeader.days[dayLabel.index]

                x: dayLabel.index * internal.dayWidth - main.contentX
                width: internal.dayWidth
                height: dayHeader.height
                leftPadding: root.theme.textMargin
                rightPadding: root.theme.textMargin
                verticalAlignment: Text.AlignVCenter
                text: !dayLabel.day ? "" : dayHeader.namesFit ? dayLabel.day.label : dayLabel.day.dayNumber
                color: root.theme.labelColor
                elide: Text.ElideRight
            }
        }
        // qmllint enable unqualified
    }

    // The all-day row: one column of all-day items per day.
    Item {
        id: fullDayRow

        objectName: "FullDayScrollViewer"
        x: internal.hourColumnWidth
        y: dayHeader.height
        width: main.width
        height: fullDayColumns.implicitHeight
        clip: true

        Item {
            id: fullDayColumns

            objectName: "FullDayGrid"
            x: -main.contentX
            width: internal.gridWidth

            // As high as the day with the most all-day items.
            function measure() {
                let height = 0;
                for (let day = 0; day < fullDayRepeater.count; ++day) {
                    const column = fullDayRepeater.itemAt(day);
                    if (column)
                        height = Math.max(height, column.implicitHeight);
                }
                implicitHeight = height;
            }

            // qmllint disable unqualified
            Repeater {
                id: fullDayRepeater

                model: layout.daysPerWeek
                onItemAdded: fullDayColumns.measure()
                onItemRemoved: fullDayColumns.measure()

                Column {
                    id: fullDay

                    required property int index

                    x: fullDay.index * internal.dayWidth
                    width: internal.dayWidth
                    onImplicitHeightChanged: fullDayColumns.measure()

                    Repeater {
                        model: root.fullDayItemTemplate ? (layout.fullDays[fullDay.index] ?? []) : []

                        Loader {
                            id: fullDayItem

                            required property var modelData

                            width: internal.dayWidth
                            sourceComponent: root.fullDayItemTemplate
                        }
                    }
                }
            }
            // qmllint enable unqualified
        }
    }

    // Hour labels, following the vertical offset of the main area.
    Item {
        objectName: "HourScrollViewer"
        y: main.y
        width: internal.hourColumnWidth
        height: main.height
        clip: true

        // qmllint disable unqualified
        Repeater {
            model: layout.hourLabels

            Text {
                id: hourLabel

                required property string modelData
                required property int index

                y: hourLabel.index * internal.gridHeight / 24 - main.contentY
                width: internal.hourColumnWidth
                leftPadding: root.theme.textMargin
                rightPadding: root.theme.textMargin
                text: hourLabel.modelData
                color: root.theme.labelColor
            }
        }
        // qmllint enable unqualified
    }

    Flickable {
        id: main

        objectName: "MainScrollViewer"
        x: internal.hourColumnWidth
        y: fullDayRow.y + fullDayRow.height
        width: root.width - x
        height: root.height - y
        contentWidth: internal.gridWidth
        contentHeight: internal.gridHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}
        ScrollBar.horizontal: ScrollBar {}

        onWidthChanged: root.updateScrollArea(false)
        onHeightChanged: root.updateScrollArea(false)
        onMovementStarted: {
            layout.endGesture();
            layout.dampOffset(Qt.point(contentX, contentY), root.theme.horizontalScrollThreshold);
        }
        onMovementEnded: layout.endGesture()
        onContentXChanged: {
            if (!moving || internal.damping)
                return;
            const damped = layout.dampOffset(Qt.point(contentX, contentY), root.theme.horizontalScrollThreshold);
            if (damped.x !== contentX) {
                internal.damping = true;
                contentX = damped.x;
                internal.damping = false;
            }
        }

        // What the slots of the timed items share, given to all of them at once.
        CalendarItemGrid {
            objectName: "ScrollableGrid"
            width: internal.gridWidth
            height: internal.gridHeight
            theme: root.theme
            groupMargin: root.appointmentGroupMargin
            itemMargin: root.theme.appointmentMargin
            dayWidth: internal.dayWidth
            gridHeight: internal.gridHeight
            // Written as a condition: the QML compiler of Qt 6.4 compiles "??" on a component
            // to a null one.
            itemTemplate: root.itemTemplate !== null ? root.itemTemplate : defaultItem

            onItemClicked: slot => {
                const item = slot.modelData;
                root.forceActiveFocus();
                layout.selectByPointer(slot.itemIndex);
                root.itemClicked(item);
            }

            // A click on empty space selects nothing.
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    root.forceActiveFocus();
                    layout.selectByPointer(-1);
                }
            }

            // The week grid: weekend and half-day shading, 24 hour cells per day.
            WeekGrid {
                objectName: "WeekGrid"
                anchors.fill: parent
                days: layout.days
                lineColor: root.theme.hourCellBorder
                shadeColor: root.theme.weekendFill
            }

            // The timed items, placed by the layout as fractions of a day.
            // qmllint disable unqualified
            Repeater {
                objectName: "ItemsGrid"
                model: layout.timedItems

                CalendarItemSlot {}
            }
            // qmllint enable unqualified
        }
    }

    Component {
        id: defaultItem

        AppointmentControl {
            id: defaultControl

            contentItem: AppointmentLook {
                control: defaultControl
            }
        }
    }
}
