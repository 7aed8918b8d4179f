import QtQuick
import QtQuick.Controls
import Vellora.UI

// The student page with one of its parts shown: a tab of the student pane, or the sorting pop-up.
Item {
    id: root

    required property StudentsMasterDetailPage viewModel
    property int tab: 0
    property bool sorting: false

    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = root.find(item.children[i], name)
            if (found !== null)
                return found
        }
        return null
    }

    NewStudentsPage {
        id: page
        anchors.fill: parent
        viewModel: root.viewModel
    }

    // The page's list and pane are loaded once the window has its size: tried until they are there.
    Timer {
        interval: 20
        repeat: true
        running: true
        onTriggered: {
            const tabs = root.find(page, "StudentDetailTabs")
            const button = root.find(page, "MasterDetailSort")
            if (tabs === null || button === null || !button.visible)
                return
            tabs.currentIndex = root.tab
            if (root.sorting)
                button.clicked()
            running = false
        }
    }
}
