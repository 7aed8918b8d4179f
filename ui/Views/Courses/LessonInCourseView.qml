import QtQuick
import Vellora.UI

// One lesson of a course: its number, a strip in the course colour and a white card with the
// times, date, room, short plan, a cancelled notice, the grading button and the lesson's menu. A
// tap opens the lesson.
Item {
    id: card

    required property AppointmentViewModel lesson
    required property int index

    implicitHeight: Math.max(48, content.implicitContentHeight + 10)
    Accessible.role: Accessible.Button
    Accessible.name: card.lesson.displayShortDate + ", " + card.lesson.accessibleName
    Accessible.onPressAction: card.lesson.showAppointmentCommand.execute(undefined)
    // Opened by Tab and Return, Enter or Space as by a tap, before the card's own buttons.
    activeFocusOnTab: true
    onActiveFocusChanged: {
        if (card.activeFocus)
            KeyFocus.showInList(card)
    }
    Keys.onPressed: event => {
        if (KeyFocus.pressed(event))
            card.lesson.showAppointmentCommand.execute(undefined)
    }

    TapHandler {
        onTapped: card.lesson.showAppointmentCommand.execute(undefined)
    }

    Text {
        id: number
        width: 20
        height: parent.height
        rightPadding: Theme.narrowSpacing
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        text: String(card.index + 1)
        color: card.lesson.isPaleColor ? Theme.secondaryTextColor
                                          : Converters.textColorOnLight(card.lesson.color)
        font.pixelSize: Theme.smallFontSize
    }

    Rectangle {
        id: strip
        x: number.width
        width: 8
        height: parent.height
        radius: Theme.controlRadius
        color: card.lesson.color
        border.color: Theme.lightGrey
        border.width: card.lesson.isPaleColor ? 1 : 0
    }

    Rectangle {
        x: strip.x + 4
        width: parent.width - x
        height: parent.height
        radius: Theme.cardRadius
        // The focus ring while the card has the keys.
        border.width: card.activeFocus ? 2 : 0
        border.color: Theme.textColor
        color: Theme.cardBg

        // Placed by hand as a grid of two rows would place them: the times in the first column,
        // the date and room over the short plan, and at the right the cancelled notice, the grading
        // button and the menu button, each centred in the card's height. A grid layout with the
        // attached layout properties of its items was a good part of each card's making, and the
        // jump to the nearest lesson makes a screen of cards at once.
        Item {
            id: content

            // Sizes are whole pixels, rounded up, as a layout takes them.
            // The rows' heights as their texts need them; room the card has beyond that is shared
            // by both rows, and each text is centred in its row.
            readonly property real firstRowHeight: Math.ceil(Math.max(startTime.implicitHeight, date.implicitHeight, room.implicitHeight))
            readonly property real secondRowHeight: Math.ceil(Math.max(endTime.implicitHeight, description.implicitHeight))
            readonly property real textsHeight: content.firstRowHeight + Theme.tinySpacing + content.secondRowHeight
            readonly property real implicitContentHeight: Math.max(content.textsHeight, grading.implicitHeight, lessonMore.implicitHeight,
                                                                   canceledNotice.visible ? canceledNotice.implicitHeight : 0)
            readonly property real extraHeight: Math.max(0, content.height - content.textsHeight) / 2
            readonly property real secondRowTop: content.firstRowHeight + content.extraHeight + Theme.tinySpacing
            // Where the texts of the date's column end: before the notice, or the grading button.
            readonly property real textsEnd: (canceledNotice.visible ? canceledNotice.x : grading.x) - Theme.spacing

            x: Theme.spacing
            y: Theme.smallSpacing
            width: parent.width - Theme.spacing
            height: parent.height - 2 * Theme.smallSpacing

            function firstRowY(item) {
                return Math.round((content.firstRowHeight + content.extraHeight - item.implicitHeight) / 2)
            }
            function secondRowY(item) {
                return Math.round(content.secondRowTop + (content.secondRowHeight + content.extraHeight - item.implicitHeight) / 2)
            }

            Text {
                id: startTime
                y: content.firstRowY(startTime)
                text: card.lesson.displayStartTime
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            Text {
                id: endTime
                y: content.secondRowY(endTime)
                text: card.lesson.displayEndTime
                color: Theme.secondaryTextColor
                font.pixelSize: Theme.fontSize
            }
            Text {
                id: date
                x: Math.ceil(Math.max(startTime.implicitWidth, endTime.implicitWidth)) + Theme.spacing
                y: content.firstRowY(date)
                width: Math.max(0, Math.min(Math.ceil(date.implicitWidth), content.textsEnd - date.x))
                text: card.lesson.displayShortDate
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Text {
                id: room
                x: date.x + date.width + Theme.spacing
                y: content.firstRowY(room)
                width: Math.max(0, content.textsEnd - room.x)
                text: card.lesson.room.length > 0 ? "| " + card.lesson.room : ""
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                font.weight: Font.Light
                elide: Text.ElideRight
            }
            Text {
                id: description
                x: date.x
                y: content.secondRowY(description)
                width: Math.max(0, content.textsEnd - description.x)
                text: card.lesson.descriptionShort
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                elide: Text.ElideRight
            }
            // Made for a cancelled lesson only, as few lessons are. The notice reads the card's id
            // (unqualified for qmllint of Qt 6.4).
            // qmllint disable unqualified
            Loader {
                id: canceledNotice
                x: grading.x - Theme.spacing - canceledNotice.width
                y: Math.round((content.height - canceledNotice.height) / 2)
                width: Math.ceil(canceledNotice.implicitWidth)
                height: Math.ceil(canceledNotice.implicitHeight)
                active: card.lesson.isCanceled
                visible: card.lesson.isCanceled

                sourceComponent: Rectangle {
                    implicitWidth: canceled.implicitWidth + 10
                    implicitHeight: canceled.implicitHeight + 4
                    color: Theme.attentionBg

                    Column {
                        id: canceled
                        anchors.centerIn: parent

                        Text {
                            text: Tr.text("AppointmentCanceled")
                            color: Theme.attentionFg
                            font.pixelSize: Theme.smallFontSize
                            font.weight: Font.DemiBold
                        }
                        Text {
                            width: Math.min(implicitWidth, 200)
                            text: card.lesson.cancelReason
                            color: Theme.attentionFg
                            font.pixelSize: Theme.smallFontSize
                            elide: Text.ElideRight
                        }
                    }
                }
            }
            // qmllint enable unqualified
            RowCommandButton {
                id: grading
                objectName: "GradingButton"
                x: lessonMore.x - Theme.spacing - grading.width
                y: Math.round((content.height - grading.height) / 2)
                glyph: Glyphs.certificateIcon
                text: Tr.text("Grading")
                // Dimmed while no grade was given in the lesson, and still usable.
                command: card.lesson.showAppointmentGradingCommand
                opacity: card.lesson.hasGrades ? 1 : 0.2
            }
            RowMenuButton {
                id: lessonMore
                objectName: "MoreButton"
                x: content.width - Theme.smallSpacing - lessonMore.width
                y: Math.round((content.height - lessonMore.height) / 2)
                // The entries are built when the menu opens, with the state of that moment: built
                // for every card, they cost more than the card.
                onOpening: lessonMore.menuItems = card.lesson.menuItems
                onMenuChanged: {
                    if (lessonMore.menu !== null)
                        lessonMore.menu.objectName = "LessonMenu"
                }
            }
        }
    }
}
