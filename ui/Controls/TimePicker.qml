import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// A time field that opens hour and minute wheels. It reports each opening and closing of its
// popup (opened, closed); the chosen time is `minutes` since midnight, set on accept and reported
// (picked).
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
        spacing: 8
        Text {
            Layout.fillWidth: true
            text: control.text
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
            elide: Text.ElideRight
        }
        GlyphText {
            glyph: Glyphs.clockIcon
            font.pixelSize: 16
        }
    }

    onClicked: popup.open()

    Popup {
        id: popup

        y: control.height
        padding: 8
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
            radius: 4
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
                    control.minutes = hours.currentIndex * 60 + minuteWheel.currentIndex
                    control.picked(control.minutes)
                    popup.close()
                }
            }
        }
    }
}
