import QtQuick
import Vellora.Calendar

// The default look of a timed item: an accent-coloured box, tinted by the item's colour, with the
// start time in bold and the text below it, wrapped between words and ending in an ellipsis at the
// bottom.
Item {
    id: look

    // The AppointmentControl that shows this look.
    required property var control
    // Read here rather than in every item control: a look of its own need not round its corners.
    readonly property real cornerRadius: look.control.theme ? (look.control.theme as CalendarTheme).appointmentCornerRadius : 0

    clip: true

    Rectangle {
        anchors.fill: parent
        radius: look.cornerRadius
        color: look.control.theme.accentColor
    }
    Rectangle {
        anchors.fill: parent
        radius: look.cornerRadius
        color: look.control.color
    }
    Rectangle {
        objectName: "SelectionBorder"
        anchors.fill: parent
        radius: look.cornerRadius
        color: look.control.selected ? look.control.theme.selectionFill : "transparent"
        border.color: look.control.theme.appointmentBorder
        border.width: 1
    }
    Text {
        id: beginLabel

        width: parent.width
        leftPadding: 4
        rightPadding: 4
        topPadding: 4
        text: look.control.beginText
        font.bold: true
        color: look.control.theme.appointmentForeground
        elide: Text.ElideRight
    }
    Text {
        y: beginLabel.height
        width: parent.width
        height: Math.max(0, parent.height - y)
        // A line cut in half reads worse than none.
        visible: height - topPadding >= fontInfo.pixelSize
        leftPadding: 4
        rightPadding: 4
        topPadding: 4
        text: look.control.text
        color: look.control.theme.appointmentForeground
        // Lines break between words only; a word wider than a narrow item shrinks the text (down
        // to two thirds of the start time's size) rather than being split.
        wrapMode: Text.WordWrap
        elide: Text.ElideRight
        font.pointSize: Math.max(beginLabel.font.pointSize * 0.65,
                                 Math.min(beginLabel.font.pointSize,
                                          beginLabel.font.pointSize * (width - leftPadding - rightPadding)
                                          / Math.max(1, longestWord.advanceWidth)))

        TextMetrics {
            id: longestWord
            font.family: beginLabel.font.family
            font.pointSize: beginLabel.font.pointSize
            text: look.control.text.split(/\s+/).reduce((longest, word) => word.length > longest.length ? word : longest, "")
        }
    }
}
