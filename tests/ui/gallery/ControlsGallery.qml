import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// Every common control of Vellora.UI on one page, in its usual states.
Rectangle {
    id: page
    color: Theme.pageBg

    // Stand in for view-model commands: one that can run, one that cannot.
    required property Command demoCommand
    required property Command blockedCommand

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.pagePadding
        spacing: Theme.spacing

        PageTitle {
            Layout.fillWidth: true
            text: Tr.text("Settings")
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing

            CardControl {
                Layout.preferredWidth: 340
                Layout.alignment: Qt.AlignTop
                header: Tr.text("Students")
                headerContent: [
                    IconButton { round: true; glyph: Glyphs.addIcon; text: Tr.text("Add"); command: page.demoCommand },
                    IconButton { round: true; glyph: Glyphs.moreIcon; text: Tr.text("Edit"); command: page.demoCommand }
                ]

                GridLayout {
                    columns: 4
                    columnSpacing: 12
                    rowSpacing: 8
                    AvatarControl { initials: "AB" }
                    AvatarControl { initials: "" }
                    AvatarControl { imageSource: "qrc:/Vellora/UI/Assets/GoogleCalendar.png" }
                    AvatarControl { Layout.preferredWidth: 64; Layout.preferredHeight: 40; initials: "CD" }
                    ModifiedIconControl { glyph: Glyphs.contactIcon; showModifier: true }
                    ModifiedIconControl { glyph: Converters.attendanceStatusIcon(3); showModifier: true; modifierIcon: Converters.attendanceStatusModifierIcon(4) }
                    ModifiedIconControl { glyph: Glyphs.peopleIcon; showModifier: true; Layout.preferredWidth: 20; Layout.preferredHeight: 20 }
                    ModifiedIconControl { glyph: Glyphs.contactIcon; Layout.preferredWidth: 80; Layout.preferredHeight: 40; showModifier: true; modifierIcon: "E" }
                }
            }

            CardControl {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                header: Tr.text("OptionsSettings")

                ColumnLayout {
                    spacing: 8
                    Flow {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 560
                        spacing: 8
                        IconButton { glyph: Glyphs.addIcon; text: Tr.text("Add"); command: page.demoCommand }
                        IconButton { glyph: Glyphs.deleteIcon; text: Tr.text("Delete"); command: page.blockedCommand }
                        IconButton { round: true; glyph: Glyphs.editIcon; text: Tr.text("Edit"); command: page.demoCommand }
                        IconButton { white: true; glyph: Glyphs.syncIcon; text: Tr.text("Sync") }
                        IconButton { glyph: Glyphs.moreIcon; text: Tr.text("Edit"); menuItems: [] }
                        IconToggleButton { glyph: Glyphs.filterIcon; text: Tr.text("Filter"); checked: true }
                        IconToggleButton { round: true; glyph: Glyphs.eyeIcon; text: Tr.text("Edit") }
                        IconTextButton { glyph: Glyphs.addIcon; text: Tr.text("AddCourse"); command: page.demoCommand }
                        IconTextButton { glyph: Glyphs.shareIcon; text: Tr.text("Backup"); command: page.demoCommand }
                        Button { text: Tr.text("Cancel") }
                        CheckBox { text: Tr.text("RemarksExcused"); checked: true }
                    }
                    RowLayout {
                        spacing: 8
                        DatePicker { selectedDate: new Date(2024, 2, 5) }
                        TimePicker { minutes: 7 * 60 + 55 }
                    }
                    Text {
                        text: Converters.dayText(new Date(2024, 2, 5), false) + "  ·  "
                              + Converters.weekDayText(new Date(2024, 2, 5), false) + "  ·  "
                              + Converters.appointmentRuleRepetitionText(4) + "  ·  "
                              + Converters.appointmentRuleDurationText(3, 0) + "  ·  "
                              + Converters.gradingSystemDisplayName(1)
                        color: Theme.textColor
                        font.pixelSize: Theme.fontSize
                    }
                    Flow {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 560
                        spacing: 6
                        Repeater {
                            model: [Glyphs.hamburgerIcon, Glyphs.homeIcon, Glyphs.openFolderIcon, Glyphs.openFileIcon,
                                Glyphs.calendarIcon, Glyphs.calendarDayIcon, Glyphs.calendarWeekIcon, Glyphs.shopIcon,
                                Glyphs.peopleIcon, Glyphs.giftBoxOpenIcon, Glyphs.feedbackIcon, Glyphs.syncIcon,
                                Glyphs.settingsIcon, Glyphs.addIcon, Glyphs.deleteIcon, Glyphs.eyeIcon,
                                Glyphs.selectAllIcon, Glyphs.moreIcon, Glyphs.backIcon, Glyphs.filterIcon,
                                Glyphs.dictionaryIcon, Glyphs.previousIcon, Glyphs.nextIcon, Glyphs.libraryIcon,
                                Glyphs.helpIcon, Glyphs.contactIcon, Glyphs.clockIcon, Glyphs.arrowUpIcon,
                                Glyphs.zoomInIcon, Glyphs.zoomOutIcon, Glyphs.editIcon, Glyphs.viewAllIcon,
                                Glyphs.acceptIcon, Glyphs.saveIcon, Glyphs.cancelIcon, Glyphs.refreshIcon,
                                Glyphs.linkIcon, Glyphs.actionCenterIcon, Glyphs.actionCenterNotificationIcon,
                                Glyphs.allAppsIcon, Glyphs.contactInfoIcon, Glyphs.bookmarksIcon, Glyphs.showResultsIcon,
                                Glyphs.permissionsIcon, Glyphs.bulletedListIcon, Glyphs.checkListIcon,
                                Glyphs.syncErrorIcon, Glyphs.certificateIcon, Glyphs.phoneIcon, Glyphs.mailIcon,
                                Glyphs.goToTodayIcon, Glyphs.balloonIcon, Glyphs.shareIcon, Glyphs.importIcon,
                                Glyphs.equalizerIcon, Glyphs.cloudIcon, Glyphs.signOutIcon, Glyphs.uploadIcon,
                                Glyphs.downloadIcon, Glyphs.warningIcon, Glyphs.lockIcon, Glyphs.unlockIcon,
                                Glyphs.likeIcon, Glyphs.mapPinIcon, Glyphs.pictureIcon, Glyphs.browsePhotosIcon,
                                Glyphs.cameraIcon, Glyphs.quickNoteIcon, Glyphs.documentIcon,
                                Glyphs.statusCircleQuestionMarkIcon, Glyphs.chevronDownIcon, Glyphs.chevronRightIcon,
                                Glyphs.searchIcon, Glyphs.pinIcon]
                            delegate: GlyphText {
                                required property string modelData
                                glyph: modelData
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Theme.spacing

            EmptyControl {
                Layout.fillWidth: true
                Layout.fillHeight: true
                header: Tr.text("HintBoxNoAgendaHeader")
                text: Tr.text("HintBoxNoAgendaText")
                command: page.demoCommand
                glyph: Glyphs.calendarIcon
            }
            EmptyControl {
                Layout.fillWidth: true
                Layout.fillHeight: true
                verticalAlignment: Qt.AlignTop
                header: Tr.text("HintBoxNoAgendaHeader")
            }
            CardControl {
                Layout.preferredWidth: 300
                Layout.alignment: Qt.AlignTop
                header: Tr.text("Courses")

                ChooseTermControl {
                    width: 260
                    viewModel: QtObject {
                        property var terms: [termA, termB]
                        property var selectedTerm: termB
                    }
                    QtObject { id: termA; property string displayTermTitle: "01.08.2023 - 31.01.2024" }
                    QtObject { id: termB; property string displayTermTitle: Tr.text("CourseTermCurrent") }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight
            color: Theme.dialogBg
            Row {
                id: header
                Repeater {
                    model: [Tr.text("Students"), Tr.text("Courses"), Tr.text("Schedule"), Tr.text("Settings")]
                    delegate: DataGridColumnHeader {
                        required property string modelData
                        width: 160
                        display: modelData
                    }
                }
            }
        }

        BottomAppBar {
            Layout.fillWidth: true
            currentIndex: 1
            BottomAppBarTab { text: Tr.text("Schedule"); glyph: Glyphs.calendarWeekIcon }
            BottomAppBarTab { text: Tr.text("Courses"); glyph: Glyphs.libraryIcon }
            BottomAppBarTab { text: Tr.text("Students"); glyph: Glyphs.peopleIcon }
            BottomAppBarTab { text: Tr.text("Settings"); glyph: Glyphs.settingsIcon }
        }
    }
}
