import QtQuick
import Vellora.UI

// The settings page on the tab given.
SettingsView {
    id: root

    required property int tab

    // After the page has shown its first tab.
    Timer {
        interval: 0
        running: true
        onTriggered: root.currentTab = root.tab
    }
}
