import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// One term of the student's chosen course: its title with the term's menu, the student's remark
// in the course beside the attendance sums, the grade tree with the calculation mode, and the
// noteworthy lessons.
ColumnLayout {
    id: root

    required property StudentDetailTermViewModel term
    // The part of the term that the pane's scroller shows, in the term's coordinates: the lessons
    // make the rows in it. All of it without a scroller.
    property real shownTop: 0
    property real shownBottom: Infinity

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.mediumSpacing

        Text {
            objectName: "StudentDetailTermTitle"
            Layout.fillWidth: true
            leftPadding: Theme.spacing
            text: root.term.title
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.tabItemFontSize
            font.weight: Font.DemiBold
        }
        IconButton {
            objectName: "StudentDetailTermMenu"
            white: true
            glyph: Glyphs.moreIcon
            text: Tr.text("More")
            menuItems: root.term.menuItems
        }
    }

    CardControl {
        objectName: "StudentDetailCourseRemarks"
        Layout.fillWidth: true
        header: Tr.text("StudentCourseRemarks")
        headerContent: IconButton {
            objectName: "StudentDetailEditCourseRemarks"
            round: true
            glyph: Glyphs.editIcon
            text: Tr.text("EditRemark")
            command: root.term.editRemarksCommand
        }

        GridLayout {
            // The card's body gives its one child no width of its own.
            anchors.left: parent.left
            anchors.right: parent.right
            columns: width > 560 ? 2 : 1
            columnSpacing: Theme.spacing

            StudentDetailAttendanceSumsView {
                Layout.alignment: Qt.AlignHCenter | Qt.AlignVCenter
                sums: root.term.attendanceSum
            }
            Text {
                objectName: "StudentDetailCourseRemarksText"
                Layout.fillWidth: true
                text: root.term.remarks
                wrapMode: Text.Wrap
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
        }
    }

    // The grade and lesson cards come in a step after the term's title and sums, before the frame
    // that shows them: made in one step with them and the pane's header, a full term kept the
    // window from drawing for more than a frame. The lessons' rows follow as that frame lays the
    // cards out.
    // A term already taken out of the window (its pane let go in the step that made it) makes none.
    NextStep {
        onDue: {
            if (root.Window.window !== null)
                cardsStep.active = true
        }
    }
    // The cards read the term's ids, which qmllint of Qt 6.4 reports as unqualified access.
    // qmllint disable unqualified
    Loader {
        id: cardsStep
        objectName: "StudentDetailTermCards"
        Layout.fillWidth: true
        active: false
        sourceComponent: GridLayout {
            id: cards
            // The term's width from the start, which the loader takes once laid out: the cards and
            // their lessons are then laid out once, not at no width first and once in each number of
            // columns.
            width: root.width
            columns: root.width > 900 ? 2 : 1
            columnSpacing: 0
            rowSpacing: 0

            CardControl {
                objectName: "StudentDetailGrades"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                header: Tr.text("Grades")
                headerContent: Row {
                    spacing: Theme.spacing

                    ComboBox {
                        objectName: "StudentDetailGradeCalculation"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.term.options !== null
                        model: root.term.options !== null ? root.term.options.gradeCalculationBehaviors : []
                        currentIndex: root.term.options !== null ? root.term.options.selectedGradeCalculationBehavior : -1
                        font.pixelSize: Theme.fontSize
                        ToolTip.visible: hovered
                        ToolTip.text: Tr.text("GradeCalculation")
                        // No label stands beside the box; its tip says what it chooses.
                        Accessible.name: Tr.text("GradeCalculation")
                        onActivated: index => {
                            root.term.options.selectedGradeCalculationBehavior = index
                            root.term.gradeCalculationChosen()
                        }
                    }
                    GlyphText {
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: Glyphs.weightIcon
                        ToolTip.visible: weightHover.hovered
                        ToolTip.text: Tr.text("Weight")

                        HoverHandler {
                            id: weightHover
                        }
                    }
                }

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: Theme.tinySpacing

                    Text {
                        objectName: "StudentDetailGradesError"
                        Layout.fillWidth: true
                        visible: root.term.gradesError.length > 0
                        text: root.term.gradesError
                        wrapMode: Text.Wrap
                        color: Theme.validationErrorFg
                        font.pixelSize: Theme.fontSize
                    }
                    Repeater {
                        model: root.term.gradeRows

                        StudentDetailGradeView {
                            id: gradeLine

                            required property StudentDetailGradeRowViewModel modelData

                            Layout.fillWidth: true
                            row: gradeLine.modelData
                        }
                    }
                }
            }

            CardControl {
                id: lessonsCard
                objectName: "StudentDetailLessons"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                header: Tr.text("Lessons")

                ColumnLayout {
                    id: lessonsColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 0

                    Text {
                        objectName: "StudentDetailLessonsError"
                        Layout.fillWidth: true
                        visible: root.term.lessonsError.length > 0
                        text: root.term.lessonsError
                        wrapMode: Text.Wrap
                        color: Theme.validationErrorFg
                        font.pixelSize: Theme.fontSize
                    }
                    StudentDetailLessonsView {
                        id: lessonRows
                        // Where the rows begin in the term. Anything above them that changes its
                        // height moves one of these, so the shown part follows it.
                        readonly property real termTop: cardsStep.y + lessonsCard.y + lessonsCard.bodyTop
                                                        + lessonsColumn.y + lessonRows.y

                        objectName: "StudentDetailLessonRows"
                        // Its width at once: it takes its height only once it has a width, and the
                        // column leaves an item without size alone until its size changes.
                        width: lessonsColumn.width
                        Layout.fillWidth: true
                        lessons: root.term.lessons
                        shownTop: root.shownTop - lessonRows.termTop
                        shownBottom: root.shownBottom - lessonRows.termTop
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
