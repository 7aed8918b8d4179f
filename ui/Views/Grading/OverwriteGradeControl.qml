import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The overwrite dialog of a student's calculated grade: why, a remark as wide as the grades below,
// and the grades; choosing one saves it and closes the dialog.
ColumnLayout {
    id: root

    required property GradeViewModel viewModel

    spacing: Theme.spacing

    Label {
        Layout.fillWidth: true
        Layout.preferredWidth: matrix.implicitWidth
        text: Tr.text("OverwriteGradeMessage")
        wrapMode: Text.WordWrap
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextArea {
        objectName: "RemarksBox"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: matrix.width
        Layout.preferredHeight: 60
        focus: true
        wrapMode: TextEdit.Wrap
        placeholderText: Tr.text("Remarks")
        text: root.viewModel.remarks
        font.pixelSize: Theme.fontSize
        Accessible.name: Tr.text("Remarks")
        onTextChanged: if (text !== root.viewModel.remarks) root.viewModel.remarks = text
    }
    ChooseGradeMatrixControl {
        id: matrix

        objectName: "ChooseGradeMatrixControl"
        Layout.alignment: Qt.AlignHCenter
        viewModel: root.viewModel.chooseOverwriteGrade
    }
}
