import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI
import Vellora.App

// The shell of the running program: the navigation pane (pinned beside the pages on a wide window,
// floating over them otherwise), the navigation bar, the page stack, and the toast and dialog layers.
Item {
    id: mainView

    anchors.fill: parent

    required property MainViewModel viewModel
    // The pane and the pages take no input while a dialog is open.
    required property DialogService dialogService
    readonly property bool dialogsOpen: mainView.dialogService.anyOpen
    // The page stack, where navigation puts the pages.
    readonly property Item navigationHost: host

    // A tall window has no room for a pinned pane: it floats, and the stored pin is cleared.
    readonly property bool portrait: mainView.width < mainView.height
    readonly property bool pinned: mainView.viewModel.isNavigationPanePinned && !mainView.portrait

    function applyShape() {
        if (mainView.width <= 0) {
            return
        }
        if (mainView.portrait && mainView.viewModel.isNavigationPanePinned) {
            mainView.viewModel.isNavigationPanePinned = false
        }
        mainView.viewModel.isPaneOpen = mainView.pinned
    }

    onPortraitChanged: mainView.applyShape()
    onPinnedChanged: mainView.applyShape()
    Component.onCompleted: mainView.applyShape()

    // Where the keys were before the floating pane opened: closed, the pane gives them back there.
    // The pane button is disabled while the pane is open and lost the keys on the way; it takes
    // the keys by Tab only, so it shows them again as Tab does.
    KeysKept {
        id: keysBeforePane
    }

    Connections {
        target: mainView.Window.window
        function onActiveFocusItemChanged() {
            if (!mainView.viewModel.isPaneOpen)
                keysBeforePane.keep(mainView.Window.activeFocusItem)
        }
    }

    // A control whose command still runs takes no keys: they wait on the page, not on the hidden
    // pane, and go back to the control once it takes input again, as after a dialog.
    function closeFloatingPane() {
        mainView.viewModel.isPaneOpen = false
        if (!keysBeforePane.giveBackWhenAble() && keysBeforePane.item !== null)
            mainView.forceActiveFocus()
    }

    Connections {
        target: mainView.viewModel
        function onIsPaneOpenChanged() {
            if (mainView.viewModel.isPaneOpen)
                keysBeforePane.stopWaiting()
        }
    }

    ColumnLayout {
        objectName: "NavigationGrid"
        anchors.fill: parent
        anchors.leftMargin: mainView.pinned ? pane.width : 0
        spacing: 0
        enabled: !mainView.dialogsOpen

        NavigationBar {
            id: navigationBar
            objectName: "NavigationBar"
            Layout.fillWidth: true
            viewModel: mainView.viewModel
        }

        NavigationHost {
            id: host
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }

    Rectangle {
        objectName: "DismissPanel"
        anchors.fill: parent
        visible: !mainView.pinned && mainView.viewModel.isPaneOpen
        color: Theme.surfaceBg
        opacity: 0.5

        MouseArea {
            anchors.fill: parent
            onClicked: mainView.closeFloatingPane()
        }
    }

    Rectangle {
        id: pane
        objectName: "PaneGrid"
        width: 220
        height: parent.height
        visible: mainView.viewModel.isPaneOpen
        enabled: !mainView.dialogsOpen
        color: Theme.shellBg
        // The floating pane takes the keys as it opens, and Escape closes it as it does a menu.
        // Opened by keys, it starts on its first entry with the focus ring, as a menu does: the
        // pane itself held them and showed no ring, so a keyboard user saw the keys nowhere.
        onVisibleChanged: {
            if (!pane.visible || mainView.pinned)
                return
            if (KeyboardUse.lastPressByKeys())
                pane.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            else
                pane.forceActiveFocus()
        }
        Keys.onEscapePressed: event => {
            if (mainView.pinned)
                event.accepted = false
            else
                mainView.closeFloatingPane()
        }
        // The pane itself takes no Tab, so Qt would start the tab order from the window's top:
        // from the pane, Tab goes to its first entry and Shift+Tab to its last.
        Keys.onTabPressed: pane.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        Keys.onBacktabPressed: paneEnd.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

        // Tab stays among the floating pane's entries, as in a menu: from its last entry it goes to
        // its first, and Shift+Tab from its first to its last; the keys had left the open pane for
        // the page beneath it. The entries move the keys along Tab themselves, so each asks the pane
        // first; true when the pane moved them. A pinned pane is part of the window: Tab goes on.
        function keepTab(from, forward) {
            if (mainView.pinned)
                return false
            const next = from.nextItemInFocusChain(forward)
            if (next !== null && pane.holds(next))
                return false
            const wrapped = forward ? pane.nextItemInFocusChain(true) : paneEnd.nextItemInFocusChain(false)
            wrapped.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
            return true
        }

        function holds(item) {
            for (let around = item; around; around = around.parent) {
                if (around === pane)
                    return true
            }
            return false
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.topMargin: Theme.smallSpacing
            spacing: Theme.smallSpacing

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: Theme.smallSpacing

                Image {
                    objectName: "PaneLogo"
                    Layout.leftMargin: 4
                    Layout.preferredWidth: 30
                    Layout.preferredHeight: 30
                    source: "Assets/icon-64.png"
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }

                Text {
                    Layout.fillWidth: true
                    Layout.leftMargin: Theme.spacing
                    text: mainView.viewModel.applicationTitle
                    color: Theme.onDarkFg
                    font.pixelSize: Theme.tabItemFontSize + 6
                    font.bold: true
                    elide: Text.ElideRight
                }

                ToolButton {
                    id: pinButton
                    objectName: "PinButton"
                    visible: !mainView.portrait
                    checkable: true
                    checked: mainView.viewModel.isNavigationPanePinned
                    // The pin is a glyph only: a screen reader needs its name beside its checked state.
                    Accessible.name: Tr.text("PinNavigation")
                    // Checkable, it offers a screen reader its toggle action first, which Qt leaves undone.
                    Accessible.onToggleAction: ButtonKeys.press(pinButton)
                    contentItem: GlyphText {
                        glyph: Glyphs.pinIcon
                        color: Theme.onDarkFg
                    }
                    onToggled: mainView.viewModel.isNavigationPanePinned = checked
                    Keys.onTabPressed: event => event.accepted = pane.keepTab(pinButton, true)
                    Keys.onBacktabPressed: event => event.accepted = pane.keepTab(pinButton, false)
                }
            }

            Repeater {
                model: [
                    { key: "Home", glyph: Glyphs.homeIcon, command: mainView.viewModel.showHomeCommand },
                    { key: "Schedule", glyph: Glyphs.calendarIcon, command: mainView.viewModel.showScheduleCommand },
                    { key: "ChecklistsSettings", glyph: Glyphs.checkListIcon, command: mainView.viewModel.showChecklistsCommand },
                    { key: "Courses", glyph: Glyphs.openFolderIcon, command: mainView.viewModel.showNewCoursesCommand },
                    { key: "Students", glyph: Glyphs.peopleIcon, command: mainView.viewModel.showStudentsCommand }
                ]
                delegate: PaneButton {
                    required property var modelData
                    objectName: "PaneButton"
                    Layout.fillWidth: true
                    text: Tr.text(modelData.key)
                    glyph: modelData.glyph
                    command: modelData.command
                }
            }

            Item { Layout.fillHeight: true }

            ColumnLayout {
                objectName: "SyncStackPanel"
                Layout.fillWidth: true
                // Only as high as its lines: the space above it stays the spacer's.
                Layout.fillHeight: false
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                spacing: Theme.smallSpacing

                ProgressBar {
                    Layout.fillWidth: true
                    indeterminate: true
                    visible: mainView.viewModel.isSyncInProgress
                }
                Text {
                    Layout.fillWidth: true
                    text: mainView.viewModel.syncStatusText
                    color: mainView.viewModel.syncStatusTextColor
                    wrapMode: Text.Wrap
                    visible: text.length > 0
                }
                Text {
                    Layout.fillWidth: true
                    text: mainView.viewModel.lastSyncText
                    color: Theme.lightGrey
                    wrapMode: Text.Wrap
                    visible: text.length > 0
                }
                PaneButton {
                    objectName: "SyncNowButton"
                    Layout.fillWidth: true
                    visible: mainView.viewModel.isAutoSyncActive
                    text: Tr.text("AutoSyncNow")
                    command: mainView.viewModel.startAutoSyncCommand
                }
            }

            // Upload, download, save and restore without opening the settings.
            PaneButton {
                objectName: "SyncButton"
                Layout.fillWidth: true
                visible: mainView.viewModel.shellSyncSettings !== null
                text: Tr.text("Sync")
                glyph: Glyphs.syncIcon
                menuItems: mainView.viewModel.shellSyncSettings !== null ? mainView.viewModel.shellSyncSettings.menuItems : null
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: Theme.darkSurfaceSeparator
            }

            Repeater {
                model: [
                    { key: "UpdateHistory", glyph: Glyphs.giftBoxOpenIcon, command: mainView.viewModel.showUpdateHistoryCommand },
                    { key: "Feedback", glyph: Glyphs.feedbackIcon, command: mainView.viewModel.showFeedbackCommand },
                    { key: "Preferences", glyph: Glyphs.settingsIcon, command: mainView.viewModel.showPreferencesCommand }
                ]
                delegate: PaneButton {
                    required property var modelData
                    objectName: "PaneButton"
                    Layout.fillWidth: true
                    text: Tr.text(modelData.key)
                    glyph: modelData.glyph
                    command: modelData.command
                }
            }

            Item {
                id: paneEnd
                Layout.preferredHeight: 10
            }
        }
    }
}
