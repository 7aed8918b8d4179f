import QtQuick
import QtQuick.Layouts
import Vellora.UI

// One lesson at which something was noted for the student: date and time, topic, the remark line,
// the icons of the reusable remarks and the attendance marks. A click opens the lesson.
Rectangle {
    id: card

    // Null for a moment when the card outlives its lesson entry: a list lets go of removed cards only
    // when it next lays out, and keeps cards for the next student's lessons, while an entry goes
    // with its student. The card then shows nothing until it is given an entry again.
    required property StudentInCourseRemarkViewModel remark

    implicitHeight: layout.implicitHeight + 2 * Theme.narrowSpacing
    color: Theme.cardBg
    radius: Theme.smallRadius
    Accessible.role: Accessible.Button
    Accessible.name: card.remark?.displayTitle ?? ""
    Accessible.onPressAction: card.open()

    // Opens the lesson, as a tap on the card does.
    function open() {
        if (card.remark !== null && card.remark.showAppointmentCommand.canExecute)
            card.remark.showAppointmentCommand.execute(undefined)
    }

    Rectangle {
        width: 4
        height: parent.height
        radius: 2
        color: card.remark?.courseColor ?? "transparent"
    }

    TapHandler {
        onTapped: card.open()
    }

    GridLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 4 + Theme.spacing
        anchors.rightMargin: Theme.spacing
        anchors.topMargin: Theme.narrowSpacing
        anchors.bottomMargin: Theme.narrowSpacing
        columns: 3
        rowSpacing: Theme.tinySpacing
        columnSpacing: Theme.spacing

        Text {
            Layout.fillWidth: true
            text: card.remark?.displayTitle ?? ""
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
            font.weight: Font.DemiBold
        }
        Text {
            Layout.columnSpan: 2
            Layout.alignment: Qt.AlignRight
            text: card.remark?.time ?? ""
            color: Theme.secondaryTextColor
            font.pixelSize: Theme.fontSize
        }
        Text {
            Layout.columnSpan: 3
            Layout.fillWidth: true
            visible: text !== ""
            text: card.remark?.descriptionShort ?? ""
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        Text {
            Layout.fillWidth: true
            text: card.remark?.remarks ?? ""
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        Row {
            spacing: Theme.smallSpacing
            // The card's next lesson takes over the same icons.
            Repeater {
                model: ObjectRowsModel {
                    objects: card.remark?.remarkStatuus ?? []
                }
                delegate: GlyphText {
                    required property RemarkStatusViewModel object
                    visible: object.hasIcon
                    glyph: object.selectedIconPath
                }
            }
        }
        Row {
            spacing: Theme.smallSpacing
            ModifiedIconControl {
                width: 32
                height: 32
                visible: card.remark !== null && (card.remark.isMissingWithoutExcuse || card.remark.isExcused)
                showModifier: true
                glyph: Glyphs.peopleIcon
                modifierIcon: card.remark?.isExcused ? "E" : "?"
            }
            ModifiedIconControl {
                width: 32
                height: 32
                visible: card.remark !== null && (card.remark.isLate || card.remark.isLateExcused)
                showModifier: true
                glyph: Glyphs.clockIcon
                modifierIcon: card.remark?.isLateExcused ? "E" : "?"
            }
            ModifiedIconControl {
                width: 32
                height: 32
                visible: card.remark?.isHomeworkMissing ?? false
                showModifier: true
                glyph: Glyphs.dictionaryIcon
            }
            ModifiedIconControl {
                width: 32
                height: 32
                visible: card.remark?.isMaterialMissing ?? false
                showModifier: true
                glyph: Glyphs.libraryIcon
            }
        }
    }
}
