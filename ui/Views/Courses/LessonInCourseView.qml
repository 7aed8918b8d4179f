import QtQuick
import QtQuick.Layouts
import Vellora.UI

// One lesson of a course: its number, a strip in the course colour and a white card with the
// times, date, room, short plan, a cancelled notice, the grading button and the lesson's menu. A
// tap opens the lesson.
Item {
    id: card

    required property AppointmentViewModel lesson
    required property int index

    implicitHeight: Math.max(48, content.implicitHeight + 10)
    Accessible.role: Accessible.Button
    Accessible.name: card.lesson.displayShortDate + ", " + card.lesson.accessibleName
    Accessible.onPressAction: card.lesson.showAppointmentCommand.execute(undefined)
    // Opened by Tab and Return, Enter or Space as by a tap, before the card's own buttons.
    activeFocusOnTab: true
    onActiveFocusChanged: {
        if (card.activeFocus)
            KeyFocus.showInList(card)
    }
    Keys.onReturnPressed: event => card.openByKey(event)
    Keys.onEnterPressed: event => card.openByKey(event)
    Keys.onSpacePressed: event => card.openByKey(event)

    function openByKey(event) {
        if (!event.isAutoRepeat)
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

        GridLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: Theme.spacing
            anchors.topMargin: Theme.smallSpacing
            anchors.bottomMargin: Theme.smallSpacing
            columns: 6
            rows: 2
            columnSpacing: Theme.spacing
            rowSpacing: Theme.tinySpacing

            Text {
                Layout.row: 0
                Layout.column: 0
                text: card.lesson.displayStartTime
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            Text {
                Layout.row: 1
                Layout.column: 0
                text: card.lesson.displayEndTime
                color: Theme.secondaryTextColor
                font.pixelSize: Theme.fontSize
            }
            Text {
                Layout.row: 0
                Layout.column: 1
                text: card.lesson.displayShortDate
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Text {
                Layout.row: 0
                Layout.column: 2
                Layout.fillWidth: true
                text: card.lesson.room.length > 0 ? "| " + card.lesson.room : ""
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                font.weight: Font.Light
                elide: Text.ElideRight
            }
            Text {
                Layout.row: 1
                Layout.column: 1
                Layout.columnSpan: 2
                Layout.fillWidth: true
                text: card.lesson.descriptionShort
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                elide: Text.ElideRight
            }
            // Made for a cancelled lesson only, as few lessons are. The notice reads the card's id
            // (unqualified for qmllint of Qt 6.4).
            // qmllint disable unqualified
            Loader {
                Layout.row: 0
                Layout.rowSpan: 2
                Layout.column: 3
                Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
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
            IconButton {
                objectName: "GradingButton"
                Layout.row: 0
                Layout.rowSpan: 2
                Layout.column: 4
                white: true
                glyph: Glyphs.certificateIcon
                text: Tr.text("Grading")
                // Dimmed while no grade was given in the lesson, and still usable.
                command: card.lesson.showAppointmentGradingCommand
                opacity: card.lesson.hasGrades ? 1 : 0.2
            }
            IconButton {
                id: lessonMore
                objectName: "MoreButton"
                Layout.row: 0
                Layout.rowSpan: 2
                Layout.column: 5
                Layout.rightMargin: Theme.smallSpacing
                white: true
                glyph: Glyphs.moreIcon
                text: Tr.text("More")
                // The menu is made at its first opening (a menu for every card cost more than the
                // card) and built when it opens, with the state of that moment.
                property MenuEntries lessonMenu: null
                onClicked: {
                    if (lessonMore.lessonMenu === null)
                        lessonMore.lessonMenu = lessonMenuComponent.createObject(lessonMore)
                    lessonMore.lessonMenu.openFor(card.lesson.menuItems, lessonMore)
                }

                Component {
                    id: lessonMenuComponent

                    MenuEntries {
                        objectName: "LessonMenu"
                    }
                }
            }
        }
    }
}
