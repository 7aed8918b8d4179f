import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The preparations tab: the lesson's to-do list, ticked in place, with its edit and delete buttons;
// a hint with the way to enter one when there is none; or the lesson's older free-text
// preparations, stored when the box loses the focus.
Page {
    id: view

    required property CourseAppointmentPreparationsViewModel viewModel
    readonly property bool hasOldTodos: view.viewModel !== null && view.viewModel.hasOldTodos
    readonly property TodoListViewModel todoList: view.viewModel !== null ? view.viewModel.todoList : null
    readonly property bool hasItems: view.viewModel !== null && view.viewModel.isLoadedHasItems

    title: Tr.text("Preparations")
    topRightContent: [
        RowLayout {
            spacing: Theme.spacing
            visible: !view.hasOldTodos && view.hasItems

            IconButton {
                objectName: "EditPreparationsButton"
                round: true
                glyph: Glyphs.editIcon
                text: Tr.text("Edit")
                command: view.todoList !== null ? view.todoList.showEditChecklistFlyoutCommand : null
            }
            IconButton {
                objectName: "DeletePreparationsButton"
                round: true
                glyph: Glyphs.deleteIcon
                text: Tr.text("Delete")
                command: view.todoList !== null ? view.todoList.showDeleteChecklistFlyoutCommand : null
            }
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        visible: view.hasOldTodos
        spacing: Theme.spacing

        Label {
            text: Tr.text("Preparations")
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        ScrollView {
            id: preparationsScroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Wrapped lines: the text is as wide as the view, never wider; a width that followed the
            // framed text chased it in a binding loop.
            contentWidth: preparationsScroll.availableWidth

            TextArea {
                objectName: "PreparationsText"
                text: view.viewModel !== null ? view.viewModel.preparations : ""
                wrapMode: TextEdit.Wrap
                font.pixelSize: Theme.fontSize
                onTextChanged: if (view.viewModel !== null && view.viewModel.preparations !== text) view.viewModel.preparations = text
                onActiveFocusChanged: if (!activeFocus && view.viewModel !== null) view.viewModel.storePreparations()
            }
        }
    }

    EmptyControl {
        objectName: "NoPreparationsHint"
        anchors.fill: parent
        visible: !view.hasOldTodos && view.viewModel !== null && view.viewModel.isLoadedHasNoItems
        header: Tr.text("HintBoxNoPreparations")
        text: Tr.text("HintBoxNoPreparationsText")
        glyph: Glyphs.addIcon
        command: view.viewModel !== null ? view.viewModel.showAddTodosCommand : null
    }

    ListView {
        objectName: "PreparationsListView"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        anchors.fill: parent
        visible: !view.hasOldTodos && view.hasItems
        clip: true
        spacing: Theme.smallSpacing
        model: view.todoList !== null ? view.todoList.items : []

        delegate: CheckBox {
            id: preparation
            required property BaseChecklistItemViewModel modelData
            required property int index
            TabOrder.row: index
            width: ListView.view.width
            text: preparation.modelData.displayTitle
            checked: preparation.modelData.isChecked
            font.pixelSize: Theme.fontSize
            onToggled: preparation.modelData.isChecked = preparation.checked
        }
    }
}
