import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// A new graded item at a date below a category: title, date, weight, grading key and, with a key,
// its maximum points.
ColumnLayout {
    id: root

    required property AddGradeAtDateDialogViewModel viewModel

    implicitWidth: 380
    spacing: Theme.spacing

    Label {
        text: Tr.text("Title")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "TitleBox"
        Layout.fillWidth: true
        focus: true
        text: root.viewModel.title
        placeholderText: root.viewModel.watermarkTitle
        font.pixelSize: Theme.fontSize
        Accessible.name: Tr.text("Title")
        onTextEdited: root.viewModel.title = text
    }
    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: Theme.spacing
        rowSpacing: Theme.smallSpacing

        FieldLabel {
            Layout.fillWidth: true
            text: Tr.text("EventDate")
            field: gradeDate
        }
        Label {
            text: Tr.text("Weight")
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        DatePicker {
            id: gradeDate
            objectName: "GradeDate"
            Layout.fillWidth: true
            selectedDate: root.viewModel.selectedDate
            onPicked: date => root.viewModel.selectedDate = date
        }
        SpinBox {
            objectName: "WeightBox"
            Layout.alignment: Qt.AlignVCenter
            from: 0
            to: 100
            stepSize: 1
            editable: true
            value: root.viewModel.weight
            Accessible.name: Tr.text("Weight")
            onValueModified: root.viewModel.weight = value
        }
    }
    FieldLabel {
        text: Tr.text("GradingKeys")
        field: gradingKeyChooser
    }
    GradingKeyChooser {
        id: gradingKeyChooser
        objectName: "GradingKeyChooser"
        Layout.fillWidth: true
        keys: root.viewModel.gradingKeys
        currentIndex: root.viewModel.selectedGradingKeyIndex
        onActivated: index => root.viewModel.selectedGradingKeyIndex = index
    }
    RowLayout {
        Layout.fillWidth: true
        visible: root.viewModel.selectedGradingKey !== null && root.viewModel.selectedGradingKey.isReal
        spacing: Theme.spacing

        Label {
            Layout.fillWidth: true
            text: Tr.text("MaximumPoints")
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        SpinBox {
            objectName: "MaxPointsBox"
            Layout.minimumWidth: 100
            from: 0
            to: 100000
            stepSize: 1
            editable: true
            enabled: root.viewModel.selectedGradingKey !== null && root.viewModel.selectedGradingKey.usePercent
            value: root.viewModel.maxPoints
            Accessible.name: Tr.text("MaximumPoints")
            onValueModified: root.viewModel.maxPoints = value
        }
        Label {
            text: Tr.text("Points")
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }
    Label {
        objectName: "GradeErrorLine"
        Layout.fillWidth: true
        visible: root.viewModel.errorText.length > 0
        text: root.viewModel.errorText
        wrapMode: Text.Wrap
        color: Theme.validationErrorFg
        font.pixelSize: Theme.fontSize
    }
}
