import QtQuick
import QtQuick.Controls
import Vellora.UI

// The grading keys of a grade entry; the entry that stands for no key at half opacity.
ComboBox {
    id: root

    required property var keys

    model: root.keys
    textRole: "displayName"
    font.pixelSize: Theme.fontSize
    Accessible.name: Tr.text("GradingKeys")

    delegate: ItemDelegate {
        id: entry

        required property GradingKeySelectionViewModel modelData

        width: ListView.view.width
        contentItem: Text {
            text: entry.modelData.displayName
            opacity: entry.modelData.isReal ? 1 : 0.5
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }
}
