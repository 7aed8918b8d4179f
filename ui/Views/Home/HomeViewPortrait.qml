import QtQuick
import QtQuick.Layouts
import Vellora.UI

// The home page on a window not wider than high: agenda, course tiles and students on three tabs.
// Without courses the welcome covers the whole page.
Item {
    id: root
    objectName: "HomeViewPortrait"

    required property MainViewModel viewModel

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: Theme.pagePadding
            currentIndex: tabs.currentIndex

            HomeAgenda {
                objectName: "AgendaView"
                viewModel: root.viewModel
            }
            // The tiles and the students are made when their tab first shows. The loaded views read
            // the layout's id, which qmllint of Qt 6.4 reports as unqualified access (Qt 6.5 states
            // it with "pragma ComponentBehavior: Bound").
            // qmllint disable unqualified
            TabContent {
                shown: tabs.currentIndex === 1
                sourceComponent: HomeCoursesView {
                    viewModel: root.viewModel
                }
            }
            TabContent {
                shown: tabs.currentIndex === 2
                sourceComponent: HomeStudentsView {
                    viewModel: root.viewModel
                }
            }
            // qmllint enable unqualified
        }

        BottomAppBar {
            id: tabs
            objectName: "HomeTabs"
            Layout.fillWidth: true

            BottomAppBarTab { text: Tr.text("Agenda"); glyph: Glyphs.calendarDayIcon }
            BottomAppBarTab { text: Tr.text("Courses"); glyph: Glyphs.dictionaryIcon }
            BottomAppBarTab { text: Tr.text("Students"); glyph: Glyphs.peopleIcon }
        }
    }

    NoCoursesHint {
        anchors.fill: parent
        viewModel: root.viewModel
    }

    // The page opened in its view kept from an earlier visit: on its first tab, as a new one opens.
    Connections {
        target: root.viewModel
        function onOpened() {
            tabs.currentIndex = 0
        }
    }
}
