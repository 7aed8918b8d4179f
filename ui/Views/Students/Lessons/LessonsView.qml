import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The lessons of a student in a course: the six attendance counts with their shares, the sums of
// the reusable remarks that have an icon, and a card per lesson at which something was noted.
Page {
    id: root

    required property StudentInCourseViewModel student

    title: Tr.text("Lessons")

    component Counter: ColumnLayout {
        id: counter

        property string glyph
        property string modifier: "?"
        property string value

        // Six equal columns across the page.
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: Theme.smallSpacing

        ModifiedIconControl {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            showModifier: true
            glyph: counter.glyph
            modifierIcon: counter.modifier
        }
        // Filling its column lets the column grow to its share of the row.
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: counter.value
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }

    // The counts above the cards scroll with them; only the cards in sight are made. Cards are not
    // pooled for the next student (a pooled item given another entry can keep the layout of its
    // former one), and a hidden list holds none, as it need not follow each student.
    ListView {
        objectName: "LessonCards"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        anchors.fill: parent
        clip: true
        spacing: Theme.spacing
        boundsBehavior: Flickable.StopAtBounds
        visible: root.student !== null
        model: ObjectRowsModel {
            objects: root.visible && root.student !== null ? root.student.remarks.remarks : []
        }
        ScrollBar.vertical: ScrollBar {}

        // The header reads the page's id (unqualified for qmllint of Qt 6.4, bound in 6.5).
        // qmllint disable unqualified
        header: Item {
            width: ListView.view.width
            implicitHeight: counts.implicitHeight + Theme.spacing

            ColumnLayout {
                id: counts
                width: parent.width
                spacing: Theme.spacing

                Text {
                    objectName: "AttendancesError"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: root.student !== null ? root.student.attendancesError : ""
                    wrapMode: Text.Wrap
                    color: Theme.validationErrorFg
                    font.pixelSize: Theme.fontSize
                }
                RowLayout {
                    objectName: "Counters"
                    Layout.fillWidth: true
                    spacing: 0

                    Counter {
                        objectName: "MissingNoExcuse"
                        glyph: Glyphs.peopleIcon
                        value: root.student !== null ? root.student.missingNoExcuseCountPercent : ""
                    }
                    Counter {
                        objectName: "MissingWithExcuse"
                        glyph: Glyphs.peopleIcon
                        modifier: "E"
                        value: root.student !== null ? root.student.missingWithExcuseCountPercent : ""
                    }
                    Counter {
                        objectName: "Late"
                        glyph: Glyphs.clockIcon
                        value: root.student !== null ? root.student.lateCountPercent : ""
                    }
                    Counter {
                        objectName: "LateExcused"
                        glyph: Glyphs.clockIcon
                        modifier: "E"
                        value: root.student !== null ? root.student.lateExcusedCountPercent : ""
                    }
                    Counter {
                        objectName: "NoHomework"
                        glyph: Glyphs.dictionaryIcon
                        value: root.student !== null ? root.student.noHomeworkCountPercent : ""
                    }
                    Counter {
                        objectName: "NoMaterial"
                        glyph: Glyphs.libraryIcon
                        value: root.student !== null ? root.student.noMaterialCountPercent : ""
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: Theme.lightGrey
                }
                RowLayout {
                    objectName: "RemarkSums"
                    Layout.fillWidth: true
                    spacing: 0

                    Repeater {
                        model: ObjectRowsModel {
                            objects: root.student !== null ? root.student.remarkStatuus : []
                        }

                        delegate: ColumnLayout {
                            id: sum

                            required property RemarkStatusSumViewModel object

                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            spacing: Theme.smallSpacing

                            GlyphText {
                                Layout.alignment: Qt.AlignHCenter
                                glyph: sum.object.iconPath
                                font.pixelSize: Theme.iconFontSize
                            }
                            Text {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                elide: Text.ElideRight
                                text: sum.object.sumWithPercentString
                                color: Theme.textColor
                                font.pixelSize: Theme.fontSize
                            }
                        }
                    }
                }
                EmptyControl {
                    objectName: "NoRemarksHint"
                    Layout.fillWidth: true
                    visible: root.student !== null && !root.student.hasRemarks
                    header: Tr.text("HintBoxNoRemarks")
                    verticalAlignment: Qt.AlignTop
                }
            }
        }
        // qmllint enable unqualified

        delegate: LessonRemarksView {
            required property StudentInCourseRemarkViewModel object
            required property int index
            TabOrder.row: index

            width: ListView.view.width
            remark: object
        }
    }
}
