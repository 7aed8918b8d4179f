import QtQuick
import Vellora.UI

// The sixteen course colours as squares in rows; the chosen one carries a ring. Arrow keys move
// the choice, and each square says its colour to a screen reader.
Flow {
    id: picker

    // The palette's colour texts in value order.
    required property var colors
    // Their names, in the same order, as a screen reader says each square.
    required property var names
    // The index of the chosen colour.
    property int currentIndex: 0
    signal picked(int index)

    spacing: 6
    activeFocusOnTab: true
    Keys.onLeftPressed: picker.picked(Math.max(0, picker.currentIndex - 1))
    Keys.onRightPressed: picker.picked(Math.min(picker.colors.length - 1, picker.currentIndex + 1))

    // The squares read the picker's id, which qmllint of Qt 6.4 reports as unqualified access
    // (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
    // qmllint disable unqualified
    Repeater {
        model: picker.colors

        Rectangle {
            id: square

            required property string modelData
            required property int index

            width: 28
            height: 28
            radius: Theme.controlRadius
            color: "transparent"
            border.width: 2
            border.color: square.index === picker.currentIndex
                          ? (picker.activeFocus ? Theme.accentColor : Theme.textColor) : "transparent"
            Accessible.role: Accessible.RadioButton
            Accessible.name: picker.names[square.index]
            Accessible.checkable: true
            Accessible.checked: square.index === picker.currentIndex
            // A screen reader's toggle or press picks the colour as a click does.
            Accessible.onToggleAction: picker.picked(square.index)
            Accessible.onPressAction: picker.picked(square.index)

            Rectangle {
                anchors.centerIn: parent
                width: 20
                height: 20
                color: square.modelData
            }
            MouseArea {
                anchors.fill: parent
                onClicked: picker.picked(square.index)
            }
        }
    }
}
