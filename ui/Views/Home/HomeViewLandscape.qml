import QtQuick
import QtQuick.Layouts
import Vellora.UI

// The home page on a window wider than high: agenda and course tiles side by side on the first
// tab, the students on the second. Without courses the welcome covers the whole page.
Item {
    id: root
    objectName: "HomeViewLandscape"

    required property MainViewModel viewModel

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            Item {
                id: homeTab
                readonly property real column: (homeTab.width - 3 * Theme.pagePadding) / 2

                HomeAgenda {
                    objectName: "AgendaView"
                    x: Theme.pagePadding
                    y: Theme.pagePadding
                    width: homeTab.column
                    height: homeTab.height - 2 * Theme.pagePadding
                    viewModel: root.viewModel
                }
                HomeCoursesView {
                    x: 2 * Theme.pagePadding + homeTab.column
                    y: Theme.pagePadding
                    width: homeTab.column
                    height: homeTab.height - 2 * Theme.pagePadding
                    viewModel: root.viewModel
                }
            }
            // Made when its tab first shows: the students are read and their rows made only then.
            // The loaded view reads the layout's id, which qmllint of Qt 6.4 reports as unqualified
            // access (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
            // qmllint disable unqualified
            TabContent {
                shown: tabs.currentIndex === 1
                sourceComponent: Item {
                    HomeStudentsView {
                        anchors.fill: parent
                        anchors.margins: Theme.pagePadding
                        viewModel: root.viewModel
                    }
                }
            }
            // qmllint enable unqualified
        }

        BottomAppBar {
            id: tabs
            objectName: "HomeTabs"
            Layout.fillWidth: true

            BottomAppBarTab { text: Tr.text("Home"); glyph: Glyphs.homeIcon }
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
