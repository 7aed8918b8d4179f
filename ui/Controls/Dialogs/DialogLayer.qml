import QtQuick
import QtQuick.Templates as T
import Vellora.UI

// The dialogs over the main view: a dimming layer over everything and the dialog window in the
// middle. Open dialogs lie on top of each other, the newest drawn last; the lower ones wait
// disabled. Clicks never reach the page behind.
Item {
    id: dialogLayer

    // The open dialogs (ContentDialogModel objects), oldest first.
    property var dialogs: []
    readonly property bool anyOpen: dialogLayer.dialogs.length > 0
    // Where the toasts sit while a dialog is open.
    readonly property real windowTop: window.y

    visible: dialogLayer.anyOpen

    // The control that had the keys when the first dialog opened: closing the last one gives them
    // back to it once the page under the dialogs takes input again, unless it has gone or hides by
    // then. Without, the keys fell to the window, and a teacher who set one student's attendance by
    // keyboard tabbed from the top of the page again to reach the next student.
    KeysKept {
        id: keysBefore
    }

    Window.onActiveFocusItemChanged: {
        const item = dialogLayer.Window.activeFocusItem
        if (!dialogLayer.anyOpen && !dialogLayer.holds(item))
            keysBefore.keep(item)
    }
    // The page under the dialogs may take input again only after the last dialog has gone.
    onAnyOpenChanged: {
        if (dialogLayer.anyOpen)
            keysBefore.stopWaiting()
        else
            keysBefore.giveBackWhenAble()
    }

    function holds(item) {
        for (let around = item; around; around = around.parent) {
            if (around === dialogLayer)
                return true
        }
        return false
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scrimBg
        opacity: Theme.scrimOpacity

        // Takes the hover too: the button that opened the dialog lies under the pointer and would
        // keep its hover, and with it its tooltip over the dialog.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Item {
        id: window
        anchors.centerIn: parent
        width: Math.min(dialogLayer.width - 40, stack.widest)
        height: Math.min(dialogLayer.height - 40, stack.tallest)

        Item {
            id: stack
            anchors.fill: parent
            property real widest: 0
            property real tallest: 0

            // The delegate reads the stack's id (unqualified for qmllint of Qt 6.4, bound in 6.5).
            // qmllint disable unqualified
            Repeater {
                id: repeater
                model: dialogLayer.dialogs
                onItemAdded: stack.measure()
                onItemRemoved: stack.measure()

                ContentDialog {
                    required property ContentDialogModel modelData
                    dialog: modelData
                    anchors.fill: parent
                    visible: true
                    onImplicitWidthChanged: stack.measure()
                    onImplicitHeightChanged: stack.measure()
                    Component.onCompleted: forceActiveFocus()
                }
            }

            // qmllint enable unqualified

            function measure() {
                let width = 0
                let height = 0
                for (let i = 0; i < repeater.count; ++i) {
                    const item = repeater.itemAt(i)
                    if (item) {
                        width = Math.max(width, item.implicitWidth)
                        height = Math.max(height, item.implicitHeight)
                    }
                }
                widest = width
                tallest = height
            }
        }
    }
}
