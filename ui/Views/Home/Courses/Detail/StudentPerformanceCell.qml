import QtQuick
import QtQuick.Controls
import Vellora.UI

// One cell of the grid: an attendance count, a remark status's count (shown when above 0) or a
// grade, which is a button that enters or overwrites the grade. An overwritten grade is bold in
// the course's colour; a grade with a remark is framed.
Rectangle {
    id: root

    required property QtObject row
    required property int kind
    required property string text
    required property QtObject cell
    readonly property StudentPerformanceCellViewModel cellModel: root.cell as StudentPerformanceCellViewModel

    implicitHeight: 52
    color: Theme.cardBg

    Text {
        anchors.fill: parent
        visible: root.kind === 1 || (root.kind === 3 && root.cellModel !== null && root.cellModel.isVisible)
        text: root.text
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    AbstractButton {
        id: gradeButton
        objectName: "GradeCellButton"
        visible: root.kind === 2 && root.cellModel !== null
        anchors.centerIn: parent
        width: Math.min(60, root.width - 2 * Theme.tinySpacing)
        height: 40
        hoverEnabled: true
        Accessible.name: root.cellModel !== null ? root.cellModel.displayName : ""
        onClicked: root.cellModel.clickedCommand.execute(undefined)

        background: Rectangle {
            color: gradeButton.down ? Theme.buttonPressedBg
                                    : (gradeButton.hovered ? Theme.buttonHoveredBg : Theme.buttonBg)
            radius: Theme.smallRadius
            border.width: root.cellModel !== null ? root.cellModel.borderThickness : 0
            border.color: Theme.secondaryTextColor
        }
        contentItem: Text {
            text: gradeButton.Accessible.name
            color: root.cellModel !== null ? Converters.textColorOnLight(root.cellModel.gradeColor) : Theme.textColor
            font.pixelSize: Theme.fontSize + 2
            font.weight: root.cellModel !== null && root.cellModel.isBold ? Font.Bold : Font.Normal
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: Theme.dataGridGridLines
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.dataGridGridLines
    }
}
