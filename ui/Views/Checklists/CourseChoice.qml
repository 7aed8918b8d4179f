import QtQuick
import QtQuick.Controls
import Vellora.UI

// A drop-down of course view models, each shown by its long title in its colour.
ComboBox {
    id: box

    // The course view models to choose from.
    property var courses: []
    property int selectedIndex: -1
    signal picked(int index)

    model: box.courses
    textRole: "displayLongTitle"
    // As wide as the longest title, whichever course is chosen: following the chosen title, the box
    // and the dialog around it narrowed and widened while the teacher went through the courses.
    implicitContentWidthPolicy: ComboBox.WidestText
    currentIndex: box.selectedIndex
    font.pixelSize: Theme.fontSize
    onActivated: index => {
        box.picked(index)
        box.currentIndex = Qt.binding(() => box.selectedIndex)
    }

    contentItem: Text {
        leftPadding: Theme.mediumSpacing
        verticalAlignment: Text.AlignVCenter
        text: box.displayText
        elide: Text.ElideRight
        font.pixelSize: Theme.fontSize
        color: box.currentIndex >= 0 && box.currentIndex < box.courses.length
               ? Converters.textColorOnLight(box.courses[box.currentIndex].color) : Theme.textColor
    }
    // The delegate reads the box's id (unqualified for qmllint of Qt 6.4).
    // qmllint disable unqualified
    delegate: ItemDelegate {
        id: course
        required property int index
        required property var modelData
        width: box.width
        highlighted: box.highlightedIndex === course.index
        // What a screen reader hears of the entry, which draws its text itself in the course's
        // colour: the entries were read unnamed.
        text: course.modelData.displayLongTitle
        contentItem: Text {
            text: course.text
            elide: Text.ElideRight
            font.pixelSize: Theme.fontSize
            color: Converters.textColorOnLight(course.modelData.color)
        }
    }
    // qmllint enable unqualified
}
