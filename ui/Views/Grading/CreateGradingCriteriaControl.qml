import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The new sub-category's content: its title (required) and description.
ColumnLayout {
    id: root

    required property AddChildGradingCategoryViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    Label {
        text: Tr.text("Title")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "CategoryTitleField"
        Layout.fillWidth: true
        text: root.viewModel.title
        placeholderText: Tr.text("GradingCriteriaWatermark")
        font.pixelSize: Theme.fontSize
        focus: true
        onTextEdited: root.viewModel.title = text
    }
    Label {
        text: Tr.text("Description")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "CategoryDescriptionField"
        Layout.fillWidth: true
        text: root.viewModel.description
        placeholderText: Tr.text("DescriptionWatermark")
        font.pixelSize: Theme.fontSize
        onTextEdited: root.viewModel.description = text
    }
}
