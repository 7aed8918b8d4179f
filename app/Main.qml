import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Vellora.UI
import Vellora.App

// The program's only window: the splash while the program starts, then the main view.
ApplicationWindow {
    id: appWindow

    required property StartupSequence startup
    required property DialogService dialogService
    // The open dialogs as a plain list: the tools do not know the service's object list type.
    readonly property var dialogSource: appWindow.dialogService
    required property ToastListModel toasts
    required property FileDialogRequests fileDialogs
    // The user's text and avatar sizes, applied by the main window before the main view is made.
    required property UiScaler scaler
    // The main view, made by the main window when the database is open, replaces the splash.
    property bool mainViewShown: false
    // While the start-up password is asked for, nothing of the user's data shows behind the prompt.
    property bool locked: false
    readonly property Item mainViewHost: mainViewArea

    width: 1024
    height: 720
    visible: true
    title: "Vellora"
    color: Theme.pageBg

    Binding {
        target: Theme
        property: "uiScaling"
        value: appWindow.scaler.uiScaling
    }

    Binding {
        target: Theme
        property: "avatarControlSize"
        value: appWindow.scaler.avatarControlSize
    }

    SplashView {
        anchors.fill: parent
        visible: !appWindow.mainViewShown || appWindow.locked
        startup: appWindow.startup
    }

    Item {
        id: mainViewArea
        objectName: "MainViewHost"
        anchors.fill: parent
        visible: !appWindow.locked
    }

    // Dialogs and toasts lie over the splash too: a start-up step may need to ask or tell.
    ToastLayer {
        anchors.fill: parent
        z: 3
        toasts: appWindow.toasts
        dialogOpen: dialogs.anyOpen
        dialogTop: dialogs.windowTop
    }

    DialogLayer {
        id: dialogs
        anchors.fill: parent
        z: 2
        dialogs: appWindow.dialogSource.dialogs
    }

    FileDialog {
        id: openFile
        fileMode: FileDialog.OpenFile
        nameFilters: appWindow.fileDialogs.nameFilters
        onAccepted: appWindow.fileDialogs.finish(openFile.selectedFile)
        onRejected: appWindow.fileDialogs.finish("")
    }

    Connections {
        target: appWindow.fileDialogs
        function onOpenFileRequested() { openFile.open() }
    }
}
