import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The page of one student: grades, remarks, lessons and contact info along the bottom, the
// course chooser when the navigation bar's context button asks for it.
Rectangle {
    id: page

    required property StudentPageViewModel viewModel
    readonly property StudentViewModel student: page.viewModel.student
    readonly property StudentInCourseViewModel studentInCourse: page.viewModel.studentInCourse

    color: Theme.pageBg

    // A tab's page is built when the tab is first shown and kept from then on: each step to another
    // student then rebinds only the pages the teacher has looked at, not all four.
    component TabPage: Loader {
        required property bool shown

        active: false
        onShownChanged: if (shown) active = true
        Component.onCompleted: if (shown) active = true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        EmptyControl {
            objectName: "NoStudentHint"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !page.viewModel.hasStudent
            header: Tr.text("EditStudentNoStudent")
        }

        StackLayout {
            id: tabPages
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: Theme.pagePadding
            visible: page.viewModel.hasStudent
            currentIndex: page.viewModel.selectedTab

            // The pages read the page's id (unqualified for qmllint of Qt 6.4, bound in 6.5).
            // qmllint disable unqualified
            TabPage {
                shown: tabPages.currentIndex === 0
                sourceComponent: StudentGradesView {
                    objectName: "GradesView"
                    grades: page.viewModel.grades
                    options: page.viewModel.options
                }
            }
            TabPage {
                shown: tabPages.currentIndex === 1
                sourceComponent: RemarksView {
                    objectName: "RemarksView"
                    viewModel: page.viewModel
                }
            }
            TabPage {
                shown: tabPages.currentIndex === 2
                sourceComponent: LessonsView {
                    objectName: "LessonsView"
                    student: page.studentInCourse
                }
            }
            TabPage {
                shown: tabPages.currentIndex === 3
                sourceComponent: ContactInfoView {
                    objectName: "ContactInfoView"
                    student: page.student
                }
            }
            // qmllint enable unqualified
        }

        BottomAppBar {
            id: tabs
            objectName: "StudentTabControl"
            Layout.fillWidth: true
            currentIndex: page.viewModel.selectedTab
            onCurrentIndexChanged: page.viewModel.selectedTab = currentIndex

            BottomAppBarTab {
                objectName: "GradesTab"
                text: Tr.text("Grades")
                glyph: Glyphs.certificateIcon
                visible: page.viewModel.hasCourse
            }
            BottomAppBarTab {
                objectName: "RemarksTab"
                text: Tr.text("Remarks")
                glyph: Glyphs.actionCenterIcon
            }
            BottomAppBarTab {
                objectName: "LessonsTab"
                text: Tr.text("Lessons")
                glyph: Glyphs.showResultsIcon
                visible: page.viewModel.hasCourse
            }
            BottomAppBarTab {
                objectName: "ContactInfoTab"
                text: Tr.text("ContactInfo")
                glyph: Glyphs.contactInfoIcon
            }
        }
    }

    Popup {
        objectName: "ChooseCoursePopup"
        x: page.width - width - Theme.pagePadding
        y: Theme.pagePadding
        padding: Theme.spacing
        visible: page.viewModel.isChoosingCourse
        onClosed: page.viewModel.isChoosingCourse = false

        ChooseCourseView {
            viewModel: page.viewModel
        }
    }
}
