import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// How often the student missed a lesson with and without excuse, came late with and without
// excuse, and lacked material or homework in one term; below, how often each reusable remark was
// given, by its icon or, without one, its title.
ColumnLayout {
    id: root

    required property StudentDetailAttendanceSumViewModel sums

    spacing: Theme.narrowSpacing

    Row {
        Layout.alignment: Qt.AlignHCenter
        spacing: Theme.spacing

        Repeater {
            model: [
                { glyph: Glyphs.contactIcon, modifier: "?", count: root.sums.missingNoExcuseCount, tip: "RemarksMissingNoExcuse" },
                { glyph: Glyphs.contactIcon, modifier: "E", count: root.sums.missingWithExcuseCount, tip: "RemarksExcused" },
                { glyph: Glyphs.clockIcon, modifier: "?", count: root.sums.lateCount, tip: "RemarksLate" },
                { glyph: Glyphs.clockIcon, modifier: "E", count: root.sums.lateExcusedCount, tip: "RemarksExcusedLate" },
                { glyph: Glyphs.libraryIcon, modifier: "?", count: root.sums.noMaterialCount, tip: "RemarksNoMaterial" },
                { glyph: Glyphs.dictionaryIcon, modifier: "?", count: root.sums.noHomeworkCount, tip: "RemarksNoHomework" }
            ]

            Row {
                id: pair

                required property var modelData

                objectName: "StudentDetailAttendanceSum"
                spacing: Theme.tinySpacing

                ModifiedIconControl {
                    width: 30
                    height: 30
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: pair.modelData.glyph
                    showModifier: true
                    modifierIcon: pair.modelData.modifier
                    ToolTip.visible: pairHover.hovered
                    ToolTip.text: Tr.text(pair.modelData.tip)

                    HoverHandler {
                        id: pairHover
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(pair.modelData.count)
                    opacity: 0.5
                    color: Theme.textColor
                    font.pixelSize: Theme.iconFontSize
                }
            }
        }
    }

    Flow {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: root.width
        spacing: Theme.smallSpacing

        Repeater {
            model: root.sums.remarkStatuusSums

            Row {
                id: remark

                required property StudentDetailAttendanceRemarkStatusSumViewModel modelData

                objectName: "StudentDetailRemarkSum"
                spacing: Theme.tinySpacing
                ToolTip.visible: remarkHover.hovered
                ToolTip.text: remark.modelData.title

                HoverHandler {
                    id: remarkHover
                }
                GlyphText {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: remark.modelData.hasIcon
                    glyph: remark.modelData.icon
                    color: Theme.gradeTextFg
                }
                Text {
                    objectName: "StudentDetailRemarkSumTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !remark.modelData.hasIcon
                    width: Math.min(implicitWidth, 48)
                    text: remark.modelData.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.secondaryTextColor
                    font.pixelSize: Theme.fontSize
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(remark.modelData.sum)
                    opacity: 0.5
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
            }
        }
    }
}
