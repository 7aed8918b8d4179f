import QtQuick
import Vellora.UI

// One cell of the grid: an attendance count, a remark status's count (shown when above 0) or a
// grade, which is a button that enters or overwrites the grade. An overwritten grade is bold in
// the course's colour; a grade with a remark is framed.
// A screen of the grid holds a few hundred cells: a cell is its text, the card with the grid lines
// behind it, and in grade cells only the grade's button. The text is the model's as it shows
// (empty where nothing shows), read from no cell's view model.
Text {
    id: root

    required property QtObject row
    required property int kind
    // The text shown, from the model's display role: a Text's own text marked required cost more
    // than the rest of a cell's making.
    required property string display
    required property QtObject cell
    // Made at its column's width, which the grid then gives it: made narrower, its text was laid
    // out a second time when the grid widened it.
    required property int columnWidth
    readonly property StudentPerformanceCellViewModel cellModel: root.cell as StudentPerformanceCellViewModel
    readonly property bool isGrade: root.kind === 2 && root.cellModel !== null

    text: root.display
    width: root.columnWidth
    height: 52
    color: root.isGrade ? Converters.textColorOnLight(root.cellModel.gradeColor) : Theme.textColor
    font.pixelSize: root.isGrade ? Theme.fontSize + 2 : Theme.fontSize
    font.weight: root.isGrade && root.cellModel.isBold ? Font.Bold : Font.Normal
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight

    // The card under the text, framed in the grid lines' colour. Drawn a pixel above and left of
    // the cell, its top and left edge fall on the lines of the cells above and before it (or
    // outside the grid), so that each line is one pixel wide at the cell's right and bottom edge.
    Rectangle {
        x: -1
        y: -1
        z: -1
        width: root.width + 1
        height: root.height + 1
        color: Theme.cardBg
        border.color: Theme.dataGridGridLines
    }

    // The grade's button under the grade, made in grade cells only: made and hidden in the count
    // cells, it was a good part of each of a screen of cells. It reads the cell's id, which the
    // linter of Qt 6.4 reports as unqualified access.
    // qmllint disable unqualified
    Loader {
        x: (root.width - width) / 2
        y: 6
        z: -1
        width: Math.min(60, root.width - 2 * Theme.tinySpacing)
        height: 40
        active: root.isGrade
        sourceComponent: Rectangle {
            objectName: "GradeCellButton"
            color: pointer.pressed ? Theme.buttonPressedBg : (pointer.containsMouse ? Theme.buttonHoveredBg : Theme.buttonBg)
            radius: Theme.smallRadius
            border.width: root.cellModel.borderThickness
            border.color: Theme.secondaryTextColor
            Accessible.role: Accessible.Button
            Accessible.name: root.cellModel.displayName
            Accessible.onPressAction: root.cellModel.clickedCommand.execute(undefined)

            MouseArea {
                id: pointer
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.cellModel.clickedCommand.execute(undefined)
            }
        }
    }
    // qmllint enable unqualified
}
