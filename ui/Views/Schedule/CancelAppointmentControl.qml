import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the dialog that cancels one lesson or appointment: what is cancelled, the reason,
// and for a lesson with a plan whether the plans move on to the following lessons.
ColumnLayout {
    id: root

    required property AppointmentViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    Label {
        Layout.fillWidth: true
        Layout.bottomMargin: Theme.spacing
        text: root.viewModel.cancelAppointmentDescription
        wrapMode: Text.Wrap
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "CancelReasonField"
        Layout.fillWidth: true
        focus: true
        text: root.viewModel.overwriteCancelReason
        placeholderText: Tr.text("CancelReasonWatermark")
        font.pixelSize: Theme.fontSize
        onTextEdited: root.viewModel.overwriteCancelReason = text
    }
    CheckBox {
        objectName: "MoveLessonsBox"
        Layout.topMargin: Theme.spacing
        visible: root.viewModel.canMoveLessons
        text: Tr.text("MoveLessonsTitle")
        checked: root.viewModel.moveLessons
        onToggled: root.viewModel.moveLessons = checked
    }
    Label {
        Layout.fillWidth: true
        visible: root.viewModel.canMoveLessons && root.viewModel.moveLessons
        text: Tr.text("MoveLessonsDescription")
        wrapMode: Text.Wrap
        color: Theme.secondaryTextColor
        font.pixelSize: Theme.fontSize
    }
}
