import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The schedule's options: the region whose school and public holidays are entered as days without
// lessons. Each opening reads the regions anew and shows the stored choice; while a region's
// holidays are being entered the list waits. The regions are offered whatever country the system
// names: a teacher whose system names none, or another one, would otherwise meet an empty dialog.
ColumnLayout {
    id: root

    required property OptionsSettingsViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    Component.onCompleted: root.viewModel.reload()

    Label {
        Layout.fillWidth: true
        text: Tr.text("HolidaysDescription")
        wrapMode: Text.Wrap
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    ComboBox {
        objectName: "HolidayBox"
        focus: true
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacing
        enabled: !root.viewModel.isAddingHolidays
        model: root.viewModel.holidays
        textRole: "displayName"
        currentIndex: root.viewModel.selectedHolidayIndex
        onActivated: index => root.viewModel.selectedHolidayIndex = index
    }
    Label {
        Layout.fillWidth: true
        visible: root.viewModel.isAddingHolidays
        horizontalAlignment: Text.AlignHCenter
        text: Tr.text("AddingHolidays")
        elide: Text.ElideRight
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    ProgressBar {
        Layout.fillWidth: true
        visible: root.viewModel.isAddingHolidays
        indeterminate: true
    }
    Label {
        Layout.fillWidth: true
        visible: text.length > 0
        text: root.viewModel.errorMessage
        wrapMode: Text.Wrap
        color: Theme.validationErrorFg
        font.pixelSize: Theme.fontSize
    }
}
