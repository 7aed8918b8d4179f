import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The student's noteworthy lessons of a term, earliest first: day in the course's colour, time,
// topic, remark, the attendance marks and the reusable remarks' icons. A tap opens the lesson.
ColumnLayout {
    id: root

    required property StudentDetailLessonsViewModel lessons

    spacing: 0

    Repeater {
        model: root.lessons.lessons

        Item {
            id: row

            required property StudentDetailLessonViewModel modelData

            objectName: "StudentDetailLesson"
            Layout.fillWidth: true
            implicitHeight: grid.implicitHeight + 2 * Theme.narrowSpacing + 1
            Accessible.role: Accessible.Button
            Accessible.name: row.modelData.displayDate + " " + row.modelData.displayTime

            TapHandler {
                onTapped: row.modelData.openLessonCommand.execute(undefined)
            }

            GridLayout {
                id: grid
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: Theme.narrowSpacing
                columns: 2
                columnSpacing: Theme.spacing
                rowSpacing: Theme.tinySpacing

                Text {
                    objectName: "StudentDetailLessonDate"
                    Layout.fillWidth: true
                    text: row.modelData.displayDate
                    color: Converters.textColorOnLight(row.modelData.courseColor)
                    font.pixelSize: Theme.fontSize
                }
                Text {
                    objectName: "StudentDetailLessonTime"
                    text: row.modelData.displayTime
                    opacity: 0.6
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
                Text {
                    Layout.fillWidth: true
                    text: row.modelData.displayTitle
                    wrapMode: Text.Wrap
                    opacity: 0.6
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
                Row {
                    Layout.rowSpan: 2
                    Layout.alignment: Qt.AlignRight | Qt.AlignTop
                    spacing: Theme.narrowSpacing

                    Repeater {
                        model: [
                            { glyph: Glyphs.clockIcon, modifier: "?", shown: row.modelData.isLate },
                            { glyph: Glyphs.clockIcon, modifier: "E", shown: row.modelData.isLateExcused },
                            { glyph: Glyphs.contactIcon, modifier: "?", shown: row.modelData.isMissingWithoutExcuse },
                            { glyph: Glyphs.contactIcon, modifier: "E", shown: row.modelData.isExcused },
                            { glyph: Glyphs.dictionaryIcon, modifier: "?", shown: row.modelData.isHomeworkMissing },
                            { glyph: Glyphs.libraryIcon, modifier: "?", shown: row.modelData.isMaterialMissing }
                        ]

                        ModifiedIconControl {
                            required property var modelData

                            visible: modelData.shown
                            width: Theme.smallAttendanceIconFontSize
                            height: Theme.smallAttendanceIconFontSize
                            glyph: modelData.glyph
                            showModifier: true
                            modifierIcon: modelData.modifier
                        }
                    }
                    Repeater {
                        model: row.modelData.remarkStatuus

                        GlyphText {
                            id: status

                            required property StudentDetailRemarkStatusViewModel modelData

                            anchors.verticalCenter: parent.verticalCenter
                            visible: status.modelData.hasIcon
                            glyph: status.modelData.icon
                            color: Theme.gradeTextFg
                            ToolTip.visible: statusHover.hovered
                            ToolTip.text: status.modelData.title

                            HoverHandler {
                                id: statusHover
                            }
                        }
                    }
                }
                Text {
                    objectName: "StudentDetailLessonRemark"
                    Layout.fillWidth: true
                    visible: row.modelData.hasRemark
                    text: row.modelData.remark
                    wrapMode: Text.Wrap
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.dataGridGridLines
                opacity: 0.2
            }
        }
    }
}
