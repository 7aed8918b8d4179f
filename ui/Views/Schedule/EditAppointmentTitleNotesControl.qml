import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the title-and-notes dialogs of an appointment, in each of the three edit scopes
// (this occurrence, the whole series, this and the following ones).
ColumnLayout {
    id: root

    required property EditTitleNotesViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    Label {
        text: Tr.text("Title")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "TitleField"
        Layout.fillWidth: true
        focus: true
        text: root.viewModel.editTitle
        placeholderText: Tr.text("TitleWatermark")
        font.pixelSize: Theme.fontSize
        onTextEdited: root.viewModel.editTitle = text
    }
    Label {
        text: Tr.text("Description")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    MultiLineField {
        objectName: "DescriptionField"
        Layout.fillWidth: true
        Layout.preferredHeight: 100
        text: root.viewModel.editDescription
        placeholderText: Tr.text("DescriptionWatermark")
        onEdited: value => root.viewModel.editDescription = value
    }
}
