import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the connect dialog: what connecting does and the calendar service to sign in to,
// each with its logo.
ColumnLayout {
    id: root

    required property ScheduleCloudCalendars viewModel

    implicitWidth: 440
    spacing: Theme.spacing

    Label {
        Layout.fillWidth: true
        text: Tr.text("ConnectToCalendarText")
        wrapMode: Text.Wrap
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }

    component ProviderRow: RowLayout {
        id: row
        required property int kind
        property real inset: 0
        spacing: Theme.spacing
        Image {
            Layout.leftMargin: row.inset
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Layout.alignment: Qt.AlignVCenter
            source: Converters.calendarProviderImage(row.kind)
            sourceSize.width: 32
            sourceSize.height: 32
            fillMode: Image.PreserveAspectFit
        }
        Label {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: Converters.cloudProviderDisplayName(row.kind)
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }

    ComboBox {
        id: providers
        objectName: "CalendarProviderBox"
        Layout.fillWidth: true
        implicitHeight: 48
        // Reached by the keyboard too: the dialog opens with it focused and the arrows choose.
        focusPolicy: Qt.StrongFocus
        focus: true
        model: root.viewModel.cloudProviders
        currentIndex: root.viewModel.selectedProviderIndex
        onActivated: index => root.viewModel.selectedProviderIndex = index
        Accessible.name: Tr.text("ConnectToCalendarHeader")
        contentItem: ProviderRow {
            inset: Theme.spacing
            kind: providers.currentIndex >= 0 ? root.viewModel.cloudProviders[providers.currentIndex] : -1
        }
        delegate: ItemDelegate {
            id: entry
            required property int modelData
            required property int index
            width: entry.ListView.view ? entry.ListView.view.width : implicitWidth
            highlighted: entry.ListView.isCurrentItem
            contentItem: ProviderRow {
                kind: entry.modelData
            }
        }
    }
}
