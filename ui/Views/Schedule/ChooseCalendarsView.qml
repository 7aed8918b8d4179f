import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the calendar choice: a check box per calendar of the account, and what choosing
// none means.
ColumnLayout {
    id: root

    required property ChooseCalendarsViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        visible: root.viewModel.isLoading
        running: visible
    }
    ScrollView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: Math.min(calendars.implicitHeight, 360)
        clip: true
        ColumnLayout {
            id: calendars
            width: root.width
            spacing: 0
            Repeater {
                model: root.viewModel.calendars
                delegate: CheckBox {
                    id: box
                    required property CalendarViewModel modelData
                    required property int index
                    Layout.fillWidth: true
                    // Tab goes from calendar to calendar; the first has the focus.
                    focusPolicy: Qt.StrongFocus
                    focus: box.index === 0
                    text: box.modelData.title
                    checked: box.modelData.isSelected
                    onToggled: box.modelData.isSelected = box.checked
                    font.pixelSize: Theme.fontSize
                }
            }
        }
    }
    Label {
        Layout.fillWidth: true
        text: Tr.text("ChooseCalendarHint")
        wrapMode: Text.Wrap
        color: Theme.secondaryTextColor
        font.pixelSize: Theme.fontSize
    }
}
