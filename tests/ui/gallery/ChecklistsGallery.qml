import QtQuick
import Vellora.UI

// The checklists page with the shell's dialog layer over it; with openCards every card is opened
// once the list has made them.
Rectangle {
    id: root

    required property ChecklistsSettingsViewModel viewModel
    required property bool openCards
    required property var dialogs

    function openAll(item) {
        if (item.objectName === "ChecklistCard")
            item.expanded = true
        for (let i = 0; i < item.children.length; ++i)
            root.openAll(item.children[i])
    }

    color: Theme.pageBg

    ChecklistsView {
        id: page
        anchors.fill: parent
        viewModel: root.viewModel
    }

    Timer {
        interval: 50
        running: root.openCards
        onTriggered: root.openAll(page)
    }

    DialogLayer {
        anchors.fill: parent
        z: 2
        dialogs: root.dialogs
    }
}
