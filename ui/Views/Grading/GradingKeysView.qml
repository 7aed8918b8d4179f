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

    // The list that follows the key changes: the one shown, and only it. Another term's list
    // stops when it is replaced, or it would read its keys anew on every change until the pane
    // closes.
    property GradingKeysViewModel listening: null

    function listenTo(keys: GradingKeysViewModel) {
        if (view.listening === keys)
            return
        if (view.listening !== null)
            view.listening.stopListening()
        view.listening = keys
        if (keys !== null)
            keys.startListening()
    }

    onViewModelChanged: view.listenTo(view.viewModel)
    Component.onCompleted: view.listenTo(view.viewModel)
    Component.onDestruction: view.listenTo(null)

    ListView {
        objectName: "GradingKeysListView"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        anchors.fill: parent
        clip: true
        spacing: Theme.smallSpacing
        boundsBehavior: Flickable.StopAtBounds
        model: view.viewModel !== null ? view.viewModel.allGradingKeys : []
        ScrollBar.vertical: ScrollBar {}

        delegate: GradingKeyView {
            required property int index
            TabOrder.row: index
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
