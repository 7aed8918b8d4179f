import QtQuick
import Vellora.UI

// The main view's three layers as the shell stacks them: pages, toasts, dialogs.
Rectangle {
    id: root

    property var dialogService: null
    property ToastListModel toasts: null

    color: Theme.pageBg

    NavigationHost {
        objectName: "NavigationHost"
        anchors.fill: parent
        enabled: !dialogs.anyOpen
    }

    ToastLayer {
        anchors.fill: parent
        z: 3
        toasts: root.toasts
        dialogOpen: dialogs.anyOpen
        dialogTop: dialogs.windowTop
    }

    DialogLayer {
        id: dialogs
        anchors.fill: parent
        z: 2
        dialogs: root.dialogService ? root.dialogService.dialogs : []
    }
}
