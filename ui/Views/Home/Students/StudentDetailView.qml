import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Vellora.UI

// The pane beside the student list: the student's picture (a tap opens the photo menu), name with
// its edit button, and the courses the student takes (the chosen one stands out, a tap chooses
// another); below them two tabs: the chosen course's terms, and the student's remarks and contact
// data. The header stays put while a tab scrolls, so the list's previous and next buttons at its
// right never cover a card.
Item {
    id: pane

    required property StudentDetailViewModel detail
    readonly property StudentDetailHeaderViewModel header: pane.detail.header
    // The photo menu and the name dialog; the list's student, which both keep up to date, is shown.
    readonly property StudentAvatarViewModel avatar: pane.header.avatar
    readonly property StudentViewModel student: pane.detail.student
    readonly property CourseSelectionViewModel courseSelection: pane.header.courseSelection

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.spacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing

            Button {
                id: picture
                objectName: "StudentDetailPicture"
                Layout.preferredWidth: 70
                Layout.preferredHeight: 70
                padding: 0
                leftPadding: 0
                rightPadding: 0
                topPadding: 0
                bottomPadding: 0
                flat: true
                focusPolicy: Qt.StrongFocus
                Accessible.name: Tr.text("EditStudentPhoto")
                background: null
                contentItem: AvatarControl {
                    imageSource: pane.student.imageSource
                    initials: pane.student.initials
                }
                onClicked: {
                    photoMenu.active = true
                    const menu = photoMenu.item as MenuEntries
                    menu.visible ? menu.close() : menu.openFor(pane.avatar.menuItems, picture)
                }

                // Made on first use: a step to the next student makes a new pane, and the photo
                // menu is seldom opened.
                Loader {
                    id: photoMenu
                    active: false
                    sourceComponent: MenuEntries {
                        objectName: "StudentDetailPhotoMenu"
                    }
                }
            }
            Text {
                objectName: "StudentDetailName"
                // As wide as the name, shrunk (and elided) only where the row is short: a width
                // that fills up to the name kept the width of the student shown before. A layout
                // holds an item that does not fill at its preferred width: the name did not shrink,
                // and the row laid the whole pane out wider than its column. Whole pixels: the
                // layout rounds the width down, and a name a fraction too narrow ends in "…".
                Layout.fillWidth: true
                Layout.preferredWidth: Math.ceil(implicitWidth)
                Layout.maximumWidth: Math.ceil(implicitWidth)
                Layout.minimumWidth: 0
                text: pane.student.displayName
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textColor
                font.pixelSize: Theme.tabItemHeaderFontSize
                font.weight: Font.DemiBold
            }
            IconButton {
                objectName: "StudentDetailEditName"
                round: true
                glyph: Glyphs.editIcon
                text: Tr.text("Edit")
                command: pane.avatar.changeNameCommand
            }
            // The list's buttons to the previous and next student lie here.
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 2 * Theme.whiteButtonSize
            }
        }

        Flow {
            objectName: "StudentDetailCourses"
            Layout.fillWidth: true
            spacing: Theme.smallSpacing

            Repeater {
                model: pane.courseSelection.activeCourses

                // On the template with the style's paddings, keys and focus ring: the chip draws
                // its own background and text, and the styled button's two layers above the
                // template were a good part of each chip's making, in the step that makes the pane.
                T.Button {
                    id: chip

                    required property CourseTermViewModel modelData

                    objectName: "StudentDetailCourse"
                    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                            implicitContentWidth + leftPadding + rightPadding)
                    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                             implicitContentHeight + topPadding + bottomPadding)
                    // A course title longer than the pane is wide ends in an ellipsis inside it (the
                    // chip's parent is the row of chips).
                    width: Math.min(implicitWidth, chip.parent.width)
                    padding: 6
                    horizontalPadding: 12
                    spacing: 6
                    focusPolicy: Qt.StrongFocus
                    Keys.onReturnPressed: event => KeyFocus.pressByKey(chip, event)
                    Keys.onEnterPressed: event => KeyFocus.pressByKey(chip, event)
                    Accessible.onPressAction: ButtonKeys.press(chip)

                    FocusRing {
                        shown: chip.visualFocus
                    }
                    text: chip.modelData.title
                    checkable: false
                    font.pixelSize: Theme.fontSize
                    font.weight: chip.modelData.isSelected ? Font.DemiBold : Font.Normal
                    opacity: chip.modelData.isSelected ? 1 : 0.6
                    Accessible.name: chip.modelData.title
                    Accessible.checked: chip.modelData.isSelected
                    onClicked: chip.modelData.selectCourseTermCommand.execute(undefined)
                    background: Rectangle {
                        radius: Theme.controlRadius
                        color: chip.modelData.color
                        border.width: chip.modelData.isSelected ? 2 : 0
                        border.color: Theme.textColor
                    }
                    contentItem: Text {
                        text: chip.text
                        font: chip.font
                        color: Converters.readableTextColor(chip.modelData.color)
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }

        TabBar {
            id: tabs
            objectName: "StudentDetailTabs"
            Layout.fillWidth: true

            TabButton {
                objectName: "StudentDetailOverviewTab"
                text: Tr.text("Overview")
                font.pixelSize: Theme.fontSize
            }
            TabButton {
                objectName: "StudentDetailInformationTab"
                text: Tr.text("Information")
                font.pixelSize: Theme.fontSize
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            StudentDetailOverview {
                // The tab's width from the start, which the stack gives it once laid out: the terms
                // and their lessons are laid out at it at once, not at each width the layouts above
                // pass through first.
                width: pane.width
                detail: pane.detail
            }
            // Made while its tab is shown: stepping through students on the overview reads no
            // contacts. The loaded view reads the pane's id, which qmllint of Qt 6.4 reports as
            // unqualified access.
            // qmllint disable unqualified
            Loader {
                active: tabs.currentIndex === 1
                sourceComponent: Flickable {
                    id: information
                    objectName: "StudentDetailInformation"
                    contentWidth: width
                    contentHeight: contactInfo.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}

                    StudentDetailContactInfoView {
                        id: contactInfo
                        width: information.width - Theme.spacing
                        detail: pane.detail
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
