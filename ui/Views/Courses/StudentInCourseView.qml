import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// One student of a course: the avatar on the card's left edge, the name, how often the student was
// absent, late or without homework or material, the reusable remarks given, and the grades per
// category (every grade with "Show all grades"). A tap opens the student's grades in the course;
// the menu removes the student from the course.
Item {
    id: card

    required property QtObject row
    readonly property StudentPerformanceViewModel student: card.row as StudentPerformanceViewModel
    readonly property real avatarSize: 50
    readonly property bool hasGrades: card.student !== null && card.student.hasVisibleGrades
    readonly property bool hasRemarks: card.student !== null && card.student.remarkStatuus.length > 0

    objectName: "StudentInCourseCard"
    implicitHeight: Math.max(card.avatarSize, content.implicitHeight)
    // Opened by Tab and Return, Enter or Space, and by a screen reader's press, as by a tap.
    activeFocusOnTab: true
    onActiveFocusChanged: {
        if (card.activeFocus)
            KeyFocus.showInList(card)
    }
    Accessible.role: Accessible.Button
    Accessible.name: card.student !== null ? card.student.displayName : ""
    Accessible.onPressAction: card.open()
    Keys.onPressed: event => {
        if (KeyFocus.pressed(event))
            card.open()
    }

    function open() {
        if (card.student !== null)
            card.student.showCommand.execute(undefined)
    }

    TapHandler {
        onTapped: card.open()
    }

    Rectangle {
        x: card.avatarSize / 2
        width: parent.width - x
        height: parent.height
        radius: Theme.cardRadius
        color: Theme.dialogBg
        // The focus ring while the card has the keys.
        border.color: Theme.textColor
        border.width: card.activeFocus ? 2 : 0
    }

    FontMetrics {
        id: countMetrics
        font.pixelSize: Theme.fontSize
    }

    ColumnLayout {
        id: content

        x: card.avatarSize
        width: parent.width - x
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: card.avatarSize
            Layout.leftMargin: 10
            // Clear of the menu button in the card's corner.
            Layout.rightMargin: 40
            spacing: Theme.tinySpacing

            Text {
                objectName: "StudentName"
                Layout.fillWidth: true
                text: card.student !== null ? card.student.displayName : ""
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                elide: Text.ElideRight
            }

            Row {
                objectName: "PerformanceStrip"
                visible: card.student !== null && !card.student.isAttendancesLoading
                spacing: Theme.tinySpacing

                Repeater {
                    // Each kind of note shows with its count only when it happened.
                    model: card.student === null ? [] : [
                        { glyph: Glyphs.contactIcon, modifier: "?", count: card.student.missingNoExcuseCount, extra: "", tip: "RemarksMissingNoExcuse" },
                        { glyph: Glyphs.contactIcon, modifier: "E", count: card.student.missingWithExcuseCount, extra: "", tip: "RemarksExcused" },
                        { glyph: Glyphs.clockIcon, modifier: "?", count: card.student.lateCount, extra: card.student.displayLateText, tip: "RemarksLate" },
                        { glyph: Glyphs.clockIcon, modifier: "E", count: card.student.lateExcusedCount, extra: card.student.displayLateExcusedText, tip: "RemarksExcusedLate" },
                        { glyph: Glyphs.dictionaryIcon, modifier: "?", count: card.student.noHomeworkCount, extra: "", tip: "RemarksNoHomework" },
                        { glyph: Glyphs.libraryIcon, modifier: "?", count: card.student.noMaterialCount, extra: "", tip: "RemarksNoMaterial" }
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

        // The grades flow from the left, the remark sums stand at the right edge.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 40
            Layout.bottomMargin: 10
            visible: card.hasGrades || card.hasRemarks
            spacing: Theme.spacing

            Flow {
                id: grades
                objectName: "StudentGrades"
                Layout.fillWidth: true
                visible: card.hasGrades
                spacing: 5

                Repeater {
                    model: card.student !== null ? card.student.grades : []

                    StudentPerformanceGradeView {}
                }
            }
            Item {
                Layout.fillWidth: !card.hasGrades
            }
            Row {
                objectName: "StudentRemarkSums"
                Layout.alignment: Qt.AlignTop | Qt.AlignRight
                spacing: 10

                Repeater {
                    id: remarks
                    model: card.student !== null ? card.student.remarkStatuus : []

                    Row {
                        id: remark

                        required property RemarkStatusSumViewModel modelData

                        spacing: Theme.tinySpacing

                        GlyphText {
                            anchors.verticalCenter: parent.verticalCenter
                            glyph: remark.modelData.iconPath
                            color: Theme.textColor
                            ToolTip.visible: remarkHover.hovered
                            ToolTip.text: remark.modelData.title

                            HoverHandler {
                                id: remarkHover
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: remark.modelData.remarkStatusSum
                            color: Theme.textColor
                            font.pixelSize: Theme.fontSize
                        }
                    }
                }
            }
        }
    }

    IconButton {
        objectName: "StudentMenuButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 5
        anchors.bottomMargin: 5
        glyph: Glyphs.moreIcon
        text: Tr.text("More")
        menuItems: card.student !== null ? card.student.menuItems : null
    }

    AvatarControl {
        width: card.avatarSize
        height: card.avatarSize
        imageSource: card.student !== null && card.student.avatar !== null ? card.student.avatar.imageSource : ""
        initials: card.student !== null ? card.student.initials : ""
    }
}
