import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The grading-key editor's content: the name, points or percent, the maximum points and one
// minimum per grade, best grade first, read as one table of grade, "from", minimum and unit. A line
// says when the minimums do not fall or a percent key lacks its maximum.
ColumnLayout {
    id: root

    required property AddGradingKeyViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    TextField {
        objectName: "KeyNameField"
        Layout.fillWidth: true
        text: root.viewModel.name
        placeholderText: Tr.text("Name")
        font.pixelSize: Theme.fontSize
        focus: true
        onTextEdited: root.viewModel.name = text
    }

    // The labels take what the boxes beside them leave: a label column of half the dialog's width
    // widened the dialog where a box was wide, and so itself again.
    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: Theme.spacing
        rowSpacing: Theme.spacing

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: Tr.text("PointsKeyUsePercent")
            wrapMode: Text.Wrap
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        CheckBox {
            objectName: "UsePercentBox"
            checked: root.viewModel.usePercent
            enabled: root.viewModel.canChangeKind
            Accessible.name: Tr.text("PointsKeyUsePercent")
            onToggled: root.viewModel.usePercent = checked
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: Tr.text("MaximumPoints")
            wrapMode: Text.Wrap
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        RowLayout {
            spacing: Theme.spacing
            SpinBox {
                objectName: "MaximumPointsBox"
                Layout.minimumWidth: 120
                from: 0
                to: 10000
                stepSize: 1
                editable: true
                value: root.viewModel.maximumPoints
                enabled: root.viewModel.canChangePoints
                Accessible.name: Tr.text("MaximumPoints")
                onValueModified: root.viewModel.maximumPoints = value
            }
            Label {
                text: Tr.text("Points")
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
        }
    }

    ScrollView {
        objectName: "MinimumsList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(minimums.implicitHeight, 6 * 50)
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: minimums
            width: parent.width
            spacing: 0

            Repeater {
                model: root.viewModel.pointGrades

                RowLayout {
                    id: gradeRow

                    required property PointGradeViewModel modelData

                    Layout.fillWidth: true
                    Layout.preferredHeight: 50
                    spacing: Theme.smallSpacing

                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignRight
                        text: gradeRow.modelData.displayGrade
                        elide: Text.ElideRight
                        color: Theme.textColor
                        font.pixelSize: Theme.fontSize
                    }
                    Label {
                        Layout.leftMargin: Theme.smallSpacing
                        Layout.rightMargin: Theme.smallSpacing
                        text: Tr.text("GradingKeyMinimumFrom")
                        color: Theme.secondaryTextColor
                        font.pixelSize: Theme.fontSize
                    }
                    TextField {
                        objectName: "MinimumField"
                        Layout.preferredWidth: 120
                        text: gradeRow.modelData.minimumText
                        enabled: gradeRow.modelData.isEnabled
                        horizontalAlignment: TextInput.AlignRight
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        font.pixelSize: Theme.fontSize
                        Accessible.name: gradeRow.modelData.displayGrade
                        onEditingFinished: {
                            gradeRow.modelData.minimumText = text
                            text = Qt.binding(() => gradeRow.modelData.minimumText)
                        }
                    }
                    Label {
                        Layout.leftMargin: Theme.smallSpacing
                        Layout.preferredWidth: 80
                        text: gradeRow.modelData.displayMode
                        color: Theme.textColor
                        font.pixelSize: Theme.fontSize
                    }
                }
            }
        }
    }

    Label {
        objectName: "InvalidKeyLine"
        Layout.fillWidth: true
        visible: !root.viewModel.isValid
        text: Tr.text("InvalidPointsKey")
        color: Theme.validationErrorFg
        font.pixelSize: Theme.fontSize
    }
    Label {
        objectName: "KeyErrorLine"
        Layout.fillWidth: true
        visible: root.viewModel.errorText.length > 0
        text: root.viewModel.errorText
        wrapMode: Text.Wrap
        color: Theme.validationErrorFg
        font.pixelSize: Theme.fontSize
    }
}
