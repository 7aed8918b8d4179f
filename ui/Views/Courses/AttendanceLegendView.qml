import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// What the attendance symbols mean: the statuses, homework and material, and remarks. The same for
// every lesson and course; the dialog around it belongs to its opener.
ScrollView {
    id: legend

    // The opener's view model; the legend shows nothing of it.
    property QtObject viewModel: null

    implicitWidth: rows.implicitWidth
    implicitHeight: rows.implicitHeight
    contentWidth: rows.implicitWidth

    ColumnLayout {
        id: rows
        spacing: Theme.spacing

        Repeater {
            model: [
                { glyph: Glyphs.peopleIcon, modifier: "", key: "RemarksAttending" },
                { glyph: Glyphs.peopleIcon, modifier: "?", key: "RemarksMissingNoExcuse" },
                { glyph: Glyphs.peopleIcon, modifier: "E", key: "RemarksExcused" },
                { glyph: Glyphs.clockIcon, modifier: "?", key: "RemarksLate" },
                { glyph: Glyphs.clockIcon, modifier: "E", key: "RemarksExcusedLate" },
                { glyph: Glyphs.dictionaryIcon, modifier: "", key: "RemarksHomeworkNotMissing" },
                { glyph: Glyphs.dictionaryIcon, modifier: "?", key: "RemarksNoHomework" },
                { glyph: Glyphs.libraryIcon, modifier: "", key: "RemarksMaterialNotMissing" },
                { glyph: Glyphs.libraryIcon, modifier: "?", key: "RemarksNoMaterial" },
                { glyph: Glyphs.actionCenterIcon, modifier: "", key: "NoRemarks" },
                { glyph: Glyphs.actionCenterNotificationIcon, modifier: "", key: "HasRemarks" }
            ]

            RowLayout {
                id: row

                required property var modelData

                spacing: Theme.wideSpacing

                ModifiedIconControl {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    glyph: row.modelData.glyph
                    showModifier: row.modelData.modifier.length > 0
                    modifierIcon: row.modelData.modifier.length > 0 ? row.modelData.modifier : "?"
                }
                Label {
                    Layout.alignment: Qt.AlignVCenter
                    text: Tr.text(row.modelData.key)
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
            }
        }
    }
}
