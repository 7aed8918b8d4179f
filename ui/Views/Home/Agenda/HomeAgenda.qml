import QtQuick
import Vellora.UI

// The agenda panel of a home layout, shown once the shell has its agenda.
Loader {
    id: root

    required property MainViewModel viewModel

    active: root.viewModel.agenda !== null
    // The panel reads the loader's id, which qmllint of Qt 6.4 reports as unqualified access (Qt 6.5
    // states it with "pragma ComponentBehavior: Bound").
    // qmllint disable unqualified
    sourceComponent: AgendaView {
        agenda: root.viewModel.agenda
    }
    // qmllint enable unqualified

    // The page opened in its view kept from an earlier visit.
    Connections {
        target: root.viewModel
        function onOpened() {
            (root.item as AgendaView)?.reopen()
        }
    }
}
