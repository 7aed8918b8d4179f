import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The students of the home page, each with picture or initials and name; a tap opens the student.
Page {
    id: page

    required property MainViewModel viewModel

    title: Tr.text("Students")
    addCommand: page.viewModel.addStudentCommand

    Component.onCompleted: page.viewModel.loadStudents()

    ListView {
        objectName: "StudentRows"
        anchors.fill: parent
        clip: true
        model: page.viewModel.students
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: ItemDelegate {
            id: row

            required property StudentViewModel studentViewModel

            width: ListView.view.width - 12
            padding: Theme.narrowSpacing
            Accessible.name: row.studentViewModel.displayName
            onClicked: row.studentViewModel.showCommand.execute(undefined)

            contentItem: RowLayout {
                spacing: Theme.spacing
                AvatarControl {
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    imageSource: row.studentViewModel.imageSource
                    initials: row.studentViewModel.initials
                }
                Text {
                    Layout.fillWidth: true
                    text: row.studentViewModel.displayName
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
            }
            background: Rectangle {
                color: row.hovered ? Theme.buttonHoveredBg : "transparent"
            }
        }
    }
}
