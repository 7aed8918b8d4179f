import QtQuick
import QtQuick.Controls
import Vellora.UI

// The toasts of the window, newest at the bottom, in the bottom right corner above the height of a
// page's bottom tab bar, so they never cover its tabs. While a dialog is open they move to the top
// right corner and keep to the space above the dialog's window, so they never cover its buttons;
// the layer lies over the dialogs' dimming.
Item {
    id: toastLayer

    required property ToastListModel toasts
    property bool dialogOpen: false
    // The top of the open dialog's window.
    property real dialogTop: height

    Item {
        id: area
        width: stack.width
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: toastLayer.dialogOpen ? Theme.spacing
                                 : toastLayer.height - height - Theme.bottomAppBarHeight - Theme.spacing
        height: toastLayer.dialogOpen
                ? Math.max(0, Math.min(stack.implicitHeight, toastLayer.dialogTop - 2 * Theme.spacing))
                : stack.implicitHeight
        clip: true

        Column {
            id: stack
            width: Math.min(360, toastLayer.width - 2 * Theme.spacing)
            spacing: Theme.spacing

            // The delegate reads the layer's ids (unqualified for qmllint of Qt 6.4, bound in 6.5).
            // qmllint disable unqualified
            Repeater {
                model: toastLayer.toasts

                Rectangle {
                    id: toast
                    objectName: "Toast"

                    required property int index
                    required property string title
                    required property string message

                    width: stack.width
                    height: content.implicitHeight + 2 * Theme.spacing
                    radius: Theme.cardRadius
                    color: Theme.cardBg
                    border.color: Theme.lightGrey
                    border.width: 1
                    Accessible.role: Accessible.Button
                    Accessible.name: toast.title.length > 0 ? toast.title + ", " + toast.message : toast.message
                    Accessible.onPressAction: toastLayer.toasts.activate(toast.index)

                    Column {
                        id: content
                        x: Theme.spacing
                        y: Theme.spacing
                        width: parent.width - 2 * Theme.spacing - closeButton.width
                        spacing: Theme.narrowSpacing

                        Text {
                            width: parent.width
                            visible: toast.title.length > 0
                            text: toast.title
                            font.pixelSize: Theme.fontSize
                            font.bold: true
                            color: Theme.textColor
                            elide: Text.ElideRight
                        }
                        // A toast of a title alone has no empty line under it.
                        Text {
                            width: parent.width
                            visible: toast.message.length > 0
                            text: toast.message
                            font.pixelSize: Theme.fontSize
                            color: Theme.textColor
                            wrapMode: Text.Wrap
                            maximumLineCount: 4
                            elide: Text.ElideRight
                        }
                    }

                    TapHandler {
                        onTapped: toastLayer.toasts.activate(toast.index)
                    }

                    ToolButton {
                        id: closeButton
                        anchors.right: parent.right
                        anchors.top: parent.top
                        text: "\u00d7"
                        Accessible.name: Tr.text("Close")
                        onClicked: toastLayer.toasts.close(toast.index)
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
