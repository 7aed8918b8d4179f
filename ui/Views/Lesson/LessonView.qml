import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The lesson page: a banner while the lesson is cancelled, and the lesson's tabs along the
// bottom. A tab shows, disabled, until the page has its content.
Rectangle {
    id: page

    required property CourseAppointmentViewModel viewModel
    // The tab shown; the attendance at first.
    property alias currentTab: tabs.currentIndex
    readonly property AppointmentViewModel lesson: page.viewModel.appointment

    color: Theme.pageBg

    // Typed topic and description belong to the lesson being left.
    Connections {
        target: page.viewModel
        function onBeforeSelectedItemChange() {
            if (planning.item !== null)
                (planning.item as LessonPlanningView).saveLessonPlanChanges()
        }
    }

    Component.onCompleted: {
        // Opened for grading: that tab first, once the page has it.
        const first = page.viewModel.initialFacetteIndex
        if (first > 0 && tabs.itemAt(first) !== null && tabs.itemAt(first).enabled)
            tabs.currentIndex = first
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "CanceledBanner"
            Layout.fillWidth: true
            Layout.preferredHeight: 20
            color: Theme.surfaceBg
            visible: page.lesson !== null && page.lesson.isCanceled

            Text {
                anchors.fill: parent
                anchors.leftMargin: Theme.pagePadding
                anchors.rightMargin: Theme.pagePadding
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: Theme.attentionFg
                font.pixelSize: Theme.fontSize
                text: page.lesson !== null ? Tr.text("AppointmentCanceled") + ": " + page.lesson.cancelReason : ""
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: Theme.pagePadding
            currentIndex: tabs.currentIndex

            AttendancesView {
                objectName: "AttendancesView"
                viewModel: page.viewModel.attendances
            }
            // The tabs behind the first are made when first shown.
            // qmllint disable unqualified
            TabContent {
                shown: tabs.currentIndex === 1
                sourceComponent: GradesView {
                    objectName: "GradesView"
                    viewModel: page.viewModel.grading
                }
            }
            TabContent {
                id: planning
                shown: tabs.currentIndex === 2
                sourceComponent: LessonPlanningView {
                    objectName: "LessonPlanningView"
                    viewModel: page.viewModel.planning
                }
            }
            // OneNote comes with the lesson plan's facet, made when its tab first shows as the
            // others are, and dropped with the facet.
            Loader {
                id: oneNote
                objectName: "OneNoteViewHost"

                property bool wasShown: false
                readonly property bool shown: tabs.currentIndex === 3

                active: oneNote.wasShown && page.viewModel.planning !== null
                onShownChanged: {
                    if (oneNote.shown)
                        oneNote.wasShown = true
                }
                sourceComponent: OneNoteView {
                    objectName: "OneNoteView"
                    viewModel: page.viewModel.planning
                }
            }
            TabContent {
                shown: tabs.currentIndex === 4
                sourceComponent: PreparationsView {
                    objectName: "PreparationsView"
                    viewModel: page.viewModel.preparations
                }
            }
            // qmllint enable unqualified
        }

        BottomAppBar {
            id: tabs
            objectName: "LessonTabControl"
            Layout.fillWidth: true

            BottomAppBarTab {
                objectName: "AttendanceTab"
                text: Tr.text("Attendance")
                glyph: Glyphs.peopleIcon
            }
            BottomAppBarTab {
                objectName: "GradingTab"
                text: Tr.text("Grading")
                glyph: Glyphs.certificateIcon
                enabled: page.viewModel.hasGrading
            }
            BottomAppBarTab {
                objectName: "LessonPlanningTab"
                text: Tr.text("LessonPlaning")
                glyph: Glyphs.documentIcon
                enabled: page.viewModel.hasPlanning
            }
            BottomAppBarTab {
                objectName: "OneNoteTab"
                // The product's name, the same in every language.
                text: "OneNote"
                glyph: Glyphs.quickNoteIcon
                enabled: page.viewModel.hasPlanning
            }
            BottomAppBarTab {
                objectName: "PreparationsTab"
                text: Tr.text("Preparations")
                glyph: Glyphs.checkListIcon
                enabled: page.viewModel.hasPreparations
            }
        }
    }
}
