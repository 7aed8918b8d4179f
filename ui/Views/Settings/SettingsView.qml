import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The settings page: the options, backup and sync, the reusable remarks and the about page on tabs
// along the bottom, one arrangement for every window shape. The tab to show first is taken once,
// when the page is made.
Rectangle {
    id: page

    required property SettingsViewModel viewModel
    // The width of every card on the page.
    readonly property real cardWidth: page.viewModel.cardWidth(page.width, 20)
    property alias currentTab: tabs.currentIndex
    // Set once the tab to show first is chosen; no tab is made before.
    property bool tabChosen: false

    color: Theme.pageBg

    // The first tab is made in a step after the page's: the page with the cards of its options in
    // one step held the window for longer than a frame.
    Component.onCompleted: tabs.currentIndex = page.viewModel.initialTabIndex
    NextStep {
        onDue: page.tabChosen = true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: Theme.pagePadding
            currentIndex: tabs.currentIndex

            // Each tab is made when it first shows: the page made all five with their cards, combo
            // boxes and lists at once, while the teacher saw one of them. The tabs wait for the first
            // tab to be chosen, so that a page opened on another tab does not make the options too.
            // qmllint disable unqualified
            TabContent {
                shown: page.tabChosen && tabs.currentIndex === 0
                sourceComponent: OptionsView {
                    objectName: "OptionsView"
                    viewModel: page.viewModel
                    cardWidth: page.cardWidth
                }
            }
            TabContent {
                shown: page.tabChosen && tabs.currentIndex === 1
                sourceComponent: SyncView {
                    objectName: "SyncView"
                    viewModel: page.viewModel.syncSettings
                    cardWidth: page.cardWidth
                }
            }
            TabContent {
                shown: page.tabChosen && tabs.currentIndex === 2
                sourceComponent: ReusableRemarksView {
                    objectName: "ReusableRemarksView"
                    viewModel: page.viewModel.reusableRemarks
                    cardWidth: page.cardWidth
                }
            }
            TabContent {
                shown: page.tabChosen && tabs.currentIndex === 3
                sourceComponent: AboutView {
                    objectName: "AboutView"
                    viewModel: page.viewModel.aboutSettings
                }
            }
            TabContent {
                shown: page.tabChosen && tabs.currentIndex === 4
                sourceComponent: DebugView {
                    objectName: "DebugView"
                    viewModel: page.viewModel.debugSettings
                    cardWidth: page.cardWidth
                }
            }
            // qmllint enable unqualified
        }

        BottomAppBar {
            id: tabs
            objectName: "SettingsTabControl"
            Layout.fillWidth: true

            BottomAppBarTab {
                objectName: "OptionsTab"
                text: Tr.text("OptionsSettings")
                glyph: Glyphs.settingsIcon
            }
            BottomAppBarTab {
                objectName: "SyncTab"
                text: Tr.text("SyncButton")
                glyph: Glyphs.syncIcon
            }
            BottomAppBarTab {
                objectName: "RemarksTab"
                text: Tr.text("Remarks")
                glyph: Glyphs.actionCenterIcon
            }
            BottomAppBarTab {
                objectName: "AboutTab"
                text: Tr.text("AboutSettings")
                glyph: Glyphs.statusCircleQuestionMarkIcon
            }
            // The developers' tab, only while the view model shows it.
            Repeater {
                model: page.viewModel.showDebugSettings ? 1 : 0

                BottomAppBarTab {
                    objectName: "DebugTab"
                    text: "Debug"
                    glyph: Glyphs.statusCircleQuestionMarkIcon
                }
            }
        }
    }
}
