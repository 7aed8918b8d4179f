import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the quick edit of a lesson: its topic and the plan text, which keeps its line
// breaks.
ColumnLayout {
    id: root

    required property ChangeLessonPlanQuickViewModel viewModel

    implicitWidth: 460
    spacing: Theme.spacing

    Label {
        text: Tr.text("Topic")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "TopicField"
        Layout.fillWidth: true
        focus: true
        text: root.viewModel.topic
        placeholderText: Tr.text("TopicWatermark")
        font.pixelSize: Theme.fontSize
        onTextEdited: root.viewModel.topic = text
    }
    Label {
        text: Tr.text("Description")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    MultiLineField {
        objectName: "DescriptionField"
        Layout.fillWidth: true
        Layout.preferredHeight: 200
        text: root.viewModel.description
        placeholderText: Tr.text("DescriptionLessonWatermark")
        onEdited: value => root.viewModel.description = value
    }
}
