import QtQuick
import QtQuick.Controls
import Vellora.UI
import Vellora.Calendar

// The week of the schedule: the week calendar over the shown days with each lesson and appointment
// drawn by AppointmentInScheduleView, and the week number with the zoom buttons in the lower right
// corner.
Item {
    id: root

    required property ScheduleViewModel schedule
    required property ScheduleWeekModel week

    // The "…" button of a week item that has the keys, if one has. The week holds what each item's
    // button needs for the keys once: the focus ring, Return, Enter and Space, and the scroll that
    // brings the button into view.
    readonly property Item focusedMore: {
        const item = root.Window.activeFocusItem;
        if (!item || item.objectName !== "MoreButton")
            return null;
        for (let up = item.parent; up; up = up.parent) {
            if (up === weekCalendar)
                return item;
        }
        return null;
    }

    onFocusedMoreChanged: {
        if (root.focusedMore)
            KeyFocus.showInList(root.focusedMore.parent);
    }
    // The keys the button with the keys passes on, as every item without keys of its own does.
    Keys.onPressed: event => {
        const button = root.focusedMore;
        if (button && KeyFocus.pressed(event))
            button.clicked();
    }

    // The view is kept between visits of the page: each visit begins as a new page's, with
    // nothing selected and the working day in sight.
    Connections {
        target: root.week
        function onOpened() {
            weekCalendar.selectedIndex = -1;
            weekCalendar.updateScrollArea(true);
        }
    }

    CalendarControl {
        id: weekCalendar
        objectName: "WeekCalendar"
        anchors.fill: parent
        items: root.week.items
        fullDayItems: root.week.fullDayItems
        currentWeek: root.week.currentWeek
        daysPerWeek: root.week.daysPerWeek
        firstDayOfWeek: root.week.firstDayOfWeek
        weekendIsVisible: true
        zoomFactor: root.schedule.zoomFactor
        onItemClicked: item => (item as AppointmentViewModel).showAppointmentCommand.execute(undefined)

        itemTemplate: Component {
            AppointmentControl {
                id: timed

                // A screen reader's press opens the item, as a tap on it does.
                Accessible.onPressAction: (timed.modelObject as AppointmentViewModel).showAppointmentCommand.execute(undefined)
                // Sized by the control as it is made: its texts are then laid out once, at their width.
                contentItem: AppointmentInScheduleView {
                    appointment: timed.modelObject as AppointmentViewModel
                }
            }
        }
        fullDayItemTemplate: Component {
            FullDayAppointmentControl {
                id: fullDay

                readonly property bool isCanceled: fullDay.modelData ? (fullDay.modelData as AppointmentViewModel).isCanceled
                                                                     : false

                // One line, and one more for the cancellation and its reason below the title.
                height: 22 + (fullDay.isCanceled ? Math.ceil(reasonLine.height) : 0)
                padding: 1

                FontMetrics {
                    id: reasonLine
                    font.pixelSize: Theme.smallFontSize
                    font.weight: Font.DemiBold
                }
                contentItem: AppointmentInScheduleView {
                    appointment: fullDay.modelData as AppointmentViewModel
                }

                TapHandler {
                    onTapped: (fullDay.modelData as AppointmentViewModel).showAppointmentCommand.execute(undefined)
                }
            }
        }
    }

    // The focus ring of the week item's button with the keys, drawn over the button's edge as its
    // own border was.
    Rectangle {
        parent: root.focusedMore ?? root
        anchors.fill: parent
        visible: root.focusedMore !== null
        radius: root.focusedMore ? (root.focusedMore as Rectangle).radius : 0
        color: "transparent"
        border.width: 2
        border.color: Theme.textColor
    }

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacing
        spacing: Theme.spacing

        Label {
            anchors.verticalCenter: parent.verticalCenter
            padding: Theme.narrowSpacing
            text: root.schedule.calendarWeekText
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
            background: Rectangle {
                color: Theme.pageBg
            }
        }

        RoundButton {
            objectName: "ZoomInButton"
            text: "+"
            enabled: root.schedule.increaseZoomScaleCommand.canExecute
            Accessible.name: Tr.text("ZoomIn")
            onClicked: root.schedule.increaseZoomScaleCommand.execute(undefined)
        }

        RoundButton {
            objectName: "ZoomOutButton"
            text: "−"
            enabled: root.schedule.decreaseZoomScaleCommand.canExecute
            Accessible.name: Tr.text("ZoomOut")
            onClicked: root.schedule.decreaseZoomScaleCommand.execute(undefined)
        }
    }

    Label {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacing
        visible: root.schedule.loadError.length > 0
        text: root.schedule.loadError
        color: Theme.attentionFg
        padding: 6
        background: Rectangle {
            color: Theme.attentionBg
        }
    }
}
