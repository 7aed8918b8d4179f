pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the OneNote page choice: the notebooks, the chosen notebook's sections as a tree
// that opens group by group, and the chosen section's pages indented by their level.
Item {
    id: root

    required property SelectOneNotePageViewModel viewModel

    implicitWidth: 640
    implicitHeight: 420

    GridLayout {
        anchors.fill: parent
        columns: 3
        rowSpacing: Theme.spacing
        columnSpacing: Theme.spacing

        ColumnLayout {
            Layout.row: 0
            Layout.column: 0
            Layout.columnSpan: 2
            Layout.fillWidth: true
            spacing: Theme.tinySpacing

            FieldLabel {
                Layout.fillWidth: true
                text: Tr.text("Notebooks")
                elide: Text.ElideRight
                field: notebooks
            }
            ComboBox {
                id: notebooks
                objectName: "NotebookComboBox"
                Layout.fillWidth: true
                focus: true
                enabled: !root.viewModel.isLoadingNotebooks
                model: root.viewModel.notebooks
                textRole: "displayName"
                currentIndex: root.viewModel.selectedNotebookIndex
                font.pixelSize: Theme.fontSize
                onActivated: (index) => root.viewModel.selectedNotebookIndex = index

                ProgressBar {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    indeterminate: true
                    visible: root.viewModel.isLoadingNotebooks
                }
            }
        }
        IconButton {
            objectName: "RefreshNotebooksButton"
            Layout.row: 0
            Layout.column: 2
            Layout.alignment: Qt.AlignBottom
            glyph: Glyphs.refreshIcon
            text: Tr.text("RefreshNotebooks")
            command: root.viewModel.refreshCommand
        }

        ListView {
            id: sections
            objectName: "SectionList"
            // The view's unseen highlight jumps to the current row: animated at its default speed,
            // it kept the window drawing for seconds after the page showed.
            highlightMoveDuration: 0
            highlightResizeDuration: 0
            Layout.row: 1
            Layout.column: 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            clip: true
            enabled: !root.viewModel.isLoadingNotebooks
            model: root.viewModel.selectedNotebook !== null ? root.viewModel.selectedNotebook.sections : null
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: sectionRow

                required property OneNoteSectionViewModel row
                required property int index
                TabOrder.row: index
                // A refresh drops the old notebook's rows before the list has let go of their
                // delegates; such a delegate shows nothing until it goes.
                readonly property bool live: sectionRow.row !== null

                width: ListView.view.width
                leftPadding: sectionRow.live ? sectionRow.row.level * 20 : 0
                highlighted: sectionRow.live && sectionRow.row.isSelected
                text: sectionRow.live ? sectionRow.row.displayName : ""
                onClicked: root.viewModel.selectSection(sectionRow.index)

                contentItem: RowLayout {
                    spacing: Theme.tinySpacing

                    IconButton {
                        Layout.alignment: Qt.AlignVCenter
                        visible: sectionRow.live && sectionRow.row.isGroup
                        glyph: sectionRow.live && sectionRow.row.isExpanded ? Glyphs.chevronDownIcon : Glyphs.chevronRightIcon
                        text: sectionRow.text
                        command: sectionRow.live ? sectionRow.row.expandCollapseCommand : null
                    }
                    Text {
                        Layout.fillWidth: true
                        text: sectionRow.text
                        elide: Text.ElideRight
                        color: Theme.textColor
                        font.pixelSize: Theme.fontSize
                        font.weight: sectionRow.highlighted ? Font.Bold : Font.Normal
                    }
                }
            }
        }

        ListView {
            id: pages
            objectName: "PageList"
            // The view's unseen highlight jumps to the current row: animated at its default speed,
            // it kept the window drawing for seconds after the page showed.
            highlightMoveDuration: 0
            highlightResizeDuration: 0
            Layout.row: 1
            Layout.column: 1
            Layout.columnSpan: 2
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            clip: true
            enabled: !root.viewModel.isLoadingPages
            model: root.viewModel.pages
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: pageRow

                required property OneNotePageViewModel modelData
                required property int index
                TabOrder.row: index

                width: ListView.view.width
                leftPadding: Theme.tinySpacing + pageRow.modelData.pageLevel * 20
                highlighted: pageRow.modelData.isSelected
                text: pageRow.modelData.displayName
                onClicked: root.viewModel.selectPage(pageRow.index)

                contentItem: Text {
                    objectName: "PageTextBlock"
                    text: pageRow.modelData.displayName
                    elide: Text.ElideRight
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                    font.weight: pageRow.modelData.isSelected ? Font.Bold : Font.Normal
                }
            }
        }

        ProgressBar {
            Layout.row: 2
            Layout.column: 0
            Layout.columnSpan: 3
            Layout.fillWidth: true
            indeterminate: true
            visible: root.viewModel.isLoadingPages
        }
    }

    // No notebook at all: what that means and a way to look again.
    Rectangle {
        objectName: "NoNotebooksFound"
        anchors.fill: parent
        visible: root.viewModel.noNotebooksFound
        color: Theme.dialogBg

        ColumnLayout {
            anchors.centerIn: parent
            width: parent.width
            spacing: Theme.spacing

            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Tr.text("NoNotebooksFound")
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            IconButton {
                Layout.alignment: Qt.AlignHCenter
                glyph: Glyphs.refreshIcon
                text: Tr.text("RefreshNotebooks")
                command: root.viewModel.refreshCommand
            }
        }
    }
}
