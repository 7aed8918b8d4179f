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
    readonly property real windowTop: stack.highestTop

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

    // Each dialog stands at its own size in the middle: a message over a dialog took the size of
    // the tallest and widest open dialog, and the dialog below kept the message's size after it
    // closed until its own content changed.
    Item {
        id: stack
        anchors.fill: parent

        // The delegate reads the layer's id (unqualified for qmllint of Qt 6.4, bound in 6.5).
        // qmllint disable unqualified
        Repeater {
            id: repeater
            model: dialogLayer.dialogs

            // The dialog is named by its file: named by its type, it and every control its contents
            // may show (the date and time pickers, the drop-down and text boxes) compiled with the
            // window, before the start's first screen, which shows no dialog. The window compiles
            // the file once that screen is on the screen.
            Loader {
                required property ContentDialogModel modelData
                anchors.centerIn: parent
                width: Math.min(dialogLayer.width - 40, implicitWidth)
                height: Math.min(dialogLayer.height - 40, implicitHeight)
                focus: modelData.enabled
                Component.onCompleted: setSource("ContentDialog.qml", { "dialog": modelData })
            }
        }

        // qmllint enable unqualified

        // The highest top of the open dialogs: the toasts keep above every one of them.
        readonly property real highestTop: {
            let top = dialogLayer.height
            for (let i = 0; i < repeater.count; ++i) {
                const item = repeater.itemAt(i)
                if (item)
                    top = Math.min(top, item.y)
            }
            return top
        }
    }
}
