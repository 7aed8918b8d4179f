import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// A time field that opens hour and minute wheels. It reports each opening and closing of its
// popup (opened, closed) and, on accept, the chosen time in minutes since midnight (picked). It
// shows `minutes` and never writes it: the owner stores the picked time.
// The wheels turn by drag, by the mouse wheel and by the Up and Down keys (Left and Right go from
// one to the other; in the field Up and Down turn the minutes), and a click on a value takes it; a
// time typed above them ("8:15", "0815") sets them. Enter takes the time shown.
Button {
    id: control

    property int minutes: 8 * 60
    signal opened()
    signal closed()
    signal picked(int minutes)

    readonly property alias popupVisible: popup.visible

    implicitWidth: Math.max(Theme.timePickerMinWidth, implicitContentWidth + leftPadding + rightPadding)
    text: Converters.timeText(control.minutes)
    // A screen reader hears what the field holds, by the label that names it (FieldLabel), and its
    // time beside the name, as a box tells its entry: the field was named by its time alone.
    Accessible.description: Accessible.name !== control.text ? control.text : ""

    contentItem: RowLayout {
        spacing: Theme.mediumSpacing
        // Disabled (under a dialog's dimming) it greys as a button does; in the text colour it
        // stood out as the one live control of the page.
        Text {
            Layout.fillWidth: true
            text: control.text
            color: control.enabled ? Theme.textColor : Theme.secondaryTextColor
            font.pixelSize: Theme.fontSize
            elide: Text.ElideRight
        }
        GlyphText {
            glyph: Glyphs.clockIcon
            color: control.enabled ? Theme.textColor : Theme.secondaryTextColor
            font.pixelSize: Theme.fontSize
        }
    }

    // Space opens the field. Return and Enter, which press a button, are the dialog's while the
    // field is closed, as on a closed drop-down box (KeyFocus.pressByKey): Enter on the field just
    // given its value opened it again instead of adding the entry.
    readonly property bool leavesEnterToDialog: true
    onClicked: popup.open()

    Popup {
        id: popup

        function choose() {
            control.picked(hours.currentIndex * 60 + minuteWheel.currentIndex)
            popup.close()
        }

        // The field says what the wheels show once they were turned.
        function showInField() {
            typed.text = Converters.timeText(hours.currentIndex * 60 + minuteWheel.currentIndex)
            typed.selectAll()
        }

        function show(minutes) {
            hours.currentIndex = Math.floor(minutes / 60)
            minuteWheel.currentIndex = minutes % 60
            hours.positionViewAtIndex(hours.currentIndex, Tumbler.Center)
            minuteWheel.positionViewAtIndex(minuteWheel.currentIndex, Tumbler.Center)
        }

        y: control.height
        // Within the window: a field near its bottom opened the calendar half out of sight.
        margins: Theme.smallSpacing
        padding: Theme.mediumSpacing
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onAboutToShow: {
            typed.text = Converters.timeText(control.minutes)
            typed.selectAll()
            typed.forceActiveFocus(Qt.PopupFocusReason)
        }
        onOpened: {
            // Jump to the time at once instead of spinning the wheels there.
            popup.show(control.minutes)
            control.opened()
        }
        onClosed: {
            KeyFocus.keysBackFromPopup(control)
            control.closed()
        }

        background: Rectangle {
            color: Theme.dialogBg
            border.color: Theme.lightGrey
            radius: Theme.controlRadius
        }

        // A wheel of the clock's numbers that also turns by the mouse wheel and the arrow keys, and
        // takes a clicked value.
        component ClockWheel: Tumbler {
            id: wheel

            // Enter on the wheel: the time shown is taken.
            signal chosen()
            // The wheel was turned by the mouse wheel, a key or a click, not by a typed time.
            signal turnedByHand()

            function turn(steps) {
                wheel.currentIndex = ((wheel.currentIndex + steps) % wheel.count + wheel.count) % wheel.count
                wheel.turnedByHand()
            }

            visibleItemCount: 3
            font.pixelSize: Theme.fontSize
            focusPolicy: Qt.StrongFocus
            Keys.onUpPressed: wheel.turn(-1)
            Keys.onDownPressed: wheel.turn(1)
            Keys.onReturnPressed: wheel.chosen()
            Keys.onEnterPressed: wheel.chosen()

            WheelHandler {
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                onWheel: event => {
                    const steps = Math.round(event.angleDelta.y / 120)
                    wheel.turn(steps !== 0 ? -steps : (event.angleDelta.y > 0 ? -1 : 1))
                }
            }

            // The values read the wheel's id (unqualified for qmllint of Qt 6.4).
            // qmllint disable unqualified
            delegate: Component {
                Text {
                    id: value

                    required property var modelData
                    required property int index

                    text: value.modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.textColor
                    font: wheel.font
                    opacity: 1.0 - Math.abs(value.Tumbler.displacement) / (wheel.visibleItemCount / 2)

                    TapHandler {
                        onTapped: {
                            wheel.currentIndex = value.index
                            wheel.turnedByHand()
                        }
                    }
                }
            }
            // qmllint enable unqualified

            FocusRing {
                shown: wheel.activeFocus
            }
        }

        ColumnLayout {
            TextField {
                id: typed
                objectName: "TimePickerTypedTime"

                // The typed time in minutes since midnight, -1 while the text is no time.
                readonly property int typedMinutes: Converters.parseTimeText(typed.text)

                Layout.fillWidth: true
                focus: true
                font.pixelSize: Theme.fontSize
                inputMethodHints: Qt.ImhPreferNumbers
                placeholderText: Tr.text("TypeTime")
                Accessible.name: Tr.text("TypeTime")
                color: typed.typedMinutes < 0 && typed.text.length > 0 ? Theme.validationErrorFg : Theme.textColor
                // Read here, not from typedMinutes: the edit is reported before that follows it.
                onTextEdited: {
                    const minutes = Converters.parseTimeText(typed.text)
                    if (minutes >= 0)
                        popup.show(minutes)
                }
                // The arrow keys turn the minutes' wheel from the field as on the wheel itself.
                Keys.onUpPressed: minuteWheel.turn(-1)
                Keys.onDownPressed: minuteWheel.turn(1)
                Keys.onReturnPressed: {
                    if (typed.typedMinutes >= 0 || typed.text.length === 0)
                        popup.choose()
                }
                Keys.onEnterPressed: {
                    if (typed.typedMinutes >= 0 || typed.text.length === 0)
                        popup.choose()
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                ClockWheel {
                    id: hours
                    objectName: "TimePickerHours"
                    model: Converters.clockNumberTexts(24)
                    Accessible.name: Tr.text("Hours")
                    Keys.onRightPressed: minuteWheel.forceActiveFocus(Qt.TabFocusReason)
                    onChosen: popup.choose()
                    onTurnedByHand: popup.showInField()
                }
                Text {
                    text: ":"
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
                ClockWheel {
                    id: minuteWheel
                    objectName: "TimePickerMinutes"
                    model: Converters.clockNumberTexts(60)
                    Accessible.name: Tr.text("Minutes")
                    Keys.onLeftPressed: hours.forceActiveFocus(Qt.TabFocusReason)
                    onChosen: popup.choose()
                    onTurnedByHand: popup.showInField()
                }
            }
            IconButton {
                objectName: "TimePickerChoose"
                Layout.alignment: Qt.AlignHCenter
                round: true
                glyph: Glyphs.acceptIcon
                text: Tr.text("Choose")
                onClicked: popup.choose()
            }
        }
    }
}
