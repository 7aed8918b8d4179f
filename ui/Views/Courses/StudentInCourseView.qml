import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// One student of a course: the avatar on the card's left edge, the name, and how often the student
// was absent, late or without homework or material. A tap opens the student.
Item {
    id: card

    required property StudentPerformanceViewModel modelData
    readonly property StudentViewModel student: card.modelData.student
    readonly property real avatarSize: 50

    implicitHeight: avatarSize

    TapHandler {
        onTapped: card.student.showCommand.execute(undefined)
    }

    Rectangle {
        x: card.avatarSize / 2
        width: parent.width - x
        height: parent.height
        radius: Theme.cardRadius
        color: Theme.dialogBg

        FontMetrics {
            id: countMetrics
            font.pixelSize: Theme.fontSize
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: card.avatarSize / 2 + 10
            anchors.rightMargin: Theme.spacing
            spacing: Theme.tinySpacing

            Text {
                objectName: "StudentName"
                Layout.fillWidth: true
                text: card.student.displayName
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                elide: Text.ElideRight
            }

            Repeater {
                // Each kind of note shows with its count only when it happened.
                model: [
                    { glyph: Glyphs.contactIcon, modifier: "?", count: card.modelData.missingNoExcuseCount, extra: "", tip: "RemarksMissingNoExcuse" },
                    { glyph: Glyphs.contactIcon, modifier: "E", count: card.modelData.missingWithExcuseCount, extra: "", tip: "RemarksExcused" },
                    { glyph: Glyphs.clockIcon, modifier: "?", count: card.modelData.lateCount, extra: card.modelData.displayLateText, tip: "RemarksLate" },
                    { glyph: Glyphs.clockIcon, modifier: "E", count: card.modelData.lateExcusedCount, extra: card.modelData.displayLateExcusedText, tip: "RemarksExcusedLate" },
                    { glyph: Glyphs.dictionaryIcon, modifier: "?", count: card.modelData.noHomeworkCount, extra: "", tip: "RemarksNoHomework" },
                    { glyph: Glyphs.libraryIcon, modifier: "?", count: card.modelData.noMaterialCount, extra: "", tip: "RemarksNoMaterial" }
                ]

                Row {
                    id: note

                    required property var modelData

                    // A note that did not happen keeps its place, so the kinds stand in columns
                    // from card to card.
                    opacity: note.modelData.count > 0 ? 1 : 0
                    spacing: Theme.tinySpacing

                    ModifiedIconControl {
                        width: 30
                        height: 30
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: note.modelData.glyph
                        showModifier: true
                        modifierIcon: note.modelData.modifier
                        color: Theme.secondaryTextColor
                        ToolTip.visible: noteHover.hovered
                        ToolTip.text: Tr.text(note.modelData.tip)

                        HoverHandler {
                            id: noteHover
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(implicitWidth, note.modelData.extra.length > 0
                                        ? countMetrics.advanceWidth("00 (00 min.)") + rightPadding
                                        : countMetrics.advanceWidth("00") + rightPadding)
                        rightPadding: 6
                        text: note.modelData.extra.length > 0 ? note.modelData.count + " " + note.modelData.extra
                                                              : String(note.modelData.count)
                        color: Theme.secondaryTextColor
                        font.pixelSize: Theme.fontSize
                    }
                }
            }
        }
    }

    AvatarControl {
        width: card.avatarSize
        height: card.avatarSize
        imageSource: card.student.imageSource
        initials: card.student.initials
    }
}
