import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The edit dialog of a category or graded item: title, description and, in the tree's edit mode,
// the category it belongs to (indented by level while the list is closed).
ColumnLayout {
    id: root

    required property EditGradingCategoryViewModel viewModel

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
    FieldLabel {
        text: Tr.text("IsCategoryChildOf")
        field: parents
    }
    ComboBox {
        id: parents
        objectName: "GradingCategoriesComboBox"
        Layout.fillWidth: true
        visible: root.viewModel.treeIsInEditMode
        model: root.viewModel.possibleParents
        textRole: "displayTitle"
        currentIndex: root.viewModel.parentIndex
        font.pixelSize: Theme.fontSize
        onActivated: index => root.viewModel.parentIndex = index

        contentItem: Text {
            leftPadding: Theme.spacing
            rightPadding: parents.indicator.width
            verticalAlignment: Text.AlignVCenter
            text: parents.displayText
            elide: Text.ElideRight
            color: Theme.textColor
            font: parents.font
        }

        delegate: ItemDelegate {
            id: entry

            required property GradingCategoryViewModel modelData

            width: ListView.view.width
            contentItem: Text {
                leftPadding: entry.modelData.indentationLevel * Theme.levelIndentation
                text: entry.modelData.displayTitle
                elide: Text.ElideRight
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
        }
    }
}
