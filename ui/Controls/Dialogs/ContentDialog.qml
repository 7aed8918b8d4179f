import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// One in-window dialog: a bold title, an optional description (scrolling in a low window), the content
// and up to three buttons at the right. Enter presses the primary button, Escape cancels. While a
// button's command runs, the buttons wait; a failed command's message shows above them.
FocusScope {
    id: control

    required property ContentDialogModel dialog

    implicitWidth: Math.max(360, Math.min(640, layout.implicitWidth + 20))
    implicitHeight: layout.implicitHeight + 20
    enabled: control.dialog.enabled
    focus: control.dialog.enabled
    // A screen reader finds the dialog by its role and reads its title on opening; without them its
    // title, content and buttons lay loose on the page under it.
    Accessible.role: Accessible.Dialog
    Accessible.name: control.dialog.title
    // The question or message under the title, which the reader hears with it: without it a reader
    // heard "Seating plan incomplete" and then Yes and No, never what was asked.
    Accessible.description: control.dialog.description

    // The dialog opens with the keys on its content's first field, shown as Tab shows them: a check
    // box, a drop-down box or a date field wears its focus ring only when a key brought the keys,
    // where a text field shows its cursor either way, so a dialog that began with one of those
    // showed no sign of where the keys were.
    function takeFirstKeys() {
        control.forceActiveFocus(Qt.TabFocusReason)
        // A template's content is made after the dialog: it takes the keys once it is there.
        if (control.dialog.hasContent && templateContent.status !== Loader.Ready) {
            control.keysOnLoad = true
            return
        }
        // The content's first field took the keys as it was made, for no reason of its own. Every
        // control and text field has that reason; a plain item that took the keys has none.
        const item = control.Window.activeFocusItem
        if (item !== null && control.holds(item) && "focusReason" in item)
            item["focusReason"] = Qt.TabFocusReason
    }
    property bool keysOnLoad: false
    Component.onCompleted: control.takeFirstKeys()

    // The dialog below the top one takes the keys again once it is on top.
    onEnabledChanged: {
        if (control.enabled)
            control.forceActiveFocus()
    }

    Keys.onReturnPressed: control.acceptOnEnter()
    Keys.onEnterPressed: control.acceptOnEnter()

    // Also called by a field that takes Enter for itself when it has no use for it (a closed
    // drop-down list).
    function acceptOnEnter() {
        control.dialog.accept()
    }
    Keys.onEscapePressed: control.dialog.cancel()

    // Tab and Shift+Tab go round the dialog's own controls: the focus chain runs through the whole
    // window, so Tab on the last control (Shift+Tab on the first) went on to the page under the
    // dialog. The keys come round to the dialog's other end instead; a click elsewhere (a toast's
    // close button) gives them back to the control that had them.
    property Item keysInside: null

    Window.onActiveFocusItemChanged: control.keepKeysInside()

    function keepKeysInside() {
        const item = control.Window.activeFocusItem
        if (!control.enabled || item === null)
            return
        if (control.holds(item)) {
            control.keysInside = item
            return
        }
        const before = control.keysInside
        if (before === null || !control.holds(before) || control.inPopup(item))
            return
        // Once the window has finished moving the keys: a move made while it does is undone.
        Qt.callLater(control.bringKeysBack, item, before)
    }

    function bringKeysBack(item, before) {
        if (control.Window.activeFocusItem !== item || !control.enabled)
            return
        const forward = before.nextItemInFocusChain(true) === item
        if (!forward && before.nextItemInFocusChain(false) !== item) {
            before.forceActiveFocus(Qt.OtherFocusReason)
            return
        }
        let next = item
        for (let step = 0; next !== null && step < 5000; ++step) {
            next = next.nextItemInFocusChain(forward)
            if (next !== null && control.holds(next)) {
                next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                return
            }
        }
    }

    function holds(item) {
        for (let around = item.parent; around; around = around.parent) {
            if (around === control)
                return true
        }
        return false
    }

    // Drop-down lists and pickers of the dialog open in the window's overlay.
    function inPopup(item) {
        for (let around = item; around; around = around.parent) {
            if (around === control.Overlay.overlay)
                return true
        }
        return false
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.dialogBg
        radius: Theme.cardRadius
    }

    ColumnLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.spacing

        Text {
            Layout.fillWidth: true
            text: control.dialog.title
            visible: text.length > 0
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSize
            font.bold: true
            color: Theme.textColor
        }

        // The description shows whole while the window has room for it (a fixed 200 cut a long
        // help text's last lines on a window with room to spare); in a window too low it scrolls.
        ScrollView {
            objectName: "DialogDescription"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: description.implicitHeight
            Layout.maximumHeight: description.implicitHeight
            Layout.minimumHeight: Math.min(200, description.implicitHeight)
            visible: control.dialog.description.length > 0
            // As wide as the text on one line would like, up to the dialog's widest, and it scrolls
            // up and down only: without a content width of its own it took the text's width on one
            // line, and a long question (German, a window of 1024 pixels) showed a sideways scroll
            // bar across its last line.
            Layout.preferredWidth: description.implicitWidth
            contentWidth: availableWidth
            contentHeight: description.implicitHeight
            clip: true

            Text {
                id: description
                width: layout.width
                text: control.dialog.description
                Accessible.role: Accessible.StaticText
                Accessible.name: description.text
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSize
                color: Theme.textColor
            }
        }

        // The content scrolls when the dialog is taller than the window, so the title, the error
        // line and the buttons always stay in view.
        ScrollView {
            id: body
            objectName: "DialogBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: bodyColumn.implicitWidth
            Layout.preferredHeight: bodyColumn.implicitHeight
            Layout.minimumHeight: Math.min(bodyColumn.implicitHeight, Theme.buttonHeight * 2)
            // Read from the contents' own states: their `visible` also says whether this is.
            visible: templateContent.status === Loader.Ready || control.dialog.builtInContent.length > 0
            contentWidth: availableWidth
            contentHeight: bodyColumn.implicitHeight
            clip: true
            // A scroll view is a focus scope: it hands the dialog's focus on to the content.
            focus: true

            ColumnLayout {
                id: bodyColumn
                width: body.availableWidth
                spacing: Theme.spacing

                Loader {
                    id: templateContent
                    objectName: "DialogContent"
                    Layout.fillWidth: true
                    // The content's first field takes the keys when the dialog opens.
                    focus: control.dialog.hasContent
                    visible: status === Loader.Ready
                    onLoaded: {
                        if (control.keysOnLoad) {
                            control.keysOnLoad = false
                            control.takeFirstKeys()
                        }
                    }
                    Component.onCompleted: {
                        if (control.dialog.hasContent)
                            setSource(control.dialog.contentSource, { "viewModel": control.dialog.dataContext })
                    }
                }

                Loader {
                    objectName: "DialogBuiltInContent"
                    Layout.fillWidth: true
                    // A built-in text field takes the keys as a template's first field does.
                    focus: control.dialog.builtInContent.length > 0
                    visible: control.dialog.builtInContent.length > 0
                    sourceComponent: {
                        switch (control.dialog.builtInContent) {
                        case "text": return textContent
                        case "selection": return selectionContent
                        case "dayOfWeek": return dayContent
                        case "date": return dateContent
                        case "time": return timeContent
                        case "progress": return progressContent
                        default: return null
                        }
                    }
                }

            }
        }

        Text {
            Layout.fillWidth: true
            visible: control.dialog.errorMessage.length > 0
            text: control.dialog.errorMessage
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSize
            color: Theme.validationErrorFg
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Theme.spacing

            BusyIndicator {
                Layout.preferredWidth: Theme.buttonHeight
                Layout.preferredHeight: Theme.buttonHeight
                visible: control.dialog.busy
                running: visible
            }
            Button {
                objectName: "PrimaryButton"
                text: control.dialog.primaryText
                visible: text.length > 0
                enabled: control.dialog.primaryEnabled
                highlighted: true
                onClicked: control.dialog.press(1)
            }
            Button {
                objectName: "SecondaryButton"
                text: control.dialog.secondaryText
                visible: text.length > 0
                enabled: control.dialog.secondaryEnabled
                onClicked: control.dialog.press(2)
            }
            Button {
                objectName: "TertiaryButton"
                text: control.dialog.tertiaryText
                visible: text.length > 0
                enabled: control.dialog.tertiaryEnabled
                onClicked: control.dialog.press(3)
            }
        }
    }

    // The contents below read the dialog's id, which qmllint of Qt 6.4 reports as unqualified
    // access (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
    // qmllint disable unqualified
    Component {
        id: textContent

        ScrollView {
            implicitWidth: 320
            implicitHeight: control.dialog.multiLine ? 200 : Math.max(field.implicitHeight, Theme.buttonHeight)
            // A scroll view is a focus scope: it passes the loader's focus on to the field.
            focus: true

            TextArea {
                id: field
                text: control.dialog.text
                placeholderText: control.dialog.watermark
                // The dialog's one field: without a hint it is named by the dialog's title.
                Accessible.name: control.dialog.watermark.length > 0 ? control.dialog.watermark : control.dialog.title
                wrapMode: control.dialog.multiLine ? TextEdit.Wrap : TextEdit.NoWrap
                font.pixelSize: Theme.fontSize
                focus: true
                background: Rectangle {
                    color: Theme.cardBg
                    border.color: field.activeFocus ? Theme.accentColor : Theme.lightGrey
                    border.width: 1
                    radius: Theme.smallRadius
                }
                onTextChanged: control.dialog.text = text
                Keys.onReturnPressed: (event) => {
                    if (control.dialog.multiLine)
                        event.accepted = false
                    else
                        control.dialog.accept()
                }
            }
        }
    }

    Component {
        id: selectionContent

        ListView {
            // The view's unseen highlight jumps to the current row: animated at its default speed,
            // it kept the window drawing for seconds after the page showed.
            highlightMoveDuration: 0
            highlightResizeDuration: 0
            implicitHeight: Math.min(240, contentHeight)
            clip: true
            model: control.dialog.items
            currentIndex: control.dialog.selectedIndex

            delegate: ItemDelegate {
                required property int index
                required property string modelData
                width: ListView.view.width
                text: modelData
                highlighted: index === control.dialog.selectedIndex
                onClicked: control.dialog.selectedIndex = index
            }
        }
    }

    Component {
        id: dayContent

        ComboBox {
            implicitWidth: Math.max(300, implicitContentWidth + leftPadding + rightPadding)
            model: control.dialog.items
            currentIndex: control.dialog.selectedIndex
            onActivated: (index) => control.dialog.selectedIndex = index
        }
    }

    Component {
        id: dateContent

        DatePicker {
            id: datePicker
            objectName: "DialogDatePicker"
            implicitWidth: 320
            selectedDate: control.dialog.date
            onPicked: (date) => control.dialog.date = date
        }
    }

    Component {
        id: timeContent

        GridLayout {
            columns: 2
            columnSpacing: Theme.spacing
            rowSpacing: Theme.spacing

            Text {
                text: Tr.text("EventFrom")
                font.pixelSize: Theme.fontSize
                color: Theme.textColor
            }
            TimePicker {
                id: startPicker
                objectName: "DialogStartTimePicker"
                minutes: control.dialog.startMinutes
                onPicked: (value) => control.dialog.startMinutes = value
            }
            Text {
                text: Tr.text("EventUntil")
                font.pixelSize: Theme.fontSize
                color: Theme.textColor
            }
            TimePicker {
                id: endPicker
                objectName: "DialogEndTimePicker"
                minutes: control.dialog.endMinutes
                onPicked: (value) => control.dialog.endMinutes = value
            }
        }
    }

    Component {
        id: progressContent

        ProgressBar {
            indeterminate: true
        }
    }

    // qmllint enable unqualified
}
