import QtQuick
import QtQuick.Controls.impl
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// White buttons with a light outline, grey while pressed. A highlighted button (a dialog's primary
// one) wears an outline in the accent colour, so it stands out without looking disabled. Tab
// reaches every button, which then wears the focus ring; Enter presses it as Space does.
Basic.Button {
    id: control

    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: event => KeyFocus.pressByKey(control, event)
    Keys.onEnterPressed: event => KeyFocus.pressByKey(control, event)

    // Qt's buttons offer a screen reader a press action that does nothing: pressed through it, the
    // button runs as by Space. A handler of the button's own leaves its name to the button, which
    // Qt then no longer fills in.
    Accessible.onPressAction: ButtonKeys.press(control)
    Accessible.name: control.text

    FocusRing {
        shown: control.visualFocus
    }
    font.pixelSize: Theme.fontSize
    onActiveFocusChanged: KeyFocus.showWhenReachedByKeys(control)
    padding: 6
    horizontalPadding: 12

    contentItem: IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.enabled ? Theme.textColor : Theme.secondaryTextColor
    }

    background: Rectangle {
        implicitWidth: 80
        implicitHeight: Theme.buttonHeight
        visible: !control.flat || control.down || control.checked || control.hovered
        radius: 4
        color: control.down || control.checked ? Theme.buttonPressedBg
             : control.hovered ? Theme.buttonHoveredBg
             : control.flat ? "transparent" : Theme.buttonBg
        border.color: control.flat ? "transparent"
                    : control.highlighted && control.enabled ? Theme.accentColor : Theme.lightGrey
        border.width: control.highlighted && control.enabled ? 2 : 1
    }
}
