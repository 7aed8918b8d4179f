import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The weight dialog of a node: a whole number from 0 to 100.
ColumnLayout {
    id: root

    required property EditGradingCategoryViewModel viewModel

    implicitWidth: 300
    spacing: Theme.spacing

    Label {
        text: Tr.text("Weight")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    SpinBox {
        objectName: "WeightBox"
        Layout.fillWidth: true
        from: 0
        to: 100
        stepSize: 1
        editable: true
        focus: true
        value: root.viewModel.weight
        Accessible.name: Tr.text("Weight")
        onValueModified: root.viewModel.weight = value
    }
}
