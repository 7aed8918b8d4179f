import QtQuick
import QtQuick.Controls
import Vellora.UI
import Vellora.App

// The program's only window: the splash while the program starts, then the main view.
ApplicationWindow {
    id: appWindow

    required property StartupSequence startup
    // The backups offered when the database cannot be used.
    required property StartupRescueViewModel rescue
    required property DialogService dialogService
    // The open dialogs as a plain list: the tools do not know the service's object list type.
    readonly property var dialogSource: appWindow.dialogService
    required property ToastListModel toasts
    required property FileDialogRequests fileDialogs
    required property SignInRequests signIn
    required property CameraRequests camera
    // The user's text and avatar sizes, applied by the main window before the main view is made.
    required property UiScaler scaler
    // The main view, made by the main window when the database is open, replaces the splash.
    property bool mainViewShown: false
    // While the start-up password is asked for, nothing of the user's data shows behind the prompt.
    property bool locked: false
    // Set by the main window once the window's first frame, its colour alone, is on the screen.
    property bool splashShown: false
    readonly property Item mainViewHost: mainViewArea

    // Its size and state are handed in by the main window, fitted to the screen.
    visible: true
    title: "Vellora"
    color: Theme.pageBg
    // A highlighted entry keeps the theme's dark text: the file dialogs' list draws its current
    // file on a pale blue, where the default white name could not be read.
    palette.highlightedText: Theme.textColor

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
        visible: appWindow.splashShown && (!appWindow.mainViewShown || appWindow.locked)
        startup: appWindow.startup
        rescue: appWindow.rescue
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

    // The file dialogs are made at the first request (see FileDialogs.qml) and kept.
    Loader {
        id: fileDialogsView
        objectName: "FileDialogsLoader"
    }

    function madeFileDialogs() {
        if (!fileDialogsView.item) {
            fileDialogsView.setSource("FileDialogs.qml", { "fileDialogs": appWindow.fileDialogs })
        }
        return fileDialogsView.item
    }

    Connections {
        target: appWindow.fileDialogs
        function onOpenFileRequested() { appWindow.madeFileDialogs().showOpenFile() }
        function onSaveFileRequested() { appWindow.madeFileDialogs().showSaveFile() }
        function onFolderRequested() { appWindow.madeFileDialogs().showFolder() }
    }

    // The sign-in's web view and the camera view are made only while they are asked for: the web
    // engine and the camera start with them.
    Loader {
        id: signInView
        objectName: "SignInLoader"
        anchors.fill: parent
        z: 4
    }

    Connections {
        target: appWindow.signIn
        function onActiveChanged() {
            if (appWindow.signIn.active) {
                signInView.setSource("SignInView.qml", { "signIn": appWindow.signIn })
                signInView.forceActiveFocus()
            } else {
                signInView.source = ""
            }
        }
    }

    Loader {
        id: cameraView
        objectName: "CameraLoader"
        anchors.fill: parent
        z: 4
    }

    Connections {
        target: appWindow.camera
        function onActiveChanged() {
            if (appWindow.camera.active) {
                cameraView.setSource("CameraView.qml", { "camera": appWindow.camera })
                cameraView.forceActiveFocus()
            } else {
                cameraView.source = ""
            }
        }
    }
}
