import QtQuick
import QtQuick.Controls
import Vellora.UI

// The grading keys of a course, one card each, with the add button; a hint with the same button
// while the course has none. The list follows added, edited and deleted keys while it is shown.
Page {
    id: view

    property GradingKeysViewModel viewModel: null

    title: Tr.text("GradingKeys")
    addCommand: view.viewModel !== null ? view.viewModel.addGradingKeyCommand : null

    onViewModelChanged: if (view.viewModel !== null) view.viewModel.startListening()
    Component.onCompleted: if (view.viewModel !== null) view.viewModel.startListening()
    Component.onDestruction: if (view.viewModel !== null) view.viewModel.stopListening()

    ListView {
        objectName: "GradingKeysListView"
        anchors.fill: parent
        clip: true
        spacing: Theme.smallSpacing
        boundsBehavior: Flickable.StopAtBounds
        model: view.viewModel !== null ? view.viewModel.allGradingKeys : []
        ScrollBar.vertical: ScrollBar {}

        delegate: GradingKeyView {
            width: ListView.view.width
        }
    }

    EmptyControl {
        objectName: "NoGradingKeysHint"
        anchors.fill: parent
        visible: view.viewModel !== null && !view.viewModel.hasGradingKeys
        verticalAlignment: Qt.AlignTop
        header: Tr.text("HintBoxNoGradingKeysHeader")
        command: view.viewModel !== null ? view.viewModel.addGradingKeyCommand : null
        glyph: Glyphs.addIcon
    }
}
