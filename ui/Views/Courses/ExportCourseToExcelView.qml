import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The spreadsheet export dialog's content: what the workbook gets (each box a setting), the two
// modifiers of the categories overview while that part is ticked, and the progress of a run.
ColumnLayout {
    id: root

    required property ExportCourseToExcelViewModel viewModel

    component OptionBox: CheckBox {
        id: box

        Layout.fillWidth: true
        // Focus comes by Tab, not by a click: a clicked box would keep the focus and be disabled
        // under it when the export starts.
        focusPolicy: Qt.TabFocus
        contentItem: Label {
            leftPadding: box.indicator.width + box.spacing
            verticalAlignment: Text.AlignVCenter
            text: box.text
            wrapMode: Text.Wrap
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }

    implicitWidth: 460
    spacing: Theme.smallSpacing

    Label {
        Layout.fillWidth: true
        Layout.bottomMargin: Theme.smallSpacing
        text: Tr.text("ExcelExportDescription")
        wrapMode: Text.Wrap
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    // Disabled while an export runs.
    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.smallSpacing
        enabled: !root.viewModel.isProgressRunning

        OptionBox {
            objectName: "IncludeCourseBookCheckBox"
            text: Tr.text("ExcelExportIncludeCourseBook")
            checked: root.viewModel.includeCourseBook
            focus: true
            onToggled: root.viewModel.includeCourseBook = checked
        }
        OptionBox {
            objectName: "IncludeAttendanceCheckBox"
            text: Tr.text("ExcelExportIncludeAttendance")
            checked: root.viewModel.includeAttendance
            onToggled: root.viewModel.includeAttendance = checked
        }
        OptionBox {
            objectName: "IncludeLessonPlanCheckBox"
            text: Tr.text("ExcelExportIncludeLessonPlan")
            checked: root.viewModel.includeLessonPlan
            onToggled: root.viewModel.includeLessonPlan = checked
        }
        OptionBox {
            objectName: "IncludeContactListCheckBox"
            text: Tr.text("ExcelExportIncludeContactList")
            checked: root.viewModel.includeContactList
            onToggled: root.viewModel.includeContactList = checked
        }
        OptionBox {
            objectName: "IncludeSeparateStudentsCheckBox"
            text: Tr.text("ExcelExportIncludeSeparateStudents")
            checked: root.viewModel.includeSeparateStudents
            onToggled: root.viewModel.includeSeparateStudents = checked
        }
        OptionBox {
            objectName: "IncludeGradesOverviewCheckBox"
            text: Tr.text("ExcelExportIncludeGradesOverview")
            checked: root.viewModel.includeGradesOverview
            onToggled: root.viewModel.includeGradesOverview = checked
        }
        OptionBox {
            objectName: "IncludeGradesAndCategoriesOverviewCheckBox"
            text: Tr.text("ExcelExportIncludeGradesAndCategoriesOverview")
            checked: root.viewModel.includeGradesAndCategoriesOverview
            onToggled: root.viewModel.includeGradesAndCategoriesOverview = checked
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.wideSpacing
            spacing: Theme.smallSpacing
            visible: root.viewModel.includeGradesAndCategoriesOverview

            OptionBox {
                objectName: "ExcelExportIncludeRealGradesCheckBox"
                text: Tr.text("ExcelExportIncludeRealGrades")
                checked: root.viewModel.includeRealGrades
                onToggled: root.viewModel.includeRealGrades = checked
            }
            OptionBox {
                objectName: "ExcelExportGradesAndCategoriesUseColorCheckBox"
                text: Tr.text("ExcelExportGradesAndCategoriesUseColor")
                checked: root.viewModel.useColor
                onToggled: root.viewModel.useColor = checked
            }
        }
    }
    ProgressBar {
        objectName: "ExportProgressBar"
        Layout.fillWidth: true
        Layout.topMargin: Theme.smallSpacing
        indeterminate: root.viewModel.isProgressRunning
        visible: root.viewModel.isProgressRunning
    }
    Label {
        objectName: "ExportStepText"
        Layout.fillWidth: true
        visible: root.viewModel.hasExportStep
        text: root.viewModel.exportStep
        elide: Text.ElideRight
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
}
