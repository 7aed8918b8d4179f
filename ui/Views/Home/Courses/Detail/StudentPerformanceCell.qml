import QtQuick
import Vellora.UI

// One cell of the grid: an attendance count, a remark status's count (shown when above 0) or a
// grade, which is a button that enters or overwrites the grade. An overwritten grade is bold in
// the course's colour; a grade with a remark is framed.
// A screen of the grid holds a few hundred cells, all made for its first frame: a cell is a handful
// of plain items (no styled control), and the grid lines are the root's colour showing past the
// card at the right and bottom edge.
Rectangle {
    id: root

    required property QtObject row
    required property int kind
    required property string text
    required property QtObject cell
    // Made at its column's width, which the grid then gives it: made narrower, its text was laid
    // out a second time when the grid widened it.
    required property int columnWidth
    readonly property StudentPerformanceCellViewModel cellModel: root.cell as StudentPerformanceCellViewModel
    readonly property bool isGrade: root.kind === 2 && root.cellModel !== null
    readonly property real buttonWidth: Math.min(60, root.width - 2 * Theme.tinySpacing)
    readonly property real buttonHeight: 40

    implicitWidth: root.columnWidth
    implicitHeight: 52
    color: Theme.dataGridGridLines

    Rectangle {
        width: root.width - 1
        height: root.height - 1
        color: Theme.cardBg
    }

    // The grade's button, made in grade cells only: made and hidden in the count cells, it was a
    // good part of each of a screen of cells. It reads the cell's id, which qmllint of Qt 6.4
    // reports as unqualified access.
    // qmllint disable unqualified
    Loader {
        anchors.centerIn: parent
        width: root.buttonWidth
        height: root.buttonHeight
        active: root.isGrade
        sourceComponent: Rectangle {
            objectName: "GradeCellButton"
            color: pointer.pressed ? Theme.buttonPressedBg : (pointer.containsMouse ? Theme.buttonHoveredBg : Theme.buttonBg)
            radius: Theme.smallRadius
            border.width: root.cellModel !== null ? root.cellModel.borderThickness : 0
            border.color: Theme.secondaryTextColor
            Accessible.role: Accessible.Button
            Accessible.name: root.cellModel !== null ? root.cellModel.displayName : ""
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

    // The count, or the grade on its button.
    Text {
        anchors.centerIn: parent
        width: root.isGrade ? root.buttonWidth : root.width
        height: root.isGrade ? root.buttonHeight : root.height
        visible: root.kind === 1 || root.isGrade || (root.kind === 3 && root.cellModel !== null && root.cellModel.isVisible)
        text: root.text
        color: root.isGrade ? Converters.textColorOnLight(root.cellModel.gradeColor) : Theme.textColor
        font.pixelSize: root.isGrade ? Theme.fontSize + 2 : Theme.fontSize
        font.weight: root.isGrade && root.cellModel.isBold ? Font.Bold : Font.Normal
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
