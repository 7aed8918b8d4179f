import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The add-course dialog's content: title, colour, grading system, and the course to build on.
ColumnLayout {
    id: root

    required property AddCourseViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    Label {
        text: Tr.text("CourseTitle")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "CourseTitleField"
        Layout.fillWidth: true
        // The label above is no part of the field: a screen reader would read the field nameless.
        Accessible.name: Tr.text("CourseTitle")
        text: root.viewModel.title
        placeholderText: Tr.text("CourseTitleWatermark")
        font.pixelSize: Theme.fontSize
        focus: true
        onTextEdited: root.viewModel.title = text
    }
    Label {
        text: Tr.text("CourseColor")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    CourseColorPicker {
        objectName: "CourseColorPicker"
        Layout.fillWidth: true
        colors: root.viewModel.courseColorsAsString
        names: root.viewModel.courseColorNames
        currentIndex: root.viewModel.courseColor
        onPicked: index => root.viewModel.courseColor = index
    }
    FieldLabel {
        text: Tr.text("GradingSystem")
        field: gradingSystemBox
    }
    ComboBox {
        id: gradingSystemBox
        objectName: "GradingSystemBox"
        Layout.fillWidth: true
        enabled: root.viewModel.canChooseGradingSystem
        model: root.viewModel.gradingSystemTitles
        currentIndex: root.viewModel.gradingSystemIndex
        displayText: currentIndex < 0 ? Tr.text("ChooseGradingSystemWatermark") : currentText
        font.pixelSize: Theme.fontSize
        onActivated: index => root.viewModel.gradingSystemIndex = index
    }
    RevealButton {
        id: importButton
        objectName: "ImportFromCourseButton"
        visible: root.viewModel.isImportPossible && !root.viewModel.isInImportFromCourseMode
        text: Tr.text("ImportFromCourse")
        command: root.viewModel.importFromCourseCommand
        revealed: importCourse
    }
    ColumnLayout {
        Layout.fillWidth: true
        visible: root.viewModel.isInImportFromCourseMode
        spacing: Theme.spacing

        Label {
            text: Tr.text("ImportFromCourse")
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        ComboBox {
            id: importCourse
            objectName: "ImportCourseBox"
            Layout.fillWidth: true
            model: root.viewModel.courseTitles
            currentIndex: root.viewModel.selectedImportCourseIndex
            displayText: currentIndex < 0 ? Tr.text("DontImportFromCourse") : currentText
            font.pixelSize: Theme.fontSize
            onActivated: index => root.viewModel.selectedImportCourseIndex = index
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing
            text: Tr.text("ImportFromCourseQuestion")
            wrapMode: Text.Wrap
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        CheckBox {
            text: Tr.text("Students")
            checked: root.viewModel.importStudents
            font.pixelSize: Theme.fontSize
            onToggled: root.viewModel.importStudents = checked
        }
        CheckBox {
            text: Tr.text("GradingTree")
            checked: root.viewModel.importGradeTree
            font.pixelSize: Theme.fontSize
            onToggled: root.viewModel.importGradeTree = checked
        }
        RevealButton {
            objectName: "DontImportButton"
            text: Tr.text("DontImportFromCourse")
            command: root.viewModel.cancelImportFromCourseCommand
            revealed: importButton
        }
    }
}
