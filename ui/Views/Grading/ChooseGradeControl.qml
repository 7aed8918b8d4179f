import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The grade chooser of one student and one graded item: the student with the absence marks and
// the remove button, the remark, then the grade buttons or, for an item graded through a key, the
// points with Enter to accept; previous and next while a class is graded. Opened, the chooser has
// the keys on its first grade or on the points.
ColumnLayout {
    id: root

    required property StudentInCourseAppointmentGradeViewModel viewModel

    spacing: Theme.spacing

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacing

        AvatarControl {
            objectName: "ChooserAvatar"
            Layout.preferredWidth: Theme.avatarControlSize
            Layout.preferredHeight: Theme.avatarControlSize
            // The photo the student's row shows, the initials while there is none.
            imageSource: root.viewModel.studentVM !== null ? root.viewModel.studentVM.imageSource : ""
            initials: root.viewModel.studentInitials
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.tinySpacing
            Text {
                Layout.fillWidth: true
                text: root.viewModel.displayTitle
                elide: Text.ElideRight
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            Text {
                objectName: "StudentName"
                Layout.fillWidth: true
                text: root.viewModel.studentDisplayName
                elide: Text.ElideRight
                color: Theme.secondaryTextColor
                font.pixelSize: Theme.fontSize
            }
        }
        ModifiedIconControl {
            visible: root.viewModel.isMissing
            glyph: Glyphs.contactIcon
            showModifier: true
            modifierIcon: "?"
        }
        ModifiedIconControl {
            visible: root.viewModel.isExcused
            glyph: Glyphs.contactIcon
            showModifier: true
            modifierIcon: "E"
        }
        IconButton {
            objectName: "RemoveGradeButton"
            white: true
            glyph: Glyphs.deleteIcon
            text: Tr.text("RemoveGrade")
            command: root.viewModel.removeGradeCommand
        }
    }

    TextArea {
        objectName: "RemarksBox"
        Layout.fillWidth: true
        Layout.minimumWidth: 200
        Layout.preferredHeight: 60
        text: root.viewModel.remarks
        placeholderText: Tr.text("Remarks")
        wrapMode: TextEdit.Wrap
        font.pixelSize: Theme.fontSize
        onTextChanged: if (text !== root.viewModel.remarks) root.viewModel.remarks = text
    }

    RowLayout {
        objectName: "PointsEntry"
        Layout.alignment: Qt.AlignHCenter
        visible: root.viewModel.useGradingKey
        spacing: Theme.smallSpacing

        Label {
            text: Tr.text("Points")
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        TextField {
            id: pointsBox
            objectName: "PointsNumberBox"
            Layout.minimumWidth: 100
            focus: root.viewModel.useGradingKey
            text: root.viewModel.choosePoints !== null ? root.viewModel.choosePoints.pointsText : ""
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            font.pixelSize: Theme.fontSize
            Accessible.name: Tr.text("Points")
            onTextEdited: if (root.viewModel.choosePoints !== null) root.viewModel.choosePoints.pointsText = text
            Keys.onReturnPressed: root.viewModel.returnPressed()
            Keys.onEnterPressed: root.viewModel.returnPressed()
            Component.onCompleted: if (root.viewModel.useGradingKey) {
                pointsBox.forceActiveFocus()
                pointsBox.selectAll()
            }
        }
        IconButton {
            objectName: "AcceptPointsChangeButton"
            glyph: Glyphs.acceptIcon
            text: Tr.text("Save")
            command: root.viewModel.choosePoints !== null ? root.viewModel.choosePoints.acceptPointChangeCommand : null
        }
    }

    ChooseGradeMatrixControl {
        objectName: "ChooseGradeMatrixControl"
        Layout.alignment: Qt.AlignHCenter
        visible: !root.viewModel.useGradingKey
        // Its first grade takes the keys when the dialog opens, as the points box does.
        focus: !root.viewModel.useGradingKey
        viewModel: root.viewModel.chooseGrade
    }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        visible: root.viewModel.allowNavigation
        spacing: Theme.spacing
        IconButton {
            objectName: "PreviousStudentButton"
            glyph: Glyphs.previousIcon
            text: Tr.text("Previous")
            command: root.viewModel.gradePreviousStudentCommand
        }
        IconButton {
            objectName: "NextStudentButton"
            glyph: Glyphs.nextIcon
            text: Tr.text("Next")
            command: root.viewModel.gradeNextStudentCommand
        }
    }
}
