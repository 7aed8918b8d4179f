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

    Component.onCompleted: root.viewModel.loadBackups()

    component Cell: Text {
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
        anchors.margins: Theme.pagePadding
        spacing: Theme.spacing
        visible: !root.viewModel.isLoading

        GridLayout {
            objectName: "HeaderRow"
            Layout.leftMargin: 20
            visible: root.viewModel.hasFiles
            columns: 4
            columnSpacing: 0
            Cell {
                Layout.preferredWidth: 90
                text: Tr.text("Filename")
                font.bold: true
            }
            Cell {
                Layout.preferredWidth: 140
                text: Tr.text("Filedate")
                font.bold: true
            }
            Cell {
                Layout.preferredWidth: 90
                text: Tr.text("Filesize")
                font.bold: true
            }
        }

        EmptyControl {
            objectName: "NoCloudFiles"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !root.viewModel.hasFiles
            // A listing that failed says so; only a listing that came back empty says there is nothing.
            header: root.viewModel.loadError.length > 0 ? Tr.text("SyncDownloadFailedCaption") : Tr.text("NoCloudFilesHeader")
            text: root.viewModel.loadError.length > 0 ? root.viewModel.loadError : Tr.text("NoCloudFilesText")
        }

        ListView {
            objectName: "CloudFiles"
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

                objectName: "CloudFileRow"
                width: ListView.view.width
                implicitHeight: cells.implicitHeight + 20
                color: "white"
                border.color: "#FFD3D3D3"
                border.width: 1

                GridLayout {
                    id: cells
                    anchors.fill: parent
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    anchors.topMargin: 10
                    anchors.bottomMargin: 10
                    columns: 4
                    columnSpacing: 0
                    Cell {
                        objectName: "FileName"
                        Layout.preferredWidth: 90
                        text: row.modelData.fileName
                    }
                    Cell {
                        objectName: "ModifiedDate"
                        Layout.preferredWidth: 140
                        text: row.modelData.modifiedDate
                    }
                    Cell {
                        objectName: "FileSize"
                        Layout.preferredWidth: 90
                        text: row.modelData.fileSize
                    }
                    IconButton {
                        objectName: "CloudFileMenu"
                        white: true
                        glyph: Glyphs.moreIcon
                        menuItems: row.modelData.menuItems
                    }
                }
            }
        }
    }
}
