import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// One row of a student's grades: the date of a graded item in the indentation before the card, and
// the card with title, description, remark, grade, weight and, for a category, its menu. A click on
// a graded item opens the lesson it was given in.
RowLayout {
    id: row

    // Null for a moment when the row outlives its node: a list lets go of removed rows only when it
    // next lays out, and keeps rows for the next student's grades, while a node goes with its
    // student. The row then shows nothing until it is given a node again.
    required property StudentInCourseGradeNodeViewModel node
    // The list's one menu, opened for the category whose button is clicked.
    required property MenuEntries menu

    spacing: 0

    // The indentation of the level; a longer date widens it. Its width is bound, not left to the
    // layout: a row given another node kept the date width of its former one.
    Text {
        id: date
        objectName: "GradeDate"
        Layout.minimumWidth: Converters.levelIndentation(row.node?.level ?? 0)
        Layout.preferredWidth: Math.max(Math.ceil(date.implicitWidth), Converters.levelIndentation(row.node?.level ?? 0))
        Layout.rightMargin: Theme.smallSpacing
        Layout.alignment: Qt.AlignVCenter
        horizontalAlignment: Text.AlignRight
        text: row.node?.displayDate ?? ""
        color: Theme.secondaryTextColor
        font.pixelSize: Theme.smallFontSize
    }

    Rectangle {
        objectName: "GradeCard"
        Layout.fillWidth: true
        implicitHeight: Math.max(layout.implicitHeight, Theme.buttonHeight) + 2 * Theme.tinySpacing
        color: Theme.cardBg
        radius: Theme.smallRadius
        Accessible.role: row.node?.isCategory ? Accessible.StaticText : Accessible.Button
        Accessible.name: row.node?.displayTitle ?? ""
        // The grade as the card shows it, beside the title: a reader heard the title alone.
        Accessible.description: {
            const grade = gradeText.visible ? gradeText.text : ""
            const real = realGradeText.visible ? realGradeText.text : ""
            return grade !== "" && real !== "" ? grade + ", " + real : grade + real
        }

        Rectangle {
            width: 4
            height: parent.height
            radius: 2
            visible: row.node?.isCategory ?? false
            color: row.node?.color ?? "transparent"
        }

        TapHandler {
            enabled: row.node !== null && !row.node.isCategory
            onTapped: {
                if (row.node.showGradeCommand.canExecute)
                    row.node.showGradeCommand.execute(undefined)
            }
        }

        RowLayout {
            id: layout
            anchors.fill: parent
            anchors.leftMargin: 4 + Theme.smallSpacing
            spacing: Theme.smallSpacing

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: Theme.tinySpacing
                Layout.bottomMargin: Theme.tinySpacing
                spacing: 0

                Text {
                    objectName: "GradeTitle"
                    Layout.fillWidth: true
                    text: row.node?.displayTitle ?? ""
                    elide: Text.ElideRight
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
                Text {
                    id: subtitle
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: row.node?.displaySubTitle ?? ""
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.secondaryTextColor
                    font.pixelSize: Theme.smallFontSize

                    HoverHandler {
                        id: subtitleHover
                    }
                    ToolTip.visible: subtitleHover.hovered && subtitle.truncated
                    ToolTip.text: row.node?.displaySubTitle ?? ""
                }
                Text {
                    id: remark
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: row.node?.remarks ?? ""
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.secondaryTextColor
                    font.pixelSize: Theme.smallFontSize

                    HoverHandler {
                        id: remarkHover
                    }
                    ToolTip.visible: remarkHover.hovered && remark.truncated
                    ToolTip.text: row.node?.remarks ?? ""
                }
            }

            // Its own button: a click here edits the remark and does not open the lesson.
            RowCommandButton {
                id: remarkButton
                objectName: "EditRemarkButton"
                // Made for the rows with a remark only.
                command: (row.node?.hasRemark ?? false) ? row.node.editRemarkCommand : null
                visible: remarkButton.command !== null
                glyph: Glyphs.actionCenterNotificationIcon
                text: Tr.text("EditRemark")
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignVCenter
                spacing: 0

                Text {
                    id: gradeText
                    objectName: "GradeText"
                    Layout.alignment: Qt.AlignRight
                    visible: (row.node?.displayRealGrade ?? "") !== ""
                    text: row.node?.displayGrade ?? ""
                    color: (row.node?.gradeColor ?? "") !== "" ? Converters.textColorOnLight(row.node.gradeColor) : Theme.textColor
                    font.pixelSize: Theme.fontSize
                    font.weight: row.node?.isOverwritten ? Font.Bold : Font.Light
                }
                Text {
                    id: realGradeText
                    objectName: "RealGradeText"
                    Layout.alignment: Qt.AlignRight
                    visible: text !== ""
                    text: row.node?.displayRealGrade ?? ""
                    color: Theme.secondaryTextColor
                    font.pixelSize: Theme.smallFontSize
                }
            }

            // The weight on the scale's glyph; the final score has none.
            Item {
                objectName: "WeightGrid"
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: weightGlyph.implicitWidth
                implicitHeight: weightGlyph.implicitHeight

                GlyphText {
                    id: weightGlyph
                    anchors.centerIn: parent
                    glyph: Glyphs.weightIcon
                    color: Theme.secondaryTextColor
                    font.pixelSize: Theme.iconFontSize
                }
                Text {
                    anchors.top: weightGlyph.bottom
                    anchors.horizontalCenter: weightGlyph.horizontalCenter
                    anchors.topMargin: -Theme.tinySpacing
                    visible: row.node !== null && !row.node.isFinalScore
                    text: row.node?.displayWeight ?? ""
                    color: Theme.textColor
                    font.pixelSize: Theme.smallFontSize
                }
            }

            // Keeps its width without a menu, so that the grades of all rows line up.
            Item {
                Layout.rightMargin: Theme.smallSpacing
                implicitWidth: Theme.whiteButtonSize
                implicitHeight: Theme.whiteButtonSize

                RowGlyphButton {
                    id: menuButton
                    objectName: "GradeMenuButton"
                    anchors.fill: parent
                    visible: row.node?.isCategory ?? false
                    glyph: Glyphs.moreIcon
                    text: Tr.text("More")
                    // The list's one menu, while it is open for this row, keeps the tooltip away
                    // as a button's own menu does: it is not the button's, so the button cannot
                    // ask it as a menu button asks its own.
                    tipKeptAway: row.menu.visible && row.menu.parent === menuButton
                    // The entries are made when the menu opens, with the state of that moment.
                    onActivated: {
                        if (row.menu.visible)
                            row.menu.close()
                        else
                            row.menu.openFor(row.node.menuItems, menuButton)
                    }
                }
            }
        }
    }
}
