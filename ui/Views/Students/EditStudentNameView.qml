import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the rename dialog: first name, last name and the school's id.
ColumnLayout {
    id: root

    required property EditStudentNameViewModel viewModel

    implicitWidth: 360
    spacing: Theme.spacing

    Text {
        text: Tr.text("FirstName")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "firstName"
        Layout.fillWidth: true
        focus: true
        text: root.viewModel.firstName
        onTextEdited: root.viewModel.firstName = text
    }
    Text {
        text: Tr.text("LastName")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "lastName"
        Layout.fillWidth: true
        text: root.viewModel.lastName
        onTextEdited: root.viewModel.lastName = text
    }
    Text {
        text: Tr.text("StudentID")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "schoolId"
        Layout.fillWidth: true
        text: root.viewModel.id
        onTextEdited: root.viewModel.id = text
    }
}
