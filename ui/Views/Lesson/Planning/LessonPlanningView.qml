import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The lesson plan tab: the lesson's topic and description. The boxes show the lesson's texts and
// hand theirs back when they lose focus, before the page moves to another lesson and when the tab
// goes; the view model stores only what differs.
Page {
    id: view

    required property CourseAppointmentLessonPlanningViewModel viewModel

    // Called by the lesson page before it shows another lesson.
    function saveLessonPlanChanges() {
        if (view.viewModel !== null)
            view.viewModel.saveLessonPlanChanges(topicBox.text, descriptionBox.text)
    }

    title: view.viewModel !== null ? view.viewModel.title : ""

    Component.onDestruction: view.saveLessonPlanChanges()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Text {
            Layout.fillWidth: true
            text: Tr.text("Topic")
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        TextField {
            id: topicBox
            objectName: "TopicEntryDefault"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing
            font.pixelSize: Theme.fontSize
            text: view.viewModel !== null ? view.viewModel.topic : ""
            Accessible.name: Tr.text("Topic")
            onActiveFocusChanged: {
                if (!activeFocus && view.viewModel !== null)
                    view.viewModel.saveTopic(topicBox.text)
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing
            text: Tr.text("Description")
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: Theme.spacing
            Layout.bottomMargin: Theme.spacing
            clip: true
            // Wrapped lines: the text is as wide as the view, never wider.
            contentWidth: scroll.availableWidth

            TextArea {
                id: descriptionBox
                objectName: "PlanningEditorDefault"
                wrapMode: TextEdit.Wrap
                font.pixelSize: Theme.fontSize
                text: view.viewModel !== null ? view.viewModel.description : ""
                Accessible.name: Tr.text("Description")
                background: Rectangle {
                    color: Theme.cardBg
                    border.color: descriptionBox.activeFocus ? Theme.accentColor : Theme.lightGrey
                    border.width: 1
                    radius: Theme.smallRadius
                }
                onActiveFocusChanged: {
                    if (!activeFocus && view.viewModel !== null)
                        view.viewModel.saveDescription(descriptionBox.text)
                }
            }
        }
    }
}
