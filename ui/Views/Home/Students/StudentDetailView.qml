import QtQuick
import QtQuick.Layouts
import Vellora.UI

// The pane beside the student list: the student's picture, name and birthday and the courses the
// student takes, in their colours.
Item {
    id: pane

    required property StudentDetailViewModel detail
    readonly property StudentViewModel student: pane.detail.student

    ColumnLayout {
        width: pane.width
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
                model: pane.detail.courses

                Rectangle {
                    id: chip

                    required property CourseViewModel modelData

                    width: label.implicitWidth + 16
                    height: label.implicitHeight + 8
                    radius: Theme.controlRadius
                    color: chip.modelData.color

                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: chip.modelData.displayTitle
                        color: chip.modelData.textColor
                        font.pixelSize: Theme.fontSize
                    }
                }
            }
        }
    }
}
