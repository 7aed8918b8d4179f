import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The grading-scale dialog of a course's final score.
ColumnLayout {
    id: root

    required property EditFinalScoreViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    FieldLabel {
        text: Tr.text("GradingSystem")
        field: gradingSystemComboBox
    }
    ComboBox {
        id: gradingSystemComboBox
        objectName: "GradingSystemComboBox"
        Layout.fillWidth: true
        // The dialog's only field takes the keys when it opens: the arrows choose a scale. A box
        // that holds the keys from the start is reached by Tab too, not only by a click.
        focusPolicy: Qt.StrongFocus
        focus: true
        model: root.viewModel.gradingSystems
        currentIndex: root.viewModel.gradingSystemIndex
        displayText: currentIndex < 0 ? Tr.text("ChooseGradingSystemWatermark") : currentText
        font.pixelSize: Theme.fontSize
        onActivated: index => root.viewModel.gradingSystemIndex = index
    }
}
