import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The preview of a student import: how many lines of the file could not be read, a tick for all
// students, the new students with a tick each, and the course to import into; while the ticked
// students are written, how many are stored.
ColumnLayout {
    id: root

    required property ImportStudentsSettingsViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    Text {
        Layout.fillWidth: true
        visible: root.viewModel.skippedLinesText !== ""
        wrapMode: Text.Wrap
        text: root.viewModel.skippedLinesText
        color: Theme.validationErrorFg
        font.pixelSize: Theme.fontSize
    }

    CheckBox {
        id: allBox
        objectName: "selectAll"
        // The dialog opens with the keys here, its first control, as every dialog does on its
        // first field: the keys were on the dialog's content, which a screen reader read as an
        // unnamed panel.
        focus: true
        enabled: !root.viewModel.importing
        text: Tr.text("SelectAll")
        checked: root.viewModel.allSelected
        onToggled: root.viewModel.allSelected = checked
    }

    ListView {
        objectName: "importList"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        enabled: !root.viewModel.importing
        Layout.fillWidth: true
        Layout.fillHeight: true
        // A layout gives a list no height of its own: ask for the rows' height, up to a screenful
        // that scrolls.
        Layout.preferredHeight: Math.min(contentHeight, 320)
        clip: true
        model: root.viewModel.students
        ScrollBar.vertical: ScrollBar {}

        // The rows call the view model by the root's id, which qmllint of Qt 6.4 reports as
        // unqualified access (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
        // qmllint disable unqualified
        delegate: CheckBox {
            id: rowBox

            required property int index
            TabOrder.row: index
            required property StudentToImportViewModel row
            required property string displayName
            required property bool isSelected

            objectName: "importRow" + rowBox.index
            width: ListView.view.width
            text: rowBox.displayName
            checked: rowBox.isSelected
            onToggled: root.viewModel.SetRowChecked(rowBox.row, rowBox.checked)
        }
        // qmllint enable unqualified
    }

    FieldLabel {
        Layout.fillWidth: true
        text: Tr.text("Course")
        field: courseBox
    }

    ComboBox {
        id: courseBox
        objectName: "courseBox"
        enabled: !root.viewModel.importing
        Layout.fillWidth: true
        model: root.viewModel.courses
        textRole: "title"
        currentIndex: root.viewModel.selectedCourseIndex
        displayText: currentIndex < 0 ? Tr.text("ImportStudentInNoCourse") : currentText
        onActivated: index => root.viewModel.selectedCourseIndex = index
    }

    // While Import writes the ticked students: how far it is.
    ColumnLayout {
        objectName: "importProgress"
        Layout.fillWidth: true
        visible: root.viewModel.importing
        spacing: Theme.spacing / 2

        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: root.viewModel.progressText
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }

        ProgressBar {
            Layout.fillWidth: true
            from: 0
            to: Math.max(1, root.viewModel.importTotal)
            value: root.viewModel.importedCount
        }
    }
}
