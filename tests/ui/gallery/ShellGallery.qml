import QtQuick
import Vellora.UI

// A framed page with the shell's overlays: a dialog, a message box stacked over it, and a toast.
Rectangle {
    id: root

    required property var dialogs
    required property ToastListModel toasts
    required property Command addCommand
    required property var courses

    color: Theme.pageBg

    Page {
        anchors.fill: parent
        anchors.margins: Theme.pagePadding
        title: Tr.text("Courses")
        addCommand: root.addCommand

        Column {
            width: parent.width
            spacing: Theme.spacing

            Repeater {
                model: root.courses

                Text {
                    required property string modelData
                    text: modelData
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
            }
        }
    }

    ToastLayer {
        anchors.fill: parent
        z: 3
        toasts: root.toasts
        dialogOpen: overlays.anyOpen
        dialogTop: overlays.windowTop
    }

    DialogLayer {
        id: overlays
        anchors.fill: parent
        z: 2
        dialogs: root.dialogs
    }
}
