import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The remarks of the student page: the remark on the student in the shown course (only with a
// course) and the general remark. Each box edits a draft of the page, stored when the box loses
// the focus.
Page {
    id: root

    required property StudentPageViewModel viewModel

    title: Tr.text("Remarks")

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.spacing

        Text {
            objectName: "RemarkError"
            Layout.fillWidth: true
            visible: text !== ""
            text: root.viewModel.remarkError
            wrapMode: Text.Wrap
            color: Theme.validationErrorFg
            font.pixelSize: Theme.fontSize
        }
        Text {
            Layout.fillWidth: true
            visible: root.viewModel.hasCourse
            text: Tr.text("StudentCourseRemarks")
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        MultiLineField {
            objectName: "CourseRemarksEditor"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.viewModel.hasCourse
            text: root.viewModel.courseRemarkDraft
            onEdited: value => root.viewModel.courseRemarkDraft = value
            onEditingFinished: root.viewModel.saveCourseRemark()
        }
        Text {
            Layout.fillWidth: true
            text: Tr.text("StudentGeneralRemarks")
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        MultiLineField {
            objectName: "RemarksEditor"
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: root.viewModel.remarkDraft
            onEdited: value => root.viewModel.remarkDraft = value
            onEditingFinished: root.viewModel.saveRemarks()
        }
    }
}
