import QtQuick
import QtQuick.Layouts
import Vellora.UI

// One course in the course list: the bar in its colour, its title and its number of students.
Item {
    id: row

    required property CourseViewModel course
    signal tapped()

    implicitHeight: 48
    opacity: row.course.opacity
    Accessible.name: row.course.displayTitle

    TapHandler {
        onTapped: row.tapped()
    }

    Rectangle {
        id: bar
        width: 6
        height: parent.height
        radius: 3
        color: row.course.color
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.width + 8
        anchors.rightMargin: Theme.narrowSpacing
        spacing: 0

        Text {
            objectName: "CourseItemTitle"
            Layout.fillWidth: true
            text: row.course.displayTitle
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            text: row.course.displayStudentsCountLong
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.secondaryTextColor
            font.pixelSize: Theme.smallFontSize
        }
    }
}
