import QtQuick
import QtQuick.Controls
import Vellora.UI

// The grade of a student as a square button that opens the grade chooser.
Button {
    id: button

    required property StudentInCourseAppointmentGradeViewModel row
    property real size: 45

    implicitWidth: button.size
    implicitHeight: button.size
    // All of them: the style's buttons set a horizontal padding of their own, which left a square of
    // 40 too little room for a grade of two characters ("1+" showed blank or as "…").
    padding: 0
    horizontalPadding: 0
    verticalPadding: 0
    flat: true
    text: button.row.displayGrade
    enabled: button.row.chooseGradeCommand.canExecute
    // The grade in words: a student not graded yet shows a dash, which a screen reader read as
    // "-" or as nothing.
    readonly property string spokenGrade: Converters.spokenGrade(button.text)
    // Named by what it is, with the grade beside the name, as a box is named by its label.
    Accessible.name: Tr.text("Grade")
    Accessible.description: button.spokenGrade

    contentItem: Text {
        text: button.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: Theme.textColor
        font.pixelSize: Theme.fontSize + 4
    }
    background: Rectangle {
        radius: 4
        color: button.down ? Theme.buttonPressedBg : button.hovered ? Theme.buttonHoveredBg : "transparent"
        border.color: button.visualFocus ? Theme.textColor : "transparent"
    }

    onClicked: button.row.chooseGradeCommand.execute(undefined)
}
