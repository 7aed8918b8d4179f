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

    component SumPair: Row {
        id: pair

        required property var modelData
        // The mark, which shows the pair's tip.
        readonly property Item mark: pairMark

        objectName: "StudentDetailAttendanceSum"
        spacing: Theme.tinySpacing

        ModifiedIconControl {
            id: pairMark
            width: 30
            height: 30
            anchors.verticalCenter: parent.verticalCenter
            glyph: pair.modelData.glyph
            showModifier: true
            modifierIcon: pair.modelData.modifier
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: String(pair.modelData.count)
            opacity: 0.5
            color: Theme.textColor
            font.pixelSize: Theme.iconFontSize
        }
    }

    component RemarkSum: Row {
        id: remark

        required property StudentDetailAttendanceRemarkStatusSumViewModel modelData

        objectName: "StudentDetailRemarkSum"
        spacing: Theme.tinySpacing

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

    Row {
        id: pairs
        Layout.alignment: Qt.AlignHCenter
        spacing: Theme.spacing

        HoverHandler {
            id: pairsHover
        }
        SharedToolTip {
            // The pair under the pointer, whose mark it is over.
            readonly property SumPair pair: pairsHover.hovered ? pairs.childAt(pairsHover.point.position.x,
                                                                               pairsHover.point.position.y) as SumPair
                                                               : null
            over: pair !== null && pairsHover.point.position.x < pair.x + pair.mark.width ? pair.mark : null
            text: pair !== null ? Tr.text(pair.modelData.tip) : ""
        }

        Repeater {
            model: [
                { glyph: Glyphs.contactIcon, modifier: "?", count: root.sums.missingNoExcuseCount, tip: "RemarksMissingNoExcuse" },
                { glyph: Glyphs.contactIcon, modifier: "E", count: root.sums.missingWithExcuseCount, tip: "RemarksExcused" },
                { glyph: Glyphs.clockIcon, modifier: "?", count: root.sums.lateCount, tip: "RemarksLate" },
                { glyph: Glyphs.clockIcon, modifier: "E", count: root.sums.lateExcusedCount, tip: "RemarksExcusedLate" },
                { glyph: Glyphs.libraryIcon, modifier: "?", count: root.sums.noMaterialCount, tip: "RemarksNoMaterial" },
                { glyph: Glyphs.dictionaryIcon, modifier: "?", count: root.sums.noHomeworkCount, tip: "RemarksNoHomework" }
            ]

            SumPair {}
        }
    }

    Flow {
        id: remarks
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: root.width
        spacing: Theme.smallSpacing

        HoverHandler {
            id: remarksHover
        }
        SharedToolTip {
            readonly property RemarkSum remark: remarksHover.hovered
                                                ? remarks.childAt(remarksHover.point.position.x,
                                                                  remarksHover.point.position.y) as RemarkSum
                                                : null
            over: remark
            text: remark !== null ? remark.modelData.title : ""
        }

        Repeater {
            model: root.sums.remarkStatuusSums

            RemarkSum {}
        }
    }
}
