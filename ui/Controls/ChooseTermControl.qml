import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The body of the choose-term dialog: a caption and the course's terms. The view model offers
// `terms` (objects with displayTermTitle) and the two-way `selectedTerm`.
ColumnLayout {
    id: root

    required property var viewModel

    function indexOfSelected() {
        const terms = root.viewModel.terms
        if (!terms)
            return -1
        for (let i = 0; i < terms.length; ++i) {
            if (terms[i] === root.viewModel.selectedTerm)
                return i
        }
        return -1
    }

    spacing: Theme.spacing

    FieldLabel {
        text: Tr.text("DisplayedCourseTerm")
        field: termList
    }
    ComboBox {
        id: termList
        Layout.fillWidth: true
        model: root.viewModel.terms
        textRole: "displayTermTitle"
        currentIndex: root.indexOfSelected()
        onActivated: index => root.viewModel.selectedTerm = root.viewModel.terms[index]
    }
}
