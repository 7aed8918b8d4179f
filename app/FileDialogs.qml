import QtQuick
import QtQuick.Dialogs
import Vellora.UI
import Vellora.App

// The window's file and folder dialogs. The window makes them at the first request: their module
// and its libraries then load with them instead of on the way to the window's first frame.
Item {
    id: fileDialogsRoot

    required property FileDialogRequests fileDialogs

    function showOpenFile() { openFile.open() }
    function showSaveFile() { saveFile.open() }
    function showFolder() { openFolder.open() }

    FileDialog {
        id: openFile
        objectName: "OpenFileDialog"
        fileMode: FileDialog.OpenFile
        nameFilters: fileDialogsRoot.fileDialogs.nameFilters
        onAccepted: fileDialogsRoot.fileDialogs.finish(openFile.selectedFile)
        onRejected: fileDialogsRoot.fileDialogs.finish("")
    }

    FileDialog {
        id: saveFile
        objectName: "SaveFileDialog"
        fileMode: FileDialog.SaveFile
        // The dialog's own button would read "Open" in save mode too.
        acceptLabel: Tr.text("Save")
        nameFilters: fileDialogsRoot.fileDialogs.nameFilters
        defaultSuffix: fileDialogsRoot.fileDialogs.defaultSuffix
        selectedFile: fileDialogsRoot.fileDialogs.suggestedFile
        onAccepted: fileDialogsRoot.fileDialogs.finish(saveFile.selectedFile)
        onRejected: fileDialogsRoot.fileDialogs.finish("")
    }

    FolderDialog {
        id: openFolder
        objectName: "FolderDialog"
        onAccepted: fileDialogsRoot.fileDialogs.finish(openFolder.selectedFolder)
        onRejected: fileDialogsRoot.fileDialogs.finish("")
    }
}
