import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The chooser of the student page: another course of the same student, or another term of the
// shown course.
ColumnLayout {
    id: root

    required property StudentPageViewModel viewModel

    spacing: Theme.spacing

    ComboBox {
        objectName: "CourseBox"
        Layout.preferredWidth: 260
        model: root.viewModel.courses
        textRole: "displayTitle"
        currentIndex: root.viewModel.courseIndex
        // Only a choice of the teacher counts, never the box filling itself.
        onActivated: index => root.viewModel.chooseCourse(index)

        delegate: ItemDelegate {
            id: courseRow

            required property var modelData
            required property int index

            width: ListView.view.width
            // What a screen reader hears of the entry, which draws its text itself in the course's
            // colour: the entries were read unnamed.
            text: courseRow.modelData.displayTitle
            contentItem: Text {
                text: courseRow.text
                color: courseRow.modelData.textColor
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSize
            }
        }
    }
    Button {
        objectName: "ChooseTermButton"
        Layout.fillWidth: true
        text: Tr.text("ChooseTerm")
        enabled: root.viewModel.studentInCourse !== null && root.viewModel.studentInCourse.chooseTermCommand.canExecute
        onClicked: root.viewModel.studentInCourse.chooseTermCommand.execute(undefined)
    }
}
