import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The card of the notices the program gives at start.
CardControl {
    id: root

    required property NotificationsSettingsViewModel viewModel

    header: Tr.text("Notifications")

    component NotificationBox: WrappingCheckBox {
        Layout.fillWidth: true
    }

    ColumnLayout {
        width: parent.width
        spacing: Theme.spacing

        Text {
            Layout.fillWidth: true
            text: Tr.text("NotificationsDescription")
            wrapMode: Text.Wrap
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        NotificationBox {
            objectName: "ShowBirthdayNotifications"
            text: Tr.text("ShowBirthdayNotfifications")
            checked: root.viewModel.showBirthdayNotifications
            onToggled: root.viewModel.showBirthdayNotifications = checked
        }
        NotificationBox {
            objectName: "CheckForNewerOnlineBackup"
            text: Tr.text("CheckForNewerOnlineBackup")
            checked: root.viewModel.checkForNewerOnlineBackup
            onToggled: root.viewModel.checkForNewerOnlineBackup = checked
        }
        NotificationBox {
            objectName: "CheckForUnexcusedAbsence"
            text: Tr.text("CheckForUnexcusedAbsence")
            checked: root.viewModel.checkForUnexcusedAbsence
            onToggled: root.viewModel.checkForUnexcusedAbsence = checked
        }
        NotificationBox {
            objectName: "CheckForUnexcusedLateness"
            text: Tr.text("CheckForUnexcusedLateness")
            checked: root.viewModel.checkForUnexcusedLateness
            onToggled: root.viewModel.checkForUnexcusedLateness = checked
        }
        NotificationBox {
            objectName: "CheckForNoHomework"
            text: Tr.text("CheckForNoHomework")
            checked: root.viewModel.checkForNoHomework
            onToggled: root.viewModel.checkForNoHomework = checked
        }
        NotificationBox {
            objectName: "CheckForNoMaterial"
            text: Tr.text("CheckForNoMaterial")
            checked: root.viewModel.checkForNoMaterial
            onToggled: root.viewModel.checkForNoMaterial = checked
        }
    }
}
