import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The grades of a scale as buttons, best first and the no-grade button last, row by row in as
// many columns as the scale calls for; the current grade in the course colour. A long scale (the
// percentages) scrolls inside the dialog. A class is graded without the mouse: the first grade
// holds the keys when the matrix takes them, Tab and the arrows move between the grades, Enter or
// Space chooses one.
ScrollView {
    id: root

    required property ChooseGradeViewModel viewModel

    implicitWidth: grid.implicitWidth
    implicitHeight: Math.min(grid.implicitHeight, 6 * (40 + Theme.pagePadding))
    contentWidth: grid.implicitWidth
    contentHeight: grid.implicitHeight
    clip: true
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    // Moves the keys from the grade at the index by the step, staying put at the matrix's ends.
    function moveFocus(index, step) {
        const target = index + step
        if (target >= 0 && target < grades.count)
            grades.itemAt(target).forceActiveFocus(Qt.TabFocusReason)
    }

    GridLayout {
        id: grid

        columns: root.viewModel.columns
        columnSpacing: Theme.pagePadding
        rowSpacing: Theme.pagePadding

        Repeater {
            id: grades

            model: root.viewModel.possibleGrades

            Button {
                id: button

                required property int index
                required property GradeToChooseViewModel modelData

                objectName: "GradeButton"
                Layout.preferredWidth: 60
                Layout.preferredHeight: 40
                padding: 0
                focus: button.index === 0
                // Unlike the form buttons, the grades are what the keys are for.
                focusPolicy: Qt.StrongFocus
                text: button.modelData.displayGrade
                font.pixelSize: Theme.fontSize + 1
                // The choice of no grade is told in words, not as its dash.
                Accessible.name: Converters.spokenGrade(button.text)
                contentItem: Text {
                    text: button.text
                    font: button.font
                    color: button.modelData.gradeColor
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Theme.smallFontSize
                    elide: Text.ElideRight
                }
                background: Rectangle {
                    radius: 4
                    color: button.down ? Theme.buttonPressedBg
                         : button.hovered ? Theme.buttonHoveredBg : Theme.buttonBg
                    border.color: button.activeFocus ? Theme.accentColor : Theme.lightGrey
                    border.width: button.activeFocus ? 2 : 1
                }
                Keys.onReturnPressed: button.choose()
                Keys.onEnterPressed: button.choose()
                // The delegate reads the matrix's ids (unqualified for qmllint of Qt 6.4, bound in 6.5).
                // qmllint disable unqualified
                Keys.onLeftPressed: root.moveFocus(button.index, -1)
                Keys.onRightPressed: root.moveFocus(button.index, 1)
                Keys.onUpPressed: root.moveFocus(button.index, -grid.columns)
                Keys.onDownPressed: root.moveFocus(button.index, grid.columns)
                // qmllint enable unqualified
                onClicked: button.choose()

                function choose() {
                    button.modelData.chooseGradeCommand.execute(undefined)
                }
            }
        }
    }
}
