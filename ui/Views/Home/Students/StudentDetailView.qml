import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The pane beside the student list: the student's picture, name and birthday, the courses the
// student takes (the chosen one stands out, a tap chooses another), the general remark, and the
// chosen course's terms, the current one first; "Show all terms" adds the others.
Item {
    id: pane

    required property StudentDetailViewModel detail
    readonly property StudentViewModel student: pane.detail.student
    readonly property CourseSelectionViewModel courseSelection: pane.detail.header.courseSelection

    Flickable {
        objectName: "StudentDetailScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: pane.width - Theme.spacing
            spacing: Theme.spacing

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing

                AvatarControl {
                    Layout.preferredWidth: 70
                    Layout.preferredHeight: 70
                    imageSource: pane.student.imageSource
                    initials: pane.student.initials
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.narrowSpacing

                    Text {
                        objectName: "StudentDetailName"
                        Layout.fillWidth: true
                        text: pane.student.displayName
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.textColor
                        font.pixelSize: Theme.tabItemHeaderFontSize
                        font.weight: Font.DemiBold
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: pane.student.displayBirthday.length > 0
                        text: pane.student.displayBirthday
                        color: Theme.secondaryTextColor
                        font.pixelSize: Theme.fontSize
                    }
                }
                // The list's buttons to the previous and next student lie here.
                Item {
                    Layout.preferredWidth: 2 * Theme.whiteButtonSize
                }
            }

            Flow {
                objectName: "StudentDetailCourses"
                Layout.fillWidth: true
                spacing: Theme.smallSpacing

                Repeater {
                    model: pane.courseSelection.activeCourses

                    Button {
                        id: chip

                        required property CourseTermViewModel modelData

                        objectName: "StudentDetailCourse"
                        text: chip.modelData.title
                        checkable: false
                        font.pixelSize: Theme.fontSize
                        font.weight: chip.modelData.isSelected ? Font.DemiBold : Font.Normal
                        opacity: chip.modelData.isSelected ? 1 : 0.6
                        Accessible.checked: chip.modelData.isSelected
                        onClicked: chip.modelData.selectCourseTermCommand.execute(undefined)
                        background: Rectangle {
                            radius: Theme.controlRadius
                            color: chip.modelData.color
                            border.width: chip.modelData.isSelected ? 2 : 0
                            border.color: Theme.textColor
                        }
                        contentItem: Text {
                            text: chip.text
                            font: chip.font
                            color: Converters.readableTextColor(chip.modelData.color)
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }

            CardControl {
                objectName: "StudentDetailGeneralRemarks"
                Layout.fillWidth: true
                header: Tr.text("StudentGeneralRemarks")
                headerContent: IconButton {
                    objectName: "StudentDetailEditGeneralRemarks"
                    round: true
                    glyph: Glyphs.editIcon
                    text: Tr.text("EditRemark")
                    visible: pane.detail.canEdit
                    command: pane.detail.editStudentRemarksCommand
                }

                Text {
                    objectName: "StudentDetailGeneralRemarksText"
                    // The card's body gives its one child no width of its own.
                    anchors.left: parent.left
                    anchors.right: parent.right
                    text: pane.detail.studentRemarks
                    wrapMode: Text.Wrap
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
            }

            Repeater {
                model: pane.detail.terms

                StudentDetailTermView {
                    required property StudentDetailTermViewModel modelData

                    Layout.fillWidth: true
                    term: modelData
                }
            }

            Button {
                objectName: "StudentDetailAllTerms"
                visible: pane.detail.hasUnloadedTerms
                text: Tr.text("ShowAllTerms")
                font.pixelSize: Theme.fontSize
                onClicked: pane.detail.loadAllTermsCommand.execute(undefined)
            }
        }
    }
}
