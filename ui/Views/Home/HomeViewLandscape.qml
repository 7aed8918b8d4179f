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
            Item {
                HomeStudentsView {
                    anchors.fill: parent
                    anchors.margins: Theme.pagePadding
                    viewModel: root.viewModel
                }
            }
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
}
