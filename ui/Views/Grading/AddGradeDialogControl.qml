import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// "Grade now": title, course, category and weight, key and maximum, the lesson of a day and the
// students to grade; or an earlier graded item continued for students who have no record yet.
ScrollView {
    id: root

    required property AddGradeDialogViewModel viewModel

    implicitWidth: 420
    implicitHeight: Math.min(content.implicitHeight, 560)
    contentWidth: availableWidth
    clip: true
    // A scroll view is a focus scope: without this the dialog's keys stop here and the title,
    // which asks for them, never gets them.
    focus: true

    ColumnLayout {
        id: content

        width: root.availableWidth
        spacing: Theme.smallSpacing

        Button {
            objectName: "ContinueGradeButton"
            Layout.alignment: Qt.AlignRight
            visible: !root.viewModel.isInContinueGradeMode
            text: Tr.text("ContinueGrade")
            font.pixelSize: Theme.fontSize
            onClicked: root.viewModel.continueGradeCommand.execute(undefined)
        }
        Button {
            objectName: "CancelContinueGradeButton"
            Layout.alignment: Qt.AlignRight
            visible: root.viewModel.isInContinueGradeMode
            text: Tr.text("CancelContinueGrade")
            font.pixelSize: Theme.fontSize
            onClicked: root.viewModel.cancelContinueGradeCommand.execute(undefined)
        }
        Label {
            visible: !root.viewModel.isInContinueGradeMode
            text: Tr.text("Title")
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        TextField {
            objectName: "GradeTitleBox"
            Layout.fillWidth: true
            visible: root.viewModel.showTitleBox
            focus: true
            text: root.viewModel.title
            placeholderText: Tr.text("GradingRecordTitleWatermark")
            font.pixelSize: Theme.fontSize
            Accessible.name: Tr.text("Title")
            onTextEdited: root.viewModel.title = text
        }
        FieldLabel {
            visible: root.viewModel.showCourseSelection
            text: Tr.text("Course")
            field: courses
        }
        ComboBox {
            id: courses

            objectName: "CoursesComboBox"
            Layout.fillWidth: true
            visible: root.viewModel.showCourseSelection
            model: root.viewModel.courses
            textRole: "displayTitle"
            currentIndex: root.viewModel.selectedCourseIndex
            font.pixelSize: Theme.fontSize
            onActivated: index => root.viewModel.selectedCourseIndex = index

            delegate: ItemDelegate {
                id: course

                required property CourseViewModel modelData

                width: ListView.view.width
                contentItem: Text {
                    text: course.modelData.displayTitle
                    color: course.modelData.color
                    elide: Text.ElideRight
                    font.pixelSize: Theme.fontSize
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: root.viewModel.isInContinueGradeMode
            spacing: Theme.smallSpacing

            FieldLabel {
                text: Tr.text("ContinueGrade")
                field: continueGrades
            }
            ComboBox {
                id: continueGrades

                objectName: "ContinueGradesComboBox"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight + Theme.fontSize * 2
                visible: root.viewModel.canEditGrade
                model: root.viewModel.gradesToContinue
                textRole: "displayTitle"
                currentIndex: root.viewModel.selectedGradeToContinueIndex
                font.pixelSize: Theme.fontSize
                onActivated: index => root.viewModel.selectedGradeToContinueIndex = index

                delegate: ItemDelegate {
                    id: grade

                    required property GradeToContinueViewModel modelData

                    width: ListView.view.width
                    contentItem: ColumnLayout {
                        spacing: 0
                        Text {
                            Layout.fillWidth: true
                            text: grade.modelData.displayGradePath
                            elide: Text.ElideRight
                            color: Theme.secondaryTextColor
                            font.pixelSize: Theme.fontSize
                        }
                        Text {
                            Layout.fillWidth: true
                            text: grade.modelData.displayTitle
                            elide: Text.ElideRight
                            color: Theme.textColor
                            font.pixelSize: Theme.fontSize
                        }
                        Text {
                            Layout.alignment: Qt.AlignRight
                            text: grade.modelData.displayStudentsGradedText
                            color: Theme.secondaryTextColor
                            font.pixelSize: Theme.fontSize
                        }
                    }
                }
            }
            Label {
                Layout.fillWidth: true
                visible: !root.viewModel.hasGradesToContinue
                text: Tr.text("NoGradesToContinue")
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: root.viewModel.canEditGrade
            spacing: Theme.spacing

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: Theme.spacing
                rowSpacing: Theme.smallSpacing

                Label {
                    Layout.fillWidth: true
                    text: Tr.text("GradingCategory")
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
                Label {
                    text: Tr.text("Weight")
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
                ComboBox {
                    id: categories

                    objectName: "GradingCategoriesComboBox"
                    Layout.fillWidth: true
                    visible: !root.viewModel.isInContinueGradeMode
                    enabled: root.viewModel.hasGradeableCategories
                    model: root.viewModel.categories
                    textRole: "displayTitle"
                    currentIndex: root.viewModel.selectedCategoryIndex
                    font.pixelSize: Theme.fontSize
                    Accessible.name: Tr.text("GradingCategory")
                    onActivated: index => root.viewModel.selectedCategoryIndex = index

                    delegate: ItemDelegate {
                        id: category

                        required property GradingCategoryViewModel modelData

                        width: ListView.view.width
                        contentItem: Text {
                            leftPadding: category.modelData.indentationLevel * Theme.levelIndentation
                            text: category.modelData.displayTitle
                            opacity: category.modelData.canAddGrades ? 1 : 0.5
                            elide: Text.ElideRight
                            color: Theme.textColor
                            font.pixelSize: Theme.fontSize
                        }
                    }
                }
                Item {
                    visible: root.viewModel.isInContinueGradeMode
                    Layout.fillWidth: true
                }
                SpinBox {
                    objectName: "GradeWeightBox"
                    Layout.minimumWidth: 130
                    from: 0
                    to: 100
                    stepSize: 1
                    editable: true
                    value: root.viewModel.weight
                    Accessible.name: Tr.text("Weight")
                    onValueModified: root.viewModel.weight = value
                }
            }
            Label {
                Layout.fillWidth: true
                visible: !root.viewModel.hasGradeableCategories
                text: Tr.text("NoGradeableCategoriesFoundError")
                wrapMode: Text.Wrap
                color: Theme.validationErrorFg
                font.pixelSize: Theme.fontSize
            }
            Label {
                Layout.fillWidth: true
                visible: root.viewModel.hasGradeableCategories && !root.viewModel.selectedCategoryCanAddGrades
                         && !root.viewModel.isInContinueGradeMode
                text: Tr.text("ChooseGradeableCategoryError")
                wrapMode: Text.Wrap
                color: Theme.validationErrorFg
                font.pixelSize: Theme.fontSize
            }
            FieldLabel {
                visible: !root.viewModel.isInContinueGradeMode
                text: Tr.text("GradingKeys")
                field: gradingKeyChooser
            }
            GradingKeyChooser {
                id: gradingKeyChooser
                objectName: "GradingKeyChooser"
                Layout.fillWidth: true
                visible: !root.viewModel.isInContinueGradeMode
                keys: root.viewModel.gradingKeys
                currentIndex: root.viewModel.selectedGradingKeyIndex
                onActivated: index => root.viewModel.selectedGradingKeyIndex = index
            }
            RowLayout {
                Layout.fillWidth: true
                visible: !root.viewModel.isInContinueGradeMode && root.viewModel.selectedGradingKey !== null
                         && root.viewModel.selectedGradingKey.isReal
                spacing: Theme.spacing

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: Tr.text("MaximumPoints")
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
                SpinBox {
                    objectName: "GradeMaxPointsBox"
                    Layout.minimumWidth: 130
                    from: 0
                    to: 100000
                    stepSize: 1
                    editable: true
                    enabled: root.viewModel.selectedGradingKey !== null && root.viewModel.selectedGradingKey.usePercent
                    value: root.viewModel.maxPoints
                    Accessible.name: Tr.text("MaximumPoints")
                    onValueModified: root.viewModel.maxPoints = value
                }
                Label {
                    text: Tr.text("Points")
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: root.viewModel.showAppointmentSelection
                spacing: Theme.spacing

                FieldLabel {
                    text: Tr.text("EventDate")
                    field: lessonDate
                }
                DatePicker {
                    id: lessonDate
                    objectName: "GradeLessonDate"
                    Layout.fillWidth: true
                    selectedDate: root.viewModel.selectedDate
                    onPicked: date => root.viewModel.selectedDate = date
                }
                ComboBox {
                    objectName: "AppointmentsComboBox"
                    Layout.fillWidth: true
                    visible: root.viewModel.hasAppointments
                    model: root.viewModel.appointments
                    textRole: "time"
                    currentIndex: root.viewModel.selectedAppointmentIndex
                    font.pixelSize: Theme.fontSize
                    Accessible.name: Tr.text("Lesson")
                    onActivated: index => root.viewModel.selectedAppointmentIndex = index
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: Theme.spacing
                spacing: Theme.spacing

                Label {
                    objectName: "StudentSelectionText"
                    text: root.viewModel.studentSelectionDisplayText
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
                Button {
                    objectName: "ChooseStudentsButton"
                    text: Tr.text("Change")
                    font.pixelSize: Theme.fontSize
                    onClicked: root.viewModel.chooseStudentsCommand.execute(undefined)
                }
            }
            CheckBox {
                objectName: "GradeMissingStudentsBox"
                Layout.alignment: Qt.AlignRight
                text: Tr.text("GradeMissingStudents")
                checked: root.viewModel.gradeMissingStudents
                font.pixelSize: Theme.fontSize
                onToggled: root.viewModel.gradeMissingStudents = checked
            }
        }
        Label {
            objectName: "GradeErrorLine"
            Layout.fillWidth: true
            visible: root.viewModel.errorText.length > 0
            text: root.viewModel.errorText
            wrapMode: Text.Wrap
            color: Theme.validationErrorFg
            font.pixelSize: Theme.fontSize
        }
    }
}
