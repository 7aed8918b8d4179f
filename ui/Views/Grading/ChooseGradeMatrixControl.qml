import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The grades of a scale as buttons, best first and the no-grade button last, row by row in as
// many columns as the scale calls for; the current grade in the course colour. A long scale (the
// percentages) scrolls inside the dialog.
ScrollView {
    id: root

    required property ChooseGradeViewModel viewModel

    implicitWidth: grid.implicitWidth
    implicitHeight: Math.min(grid.implicitHeight, 6 * (40 + Theme.pagePadding))
    contentWidth: grid.implicitWidth
    contentHeight: grid.implicitHeight
    clip: true
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    GridLayout {
        id: grid

        columns: root.viewModel.columns
        columnSpacing: Theme.pagePadding
        rowSpacing: Theme.pagePadding

        Repeater {
            model: root.viewModel.possibleGrades

            Button {
                id: button

                required property GradeToChooseViewModel modelData

                objectName: "GradeButton"
                Layout.preferredWidth: 60
                Layout.preferredHeight: 40
                padding: 0
                text: button.modelData.displayGrade
                font.pixelSize: Theme.fontSize + 1
                Accessible.name: button.modelData.displayGrade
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
                onClicked: button.modelData.chooseGradeCommand.execute(undefined)
            }
        }
    }
}
