import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Vellora.UI

// One lesson or appointment in the week: a strip and border in the course colour, the title and
// room, the topic and plan of a lesson, the cancellation with its reason under a struck-out title,
// and the "more" button with the item's menu. A tap opens the lesson. Texts break between words
// only; a word wider than a narrow item shrinks its text instead of being split. The calendar hands
// the item over only after making the control, so each binding reads it with a guard.
Item {
    id: root

    required property AppointmentViewModel appointment

    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.cardBg
        border.width: 1
        border.color: root.appointment?.calendarColor ?? "transparent"
    }

    Rectangle {
        id: strip
        width: 4
        height: parent.height
        color: root.appointment?.calendarColor ?? "transparent"
    }

    // A cancelled item fades its colours but keeps its texts readable above the fading.
    Rectangle {
        anchors.fill: parent
        visible: root.appointment?.isCanceled ?? false
        color: Theme.attentionBg
        opacity: Theme.attentionBgOpacity
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: strip.width + 4
        anchors.rightMargin: Theme.narrowSpacing
        spacing: 0

        Text {
            Layout.fillWidth: true
            text: root.appointment?.scheduleTitleAndRoom ?? ""
            color: root.appointment?.isCanceled ?? false ? Theme.secondaryTextColor
                                                        : Converters.textColorOnLight(root.appointment?.calendarColor ?? "")
            font.pixelSize: Theme.smallFontSize
            font.weight: Font.DemiBold
            font.strikeout: root.appointment?.isCanceled ?? false
            elide: Text.ElideRight
        }

        // Made only for a cancelled item: a week makes this view for each of its hundred items and
        // more, and few of them are cancelled.
        // The row reads the view's ids, which qmllint of Qt 6.4 reports as unqualified access.
        // qmllint disable unqualified
        Loader {
            Layout.fillWidth: true
            active: root.appointment?.isCanceled ?? false
            visible: active
            sourceComponent: RowLayout {
                spacing: Theme.narrowSpacing

                Text {
                    Layout.maximumWidth: root.width - strip.width - 8
                    text: Tr.text("AppointmentCanceled")
                    elide: Text.ElideRight
                    color: Theme.attentionFg
                    font.pixelSize: Theme.smallFontSize
                    font.weight: Font.DemiBold
                }
                Text {
                    Layout.fillWidth: true
                    text: root.appointment?.cancelReason ?? ""
                    color: Theme.attentionFg
                    font.pixelSize: Theme.smallFontSize
                    elide: Text.ElideRight
                }
            }
        }
        // qmllint enable unqualified

        WordWrapText {
            Layout.fillWidth: true
            Layout.topMargin: Theme.tinySpacing
            visible: (root.appointment?.showDescriptionInSchedule ?? false) && (root.appointment?.description ?? "").length > 0
            text: root.appointment?.description ?? ""
            color: Theme.textColor
            weight: Font.Light
            maximumLineCount: 2
        }

        WordWrapText {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: (root.appointment?.showDescriptionInSchedule ?? false) && (root.appointment?.isCourseAppointment ?? false)
            text: root.appointment?.descriptionLong ?? ""
            color: Theme.secondaryTextColor
            weight: Font.Light
        }

        Item {
            Layout.fillHeight: true
        }
    }

    TapHandler {
        onTapped: root.appointment.showAppointmentCommand.execute(undefined)
    }

    // A plain button rather than the styled ToolButton: a week makes one per item, and the style's
    // button cost more than the rest of the item together.
    // Drawn from plain items rather than a styled button: a week makes one for every item, and a
    // styled button took a fifth of the page's first frame.
    Rectangle {
        id: moreButton
        objectName: "MoreButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 24
        height: 24
        visible: (root.appointment?.isEditable ?? false) && root.height >= 24
        radius: 4
        color: moreArea.pressed ? Theme.buttonPressedBg : moreArea.containsMouse ? Theme.buttonHoveredBg : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: Tr.text("More")
        Accessible.onPressAction: moreButton.clicked()
        Text {
            anchors.centerIn: parent
            text: "⋯"
            font.pixelSize: Theme.fontSize
            color: Theme.textColor
        }
        MouseArea {
            id: moreArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: moreButton.clicked()
        }

        signal clicked()

        // The menu is made on the first click only (a week shows a hundred items and more), and built
        // when it opens, with the state of that moment.
        onClicked: {
            itemMenu.active = true;
            (itemMenu.item as MenuEntries).openFor(root.appointment.menuItems, moreButton);
        }

        Loader {
            id: itemMenu
            active: false
            sourceComponent: MenuEntries {}
        }
    }
}
