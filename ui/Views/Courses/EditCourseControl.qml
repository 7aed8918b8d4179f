import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The edit-course dialog's content: title, the school's course code and the colour.
ColumnLayout {
    id: root

    required property EditCourseViewModel viewModel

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
        text: root.viewModel.title
        placeholderText: Tr.text("CourseTitleWatermark")
        font.pixelSize: Theme.fontSize
        focus: true
        onTextEdited: root.viewModel.title = text
    }
    Label {
        text: Tr.text("CourseId")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "CourseIdField"
        Layout.fillWidth: true
        text: root.viewModel.id
        font.pixelSize: Theme.fontSize
        onTextEdited: root.viewModel.id = text
    }
    Label {
        text: Tr.text("CourseColor")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    CourseColorPicker {
        Layout.fillWidth: true
        colors: root.viewModel.courseColorsAsString
        names: root.viewModel.courseColorNames
        currentIndex: root.viewModel.courseColor
        onPicked: index => root.viewModel.courseColor = index
    }
}
