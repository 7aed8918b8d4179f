import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the cancel-days and accept-days dialogs: what happens, the first and last day,
// and in cancel mode the reason and whether the lesson plans move on to the following lessons.
ColumnLayout {
    id: root

    required property AcceptCancelDaysViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    Label {
        Layout.fillWidth: true
        text: root.viewModel.isCancelMode ? Tr.text("CancelDaysDescription") : Tr.text("AcceptDaysDescription")
        wrapMode: Text.Wrap
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    FieldLabel {
        text: Tr.text("EventFrom")
        field: firstDay
    }
    DatePicker {
        id: firstDay
        objectName: "FirstDayPicker"
        Layout.fillWidth: true
        selectedDate: root.viewModel.firstDay
        onPicked: date => root.viewModel.firstDay = date
    }
    FieldLabel {
        text: Tr.text("EventUntil")
        field: lastDay
    }
    DatePicker {
        id: lastDay
        objectName: "LastDayPicker"
        Layout.fillWidth: true
        selectedDate: root.viewModel.lastDay
        onPicked: date => root.viewModel.lastDay = date
    }
    Label {
        visible: root.viewModel.showCancelReason
        text: Tr.text("CancelReasonWatermark")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "CancelReasonField"
        Layout.fillWidth: true
        visible: root.viewModel.showCancelReason
        focus: root.viewModel.showCancelReason
        text: root.viewModel.cancelReason
        placeholderText: Tr.text("CancelReasonWatermark")
        font.pixelSize: Theme.fontSize
        onTextEdited: root.viewModel.cancelReason = text
    }
    CheckBox {
        objectName: "MoveLessonsBox"
        visible: root.viewModel.isCancelMode
        text: Tr.text("MoveLessonsTitle")
        checked: root.viewModel.moveLessons
        onToggled: root.viewModel.moveLessons = checked
    }
    Label {
        Layout.fillWidth: true
        visible: root.viewModel.isCancelMode && root.viewModel.moveLessons
        text: Tr.text("MoveLessonsDescription")
        wrapMode: Text.Wrap
        color: Theme.secondaryTextColor
        font.pixelSize: Theme.fontSize
    }
}
