import QtQuick
import Vellora.Calendar
import Vellora.UI

// A busy school week in the week calendar: lessons, overlapping meetings, all-day items, a Saturday
// event and a selected lesson.
Rectangle {
    id: page

    required property var items
    required property var fullDayItems
    required property int selectedIndex
    // The first day of the week of the page's language.
    required property int firstDayOfWeek

    color: Theme.cardBg

    CalendarControl {
        anchors.fill: parent
        anchors.margins: 8
        items: page.items
        fullDayItems: page.fullDayItems
        currentWeek: new Date(2024, 2, 6, 12, 0)
        firstDayOfWeek: page.firstDayOfWeek
        selectedIndex: page.selectedIndex
        fullDayItemTemplate: Component {
            FullDayAppointmentControl {
                id: fullDay

                height: 22
                padding: 1
                contentItem: Rectangle {
                    radius: 3
                    color: Theme.shellBg

                    Text {
                        anchors.fill: parent
                        leftPadding: 4
                        rightPadding: 4
                        verticalAlignment: Text.AlignVCenter
                        text: fullDay.modelData.text
                        color: Theme.navigationBarFg
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
