import QtQuick
import QtQuick.Layouts
import Vellora.UI

// The controls whose popups open: the date and time pickers and an icon button's menu.
Rectangle {
    id: page
    color: Theme.pageBg

    required property Command demoCommand
    required property Command blockedCommand
    QtObject {
        id: runEntry
        property string header: Tr.text("Edit")
        property var items: null
        property bool hasItems: false
        property Command command: page.demoCommand
        property var commandParameter
        property bool isEnabled: true
    }
    QtObject {
        id: disabledEntry
        property string header: Tr.text("Delete")
        property var items: null
        property bool hasItems: false
        property Command command: null
        property var commandParameter
        property bool isEnabled: false
    }
    QtObject {
        id: subEntry
        property string header: Tr.text("Courses")
        property var items: [runEntry]
        property bool hasItems: true
        property Command command: null
        property var commandParameter
        property bool isEnabled: true
    }

    RowLayout {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: Theme.pagePadding
        spacing: 100

        DatePicker {
            id: datePicker
            Layout.alignment: Qt.AlignTop
            selectedDate: new Date(2024, 2, 5)
        }
        TimePicker {
            id: timePicker
            Layout.alignment: Qt.AlignTop
            minutes: 7 * 60 + 55
        }
        IconButton {
            id: menuButton
            Layout.alignment: Qt.AlignTop
            glyph: Glyphs.moreIcon
            text: Tr.text("Edit")
            menuItems: [runEntry, disabledEntry, subEntry]
        }
    }

    // Popups open only once the page is in its window.
    Timer {
        running: true
        interval: 0
        onTriggered: {
            datePicker.clicked()
            timePicker.clicked()
            menuButton.clicked()
        }
    }
}
