import QtQuick
import Vellora.UI

// A white square button of an attendance row or seat: a glyph with its optional mark, running its
// command.
CardButton {
    id: control

    property string glyph: ""
    property string modifierIcon: "?"
    property bool showModifier: false

    implicitWidth: 45
    implicitHeight: 45

    Rectangle {
        anchors.fill: parent
        radius: Theme.controlRadius
        color: control.down ? Theme.buttonPressedBg : control.hovered ? Theme.buttonHoveredBg : Theme.surfaceBg
        border.color: Theme.lightGrey
        border.width: 1
    }
    Item {
        anchors.fill: parent
        anchors.leftMargin: control.leftPadding
        anchors.rightMargin: control.rightPadding

        ModifiedIconControl {
            anchors.centerIn: parent
            width: 40
            height: 40
            glyph: control.glyph
            modifierIcon: control.modifierIcon
            showModifier: control.showModifier
            color: control.enabled ? Theme.textColor : Theme.secondaryTextColor
        }
    }
}
