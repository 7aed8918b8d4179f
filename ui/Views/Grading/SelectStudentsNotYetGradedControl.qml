import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The students to grade now for the item chosen on the lesson's grading tab: a tick per student
// with the day he was graded, and "All", which ticks those never graded for the item. A student
// graded before cannot be ticked.
ColumnLayout {
    id: root

    required property CourseAppointmentGradingViewModel viewModel

    implicitWidth: 360
    spacing: Theme.smallSpacing

    CheckBox {
        objectName: "SelectAllCheckBox"
        Layout.alignment: Qt.AlignRight
        text: Tr.text("SelectAll")
        font.pixelSize: Theme.fontSize
        enabled: !root.viewModel.isAllGraded
        onToggled: {
            if (checked)
                root.viewModel.selectAll()
            else
                root.viewModel.deselectAll()
        }
    }
    ListView {
        objectName: "StudentsNotYetGradedList"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 360)
        clip: true
        model: root.viewModel.grades

        delegate: Item {
            id: entry

            required property StudentInCourseAppointmentGradeViewModel modelData
            required property int index
            TabOrder.row: index
            readonly property StudentViewModel student: entry.modelData.studentVM

            width: ListView.view.width
            height: 58
            opacity: 0.8

            RowLayout {
                anchors.fill: parent
                anchors.margins: 5
                spacing: Theme.spacing

                CheckBox {
                    objectName: "StudentCheckBox"
                    readonly property int studentId: entry.student !== null ? entry.student.id : 0
                    Layout.alignment: Qt.AlignVCenter
                    checked: entry.modelData.isSelected
                    enabled: !entry.modelData.hasBeenExaminedAtAll
                    Accessible.name: entry.student !== null ? entry.student.displayName : ""
                    // The entry reads the control's id, which qmllint of Qt 6.4 reports as
                    // unqualified access (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
                    // qmllint disable unqualified
                    onToggled: root.viewModel.setRowSelected(entry.modelData, checked)
                    // qmllint enable unqualified
                }
                AvatarControl {
                    Layout.preferredWidth: Theme.avatarControlSize
                    Layout.preferredHeight: Theme.avatarControlSize
                    imageSource: entry.student !== null ? entry.student.imageSource : ""
                    initials: entry.student !== null ? entry.student.initials : ""
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 0

                    Text {
                        Layout.fillWidth: true
                        text: entry.student !== null ? entry.student.displayName : ""
                        elide: Text.ElideRight
                        color: Theme.textColor
                        font.pixelSize: Theme.fontSize
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: entry.modelData.gradeDateShortExaminationDateString
                        elide: Text.ElideRight
                        color: Theme.secondaryTextColor
                        font.pixelSize: Theme.smallFontSize
                    }
                }
            }
        }
    }
    // Keeps the list at the top when the dialog is taller than it.
    Item {
        Layout.fillHeight: true
    }
}
