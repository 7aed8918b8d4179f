import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The online backups of the chosen cloud drive: a row per sync file with its name, date and size
// and a menu to restore or delete it. The list loads when the page shows.
Page {
    id: root

    required property ManageOnlineBackupsViewModel viewModel

    title: Tr.text("ManageOnlineBackups")
    outerPadding: Theme.pagePadding

    Component.onCompleted: root.viewModel.loadBackups()

    // A text in a column of fixed width, the same in the header row and in every file's row.
    component Cell: Text {
        required property real columnWidth
        Layout.preferredWidth: columnWidth
        Layout.minimumWidth: columnWidth
        Layout.maximumWidth: columnWidth
        Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }

    ProgressBar {
        objectName: "LoadingBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: Theme.pagePadding
        indeterminate: root.viewModel.isLoading
        visible: root.viewModel.isLoading
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.spacing
        visible: !root.viewModel.isLoading

        RowLayout {
            objectName: "HeaderRow"
            Layout.leftMargin: 20
            visible: root.viewModel.hasFiles
            spacing: 0
            Cell {
                columnWidth: 90
                text: Tr.text("Filename")
            }
            Cell {
                columnWidth: 140
                text: Tr.text("Filedate")
            }
            Cell {
                columnWidth: 90
                text: Tr.text("Filesize")
            }
        }

        EmptyControl {
            objectName: "NoCloudFiles"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !root.viewModel.hasFiles
            // A listing that failed says so, as does a load without a sign-in; only a listing that
            // came back empty says there is nothing.
            header: root.viewModel.loadError.length > 0 ? Tr.text("SyncDownloadFailedCaption")
                    : root.viewModel.notSignedIn ? Tr.text("IsSignedOut")
                    : Tr.text("NoCloudFilesHeader")
            text: root.viewModel.loadError.length > 0 ? root.viewModel.loadError
                  : root.viewModel.notSignedIn ? ""
                  : Tr.text("NoCloudFilesText")
        }

        ListView {
            objectName: "CloudFiles"
            // The view's unseen highlight jumps to the current row: animated at its default speed,
            // it kept the window drawing for seconds after the page showed.
            highlightMoveDuration: 0
            highlightResizeDuration: 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.viewModel.hasFiles
            clip: true
            spacing: 5
            model: root.viewModel.files
            ScrollBar.vertical: ScrollBar {}

            delegate: Rectangle {
                id: row

                required property CloudFileViewModel modelData
                required property int index
                TabOrder.row: index

                objectName: "CloudFileRow"
                width: ListView.view.width
                implicitHeight: cells.implicitHeight + 20
                color: Theme.surfaceBg
                border.color: Theme.lightGrey
                border.width: 1

                RowLayout {
                    id: cells
                    anchors.fill: parent
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    anchors.topMargin: 10
                    anchors.bottomMargin: 10
                    spacing: 0
                    Cell {
                        objectName: "FileName"
                        columnWidth: 90
                        text: row.modelData.fileName
                    }
                    Cell {
                        objectName: "ModifiedDate"
                        columnWidth: 140
                        text: row.modelData.modifiedDate
                    }
                    Cell {
                        objectName: "FileSize"
                        columnWidth: 90
                        text: row.modelData.fileSize
                    }
                    IconButton {
                        objectName: "CloudFileMenu"
                        Layout.alignment: Qt.AlignVCenter
                        white: true
                        glyph: Glyphs.moreIcon
                        menuItems: row.modelData.menuItems
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }
}
