import QtQuick
import Vellora.UI

// One grade of a student card: the category's (or item's) title over a bar in the course's colour
// and the grade, bold in the course's colour when the teacher overwrote it.
Column {
    id: grade

    required property StudentPerformanceGradeViewModel modelData

    width: Math.min(Math.max(title.implicitWidth, value.implicitWidth), 160)
    visible: grade.modelData.isVisible
    spacing: 0

    Text {
        id: title
        objectName: "GradeTitle"
        width: grade.width
        rightPadding: 10
        horizontalAlignment: Text.AlignRight
        text: grade.modelData.displayTitle
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
        elide: Text.ElideRight
    }
    Rectangle {
        width: grade.width
        height: 2
        color: grade.modelData.color
    }
    Text {
        id: value
        objectName: "GradeText"
        width: grade.width
        rightPadding: 10
        horizontalAlignment: Text.AlignRight
        text: grade.modelData.displayGrade
        color: grade.modelData.gradeColor
        font.pixelSize: Theme.fontSize
        font.weight: grade.modelData.isOverwritten ? Font.Bold : Font.Light
    }
}
