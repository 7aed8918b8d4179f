import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The course page: its lessons, its students and its two grading tabs along the bottom. Without a
// course (one deleted meanwhile) the tabs show and stay empty.
Rectangle {
    id: page

    required property CoursePageViewModel viewModel
    // The tab shown, the lessons at first.
    property alias currentTab: tabs.currentIndex

    color: Theme.pageBg

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: Theme.pagePadding
            currentIndex: tabs.currentIndex

            CoursePlanningView {
                page: page.viewModel
            }
            // The tabs behind the first are made when first shown.
            // qmllint disable unqualified
            TabContent {
                id: studentsTab
                // Inside the tab its own property "page" hides the page's id.
                readonly property CoursePageViewModel coursePage: page.viewModel

                shown: tabs.currentIndex === 1
                sourceComponent: StudentsInCourseView {
                    objectName: "StudentsInCourseView"
                    page: studentsTab.coursePage
                    options: studentsTab.coursePage.optionsSettings
                }
            }
            TabContent {
                shown: tabs.currentIndex === 2
                sourceComponent: GradingTreeView {
                    objectName: "GradingTreeView"
                    viewModel: page.viewModel.editGradingTree
                }
            }
            TabContent {
                shown: tabs.currentIndex === 3
                sourceComponent: GradingKeysView {
                    objectName: "GradingKeysView"
                    viewModel: page.viewModel.course !== null ? page.viewModel.course.gradingKeys : null
                }
            }
            // qmllint enable unqualified
        }

        BottomAppBar {
            id: tabs
            objectName: "CourseTabs"
            Layout.fillWidth: true

            BottomAppBarTab {
                objectName: "LessonsTab"
                text: Tr.text("Lessons")
                glyph: Glyphs.calendarDayIcon
            }
            BottomAppBarTab {
                objectName: "StudentsTab"
                text: Tr.text("Students")
                glyph: Glyphs.peopleIcon
            }
            BottomAppBarTab {
                objectName: "GradingTreeTab"
                text: Tr.text("GradingTree")
                glyph: Glyphs.bookmarksIcon
            }
            BottomAppBarTab {
                objectName: "GradingKeysTab"
                text: Tr.text("GradingKeys")
                glyph: Glyphs.permissionsIcon
            }
        }
    }
}
