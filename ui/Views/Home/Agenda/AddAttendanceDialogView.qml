import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The "Enter attendance" dialog's content: the course, the date with its weekday and one of that
// day's lessons of the course. Without a lesson that day, the dialog makes one when it saves.
ColumnLayout {
    id: root

    required property AddAttendanceDialogViewModel viewModel

    implicitWidth: 380
    spacing: Theme.spacing

    FieldLabel {
        visible: root.viewModel.showCourseSelection
        text: Tr.text("Course")
        field: courses
    }
    ComboBox {
        id: courses
        objectName: "CourseChooser"
        Layout.fillWidth: true
        visible: root.viewModel.showCourseSelection
        model: root.viewModel.courses
        textRole: "displayLongTitle"
        currentIndex: root.viewModel.selectedCourseIndex
        font.pixelSize: Theme.fontSize
        onActivated: index => root.viewModel.selectedCourseIndex = index

        // A long course title ends in an ellipsis instead of running under the arrow.
        contentItem: Text {
            leftPadding: Theme.pagePadding
            rightPadding: courses.indicator.width + 4
            text: courses.displayText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: Theme.textColor
            font: courses.font
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: root.viewModel.showAppointmentSelection
        spacing: Theme.spacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing
            FieldLabel {
                text: Tr.text("EventDate")
                field: lessonDate
            }
            DatePicker {
                id: lessonDate
                objectName: "LessonDate"
                Layout.fillWidth: true
                selectedDate: root.viewModel.selectedDate
                onPicked: date => root.viewModel.selectedDate = date
            }
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: root.viewModel.selectedDateWeekday
            elide: Text.ElideRight
            color: Theme.secondaryTextColor
            font.pixelSize: Theme.fontSize
        }
        FieldLabel {
            visible: root.viewModel.hasAppointments
            text: Tr.text("Lesson")
            field: lessonChooser
        }
        ComboBox {
            id: lessonChooser
            objectName: "LessonChooser"
            Layout.fillWidth: true
            visible: root.viewModel.hasAppointments
            model: root.viewModel.appointments
            textRole: "time"
            currentIndex: root.viewModel.selectedAppointmentIndex
            font.pixelSize: Theme.fontSize
            onActivated: index => root.viewModel.selectedAppointmentIndex = index

            delegate: ItemDelegate {
                id: lesson

                required property AppointmentViewModel modelData

                width: ListView.view.width
                // What a screen reader hears of the entry, which draws title, time and room itself:
                // the entries were read unnamed.
                Accessible.name: (lesson.modelData.displayTitle.length > 0 ? lesson.modelData.displayTitle + ", " : "")
                                 + lesson.modelData.time
                                 + (lesson.modelData.room.length > 0 ? ", " + lesson.modelData.room : "")
                contentItem: RowLayout {
                    spacing: Theme.spacing
                    Text {
                        Layout.fillWidth: true
                        visible: lesson.modelData.displayTitle.length > 0
                        text: lesson.modelData.displayTitle
                        elide: Text.ElideRight
                        color: Theme.textColor
                        font.pixelSize: Theme.fontSize
                    }
                    Column {
                        Layout.alignment: Qt.AlignRight
                        Text {
                            anchors.right: parent.right
                            text: lesson.modelData.time
                            color: Theme.textColor
                            font.pixelSize: Theme.fontSize
                        }
                        Text {
                            anchors.right: parent.right
                            visible: lesson.modelData.room.length > 0
                            text: lesson.modelData.room
                            color: Theme.secondaryTextColor
                            font.pixelSize: Theme.fontSize
                        }
                    }
                }
            }
        }
    }
}
