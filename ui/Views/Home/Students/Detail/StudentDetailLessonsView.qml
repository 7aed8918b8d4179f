import QtQuick
import QtQuick.Controls
import Vellora.UI

// The student's noteworthy lessons of a term, earliest first: day in the course's colour, time,
// topic, remark, the attendance marks and the reusable remarks' icons. A tap opens the lesson.
// A term lists dozens of lessons and the pane shows a handful, so the column makes only the rows
// in or near the part the pane shows. It works out every row's height from the row's texts,
// measured with the texts below (set up as the row's own), by the row's arithmetic below: the
// term's card is as tall as with every row made. A row is a few plain items placed by hand: the
// text column at the left, and at the right the time over the marks, that column as wide as the
// wider of the two.
LessonRowsLayout {
    id: root

    lineText: lineMeasure
    wrappingText: wrappingMeasure
    glyphText: glyphMeasure
    spacing: Theme.spacing
    narrowSpacing: Theme.narrowSpacing
    tinySpacing: Theme.tinySpacing
    markSize: Theme.smallAttendanceIconFontSize

    Text {
        id: lineMeasure
        visible: false
        font.pixelSize: Theme.fontSize
    }
    Text {
        id: wrappingMeasure
        visible: false
        wrapMode: wrappingMeasure.width > 0 ? Text.Wrap : Text.NoWrap
        font.pixelSize: Theme.fontSize
    }
    GlyphText {
        id: glyphMeasure
        visible: false
    }

    Repeater {
        model: root.shownRows

        Item {
            id: row

            required property StudentDetailLessonViewModel lesson
            required property int rowIndex
            required property real rowTop
            readonly property real sideWidth: Math.ceil(Math.max(time.implicitWidth, marks.implicitWidth))
            readonly property real textWidth: row.width - row.sideWidth - Theme.spacing

            objectName: "StudentDetailLesson"
            y: row.rowTop
            width: parent.width
            implicitHeight: title.y + Math.max(title.implicitHeight + Theme.tinySpacing
                                               + (remark.visible ? remark.implicitHeight : 0),
                                               marks.implicitHeight) + Theme.narrowSpacing + 1
            Accessible.role: Accessible.Button
            Accessible.name: row.lesson.displayDateTime
            Accessible.onPressAction: row.lesson.openLessonCommand.execute(undefined)

            TapHandler {
                onTapped: row.lesson.openLessonCommand.execute(undefined)
            }

            Text {
                id: date
                objectName: "StudentDetailLessonDate"
                y: Theme.narrowSpacing
                width: row.textWidth
                text: row.lesson.displayDate
                color: row.lesson.dateColor
                font.pixelSize: Theme.fontSize
            }
            Text {
                id: time
                objectName: "StudentDetailLessonTime"
                x: row.width - row.sideWidth
                y: Theme.narrowSpacing
                text: row.lesson.displayTime
                opacity: 0.6
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            // Until the row has its width the texts need not wrap: a text wraps at no width of zero or
            // less anyway, but would be laid out again on every change of it.
            Text {
                id: title
                y: date.y + Math.max(date.implicitHeight, time.implicitHeight) + Theme.tinySpacing
                width: row.textWidth
                text: row.lesson.displayTitle
                wrapMode: row.textWidth > 0 ? Text.Wrap : Text.NoWrap
                opacity: 0.6
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            Row {
                id: marks
                x: row.width - Math.ceil(marks.implicitWidth)
                y: title.y
                spacing: Theme.narrowSpacing

                Repeater {
                    model: row.lesson.attendanceMarks

                    ModifiedIconControl {
                        id: mark

                        required property int modelData

                        width: Theme.smallAttendanceIconFontSize
                        height: Theme.smallAttendanceIconFontSize
                        // The mark's number is its StudentDetailLessonViewModel.AttendanceMark:
                        // late, late excused, missing, excused, homework and material missing.
                        glyph: mark.modelData < 2 ? Glyphs.clockIcon
                             : mark.modelData < 4 ? Glyphs.contactIcon
                             : mark.modelData === 4 ? Glyphs.dictionaryIcon : Glyphs.libraryIcon
                        showModifier: true
                        modifierIcon: mark.modelData === 1 || mark.modelData === 3 ? "E" : "?"
                    }
                }
                Repeater {
                    model: row.lesson.remarkStatuus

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
                id: remark
                objectName: "StudentDetailLessonRemark"
                y: title.y + title.implicitHeight + Theme.tinySpacing
                width: row.textWidth
                visible: row.lesson.hasRemark
                text: row.lesson.remark
                wrapMode: row.textWidth > 0 ? Text.Wrap : Text.NoWrap
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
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
