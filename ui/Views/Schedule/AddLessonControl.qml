import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The add-lesson dialog's content: course, first day, start and duration (or an explicit end),
// double lesson, repetition with its last day, and the room. Each picker shows the view model's
// value, so a value the view model corrects is shown corrected.
ColumnLayout {
    id: root

    required property AddLessonViewModel viewModel

    implicitWidth: 420
    spacing: Theme.spacing

    FieldLabel {
        visible: !root.viewModel.hideCourseSwitcher
        text: Tr.text("Course")
        field: courses
    }
    ComboBox {
        id: courses
        objectName: "CourseBox"
        Layout.fillWidth: true
        visible: !root.viewModel.hideCourseSwitcher
        // The dialog opens with the keys on its first field: the arrow keys choose the course.
        focus: !root.viewModel.hideCourseSwitcher
        model: root.viewModel.courseTitles
        currentIndex: root.viewModel.selectedCourseIndex
        onActivated: index => root.viewModel.selectedCourseIndex = index

        contentItem: Text {
            leftPadding: Theme.mediumSpacing
            verticalAlignment: Text.AlignVCenter
            text: courses.displayText
            elide: Text.ElideRight
            font.pixelSize: Theme.fontSize
            color: courses.currentIndex < 0 ? Theme.textColor
                                            : Converters.textColorOnLight(root.viewModel.courseColors[courses.currentIndex])
        }
        // The delegate reads the list's and the dialog's ids (unqualified for qmllint of Qt 6.4).
        // qmllint disable unqualified
        delegate: ItemDelegate {
            id: course
            required property int index
            required property string modelData
            width: courses.width
            highlighted: courses.highlightedIndex === course.index
            contentItem: Text {
                text: course.modelData
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSize
                color: Converters.textColorOnLight(root.viewModel.courseColors[course.index])
            }
        }
        // qmllint enable unqualified
    }
    FieldLabel {
        text: Tr.text("EventDate")
        field: firstDay
    }
    DatePicker {
        id: firstDay
        objectName: "EventDatePicker"
        Layout.fillWidth: true
        focus: root.viewModel.hideCourseSwitcher
        selectedDate: root.viewModel.startsAt
        onPicked: date => root.viewModel.startsAt = date
    }
    RowLayout {
        spacing: Theme.spacing

        FieldLabel {
            Layout.preferredWidth: 60
            text: root.viewModel.startsAtTimeHeader
            field: start
        }
        TimePicker {
            id: start
            objectName: "StartTimePicker"
            minutes: root.viewModel.startsAtMinutes
            onPicked: value => root.viewModel.startsAtMinutes = value
        }
        Label {
            text: Tr.text("OClock")
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }
    RowLayout {
        visible: root.viewModel.hasEndTime
        spacing: Theme.spacing

        FieldLabel {
            Layout.preferredWidth: 60
            text: Tr.text("EventUntil")
            field: end
        }
        TimePicker {
            id: end
            objectName: "EndTimePicker"
            minutes: root.viewModel.endsAtMinutes
            onPicked: value => root.viewModel.endsAtMinutes = value
        }
        Label {
            text: Tr.text("OClock")
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }
    FieldLabel {
        visible: !root.viewModel.hasEndTime
        text: Tr.text("LessonDuration")
        field: durationBox
    }
    RowLayout {
        visible: !root.viewModel.hasEndTime
        spacing: Theme.spacing

        ChoiceBox {
            id: durationBox
            objectName: "DurationBox"
            Layout.fillWidth: true
            values: root.viewModel.durations
            value: root.viewModel.selectedDuration
            texts: Converters.appointmentRuleDurationTexts(root.viewModel.durations, root.viewModel.customDurationMinutes)
            onPicked: duration => root.viewModel.selectedDuration = duration
        }
        RevealButton {
            objectName: "SetTimeButton"
            text: Tr.text("EventHasTime")
            command: root.viewModel.setTimeCommand
            revealed: end
        }
    }
    CheckBox {
        text: Tr.text("IsDoubleLesson")
        checked: root.viewModel.isDouble
        onToggled: root.viewModel.isDouble = checked
    }
    ScheduleEntryFormRows {
        Layout.fillWidth: true
        form: root.viewModel
        repetitionObjectName: "CourseAppointmentRepeat"
        place: root.viewModel.room
        placeObjectName: "RoomField"
        onPlaceEdited: text => root.viewModel.room = text
    }
}
