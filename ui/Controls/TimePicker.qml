import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// A time field that opens hour and minute wheels. It reports each opening and closing of its
// popup (opened, closed) and, on accept, the chosen time in minutes since midnight (picked). It
// shows `minutes` and never writes it: the owner stores the picked time.
Button {
    id: control

    property int minutes: 8 * 60
    signal opened()
    signal closed()
    signal picked(int minutes)

    readonly property alias popupVisible: popup.visible

    focusPolicy: Qt.ClickFocus
    implicitWidth: Math.max(Theme.timePickerMinWidth, implicitContentWidth + leftPadding + rightPadding)
    text: Converters.timeText(control.minutes)

    contentItem: RowLayout {
        spacing: Theme.mediumSpacing
        Text {
            Layout.fillWidth: true
            text: control.text
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
            elide: Text.ElideRight
        }
        GlyphText {
            glyph: Glyphs.clockIcon
            font.pixelSize: Theme.fontSize
        }
    }

    onClicked: popup.open()

    Popup {
        id: popup

        y: control.height
        padding: Theme.mediumSpacing
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onOpened: {
            // Jump to the time at once instead of spinning the wheels there.
            hours.positionViewAtIndex(Math.floor(control.minutes / 60), Tumbler.Center)
            minuteWheel.positionViewAtIndex(control.minutes % 60, Tumbler.Center)
            control.opened()
        }
        onClosed: control.closed()

        background: Rectangle {
            color: Theme.dialogBg
            border.color: Theme.lightGrey
            radius: Theme.controlRadius
        }

        ColumnLayout {
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Tumbler {
                    id: hours
                    model: Converters.clockNumberTexts(24)
                    visibleItemCount: 3
                    font.pixelSize: Theme.fontSize
                }
                Text {
                    text: ":"
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
                Tumbler {
                    id: minuteWheel
                    model: Converters.clockNumberTexts(60)
                    visibleItemCount: 3
                    font.pixelSize: Theme.fontSize
                }
            }
            IconButton {
                Layout.alignment: Qt.AlignHCenter
                round: true
                glyph: Glyphs.acceptIcon
                text: Tr.text("Choose")
                onClicked: {
                    control.picked(hours.currentIndex * 60 + minuteWheel.currentIndex)
                    popup.close()
                }
            }
        }
    }
}
