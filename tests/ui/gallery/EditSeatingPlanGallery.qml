import QtQuick
import Vellora.UI

// The seating-plan editor with the shell's dialog layer over it.
Rectangle {
    id: root

    required property EditSeatingPlanViewModel viewModel
    required property var dialogs

    color: Theme.pageBg

    EditSeatingPlanView {
        anchors.fill: parent
        viewModel: root.viewModel
    }

    DialogLayer {
        anchors.fill: parent
        z: 2
        dialogs: root.dialogs
    }
}
