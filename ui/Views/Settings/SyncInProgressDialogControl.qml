import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the dialog that covers the window while a sync file is written, restored,
// uploaded or downloaded: the step, a running bar and the transfer's progress. The dialog has no
// button; Escape asks the running transfer to stop, and the dialog goes when the work has ended.
ColumnLayout {
    id: root

    required property SyncSettingsViewModel viewModel

    implicitWidth: 360
    spacing: Theme.spacing
    focus: true

    Keys.onEscapePressed: root.viewModel.cancelSync()

    Text {
        objectName: "syncStep"
        Layout.fillWidth: true
        text: root.viewModel.syncStep
        wrapMode: Text.Wrap
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }

    ProgressBar {
        objectName: "syncRunning"
        Layout.fillWidth: true
        Layout.topMargin: 30
        Layout.bottomMargin: Theme.spacing
        indeterminate: root.viewModel.isSyncInProgress
    }

    Text {
        objectName: "syncProgress"
        Layout.fillWidth: true
        text: root.viewModel.progress
        wrapMode: Text.Wrap
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
}
