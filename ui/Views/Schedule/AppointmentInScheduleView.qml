import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// One lesson or appointment in the week: a strip and border in the course colour, the title and
// room, the topic and plan of a lesson, the cancellation with its reason under a struck-out title,
// and the "more" button with the item's menu. A tap opens the lesson: the week's calendar and the
// all-day item take the tap for it, one handler fewer in each of the week's items. Texts break
// between words only; a word wider than a narrow item shrinks its text instead of being split. The calendar hands
// the item over only after making the control, so each binding reads it with a guard, written as a
// condition: the QML compiler of Qt 6.4 compiles no optional chaining ("?.") to C++, and a binding
// left to the script engine runs slower and leaves garbage for its collector at every page turn.
// A page turn gives each of the week's items its next occurrence: the values read below filter the
// turn, so a binding that reads one of them runs again only when the new occurrence shows
// something else there.
Item {
    id: root

    required property AppointmentViewModel appointment
    readonly property string calendarColor: root.appointment ? root.appointment.calendarColor : ""
    readonly property bool isCanceled: root.appointment ? root.appointment.isCanceled : false
    readonly property bool showsDescriptions: root.appointment ? root.appointment.showDescriptionInSchedule : false
    readonly property bool isCourseAppointment: root.appointment ? root.appointment.isCourseAppointment : false
    readonly property string planText: root.showsDescriptions && root.isCourseAppointment
                                       ? (root.appointment ? root.appointment.descriptionLong : "") : ""

    // The column the texts stand in, right of the strip, in whole pixels as a layout gives them.
    readonly property real contentLeft: strip.width + 4
    readonly property real contentWidth: Math.max(0, Math.round(root.width - root.contentLeft - Theme.narrowSpacing))

    // Only an item too small for what it shows clips it: a clip in each of the week's hundred items
    // and more kept the renderer from drawing them together, and a page turn's frame took a quarter
    // longer on two cores. A cancelled item clips always (its line of two texts may not fit).
    clip: root.isCanceled || root.contentWidth < 2 * Theme.smallFontSize || root.height < root.contentBottom
          || (moreButton.visible && root.width < moreButton.width)
    // The lowest edge of the texts shown.
    readonly property real contentBottom: Math.max(title.height,
                                                   Math.max(description.visible ? description.y + description.contentHeight : 0,
                                                            plan.item && (plan.item as Item).visible
                                                            ? (plan.item as Item).y + (plan.item as Item).height : 0))

    // Below the cancellation's fading (z -1), which the texts stand above.
    Rectangle {
        z: -2
        anchors.fill: parent
        color: Theme.cardBg
        border.width: 1
        border.color: root.calendarColor || "transparent"
    }

    Rectangle {
        id: strip
        z: -2
        width: 4
        height: parent.height
        color: root.calendarColor || "transparent"
    }

    // The texts stand below each other, placed by their own bindings: a layout object with an
    // attached object per text cost a quarter of each item's making, and a week makes a hundred
    // items and more at once. A hidden text takes no room; the plan fills what is left below.
    Text {
        id: title
        x: root.contentLeft
        width: root.contentWidth
        text: root.appointment ? root.appointment.scheduleTitleAndRoom : ""
        color: root.isCanceled ? Theme.secondaryTextColor
                               : root.appointment ? root.appointment.calendarTextColor : Converters.textColorOnLight("")
        font.pixelSize: Theme.smallFontSize
        font.weight: Font.DemiBold
        font.strikeout: root.isCanceled
        elide: Text.ElideRight
    }

    // Made only for a cancelled item: a week makes this view for each of its hundred items and
    // more, and few of them are cancelled. A cancelled item fades its colours (the whole item,
    // under every text) and says so with its reason below the title.
    // The row reads the view's ids, which qmllint of Qt 6.4 reports as unqualified access.
    // qmllint disable unqualified
    Loader {
        id: cancellation
        z: -1
        active: root.isCanceled
        sourceComponent: Item {
            id: cancelled
            x: root.contentLeft
            y: Math.round(title.y + title.height)
            width: root.contentWidth
            implicitHeight: reason.implicitHeight

            Rectangle {
                x: -cancelled.x
                y: -cancelled.y
                width: root.width
                height: root.height
                color: Theme.attentionBg
                opacity: Theme.attentionBgOpacity
            }

            RowLayout {
                id: reason
                width: parent.width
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
                    text: root.appointment ? root.appointment.cancelReason : ""
                    color: Theme.attentionFg
                    font.pixelSize: Theme.smallFontSize
                    elide: Text.ElideRight
                }
            }
        }
    }
    // qmllint enable unqualified

    WordWrapText {
        id: description
        x: root.contentLeft
        y: (cancellation.item ? Math.round((cancellation.item as Item).y + (cancellation.item as Item).height)
                              : Math.round(title.height))
           + Theme.tinySpacing
        width: root.contentWidth
        // Its lines end at the item's bottom: the lines that fit, at most two, the last of them
        // ending in an ellipsis. Left out where not even its first line fits (a text keeps its
        // first line whatever its height). Without a height its second line stood cut in half in a
        // short item beside others, where the item clips.
        height: Math.max(0, Math.floor(root.height - description.y))
        visible: description.text.length > 0 && description.contentHeight <= description.height
        // Hidden texts are left empty: a week would lay them out for each of its items.
        text: root.showsDescriptions ? (root.appointment ? root.appointment.description : "") : ""
        color: Theme.textColor
        weight: Font.Light
        maximumLineCount: 2
    }

    // A lesson's plan fills what is left below the other texts. Made only for a lesson that has
    // one, and placed by its own bindings: a week makes this view for each of its hundred items and
    // more, and the text with its word measure and bindings cost an eighth of each item's making in
    // the many lessons without. The loader stands at the view's corner, as large as its text.
    // The text reads the view's ids, which qmllint of Qt 6.4 reports as unqualified access.
    // qmllint disable unqualified
    Loader {
        id: plan
        active: root.planText.length > 0
        sourceComponent: WordWrapText {
            id: lessonPlan
            objectName: "LessonPlan"
            x: root.contentLeft
            y: description.visible ? Math.round(description.y + description.contentHeight)
                                   : cancellation.item ? Math.round((cancellation.item as Item).y + (cancellation.item as Item).height)
                                   : Math.round(title.height)
            width: root.contentWidth
            height: Math.max(0, Math.round(root.height - lessonPlan.y))
            // Left out where not even its first line fits below the other texts: a text keeps its
            // first line whatever its height, and a small item showed it cut through the middle
            // under the "more" button.
            visible: lessonPlan.contentHeight <= lessonPlan.height
            text: root.planText
            color: Theme.secondaryTextColor
            weight: Font.Light

            // The lines beside the "more" button in the corner end before it: the plan's last line
            // ran on under the button.
            LinesClearOf {
                corner: moreButton
            }
        }
    }
    // qmllint enable unqualified

    // Drawn from plain items rather than a styled button: a week makes one for every item, and a
    // styled button took a fifth of the page's first frame.
    Rectangle {
        id: moreButton
        objectName: "MoreButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 24
        height: 24
        visible: (root.appointment ? root.appointment.isEditable : false) && root.height >= 24
        radius: 4
        color: moreArea.pressed ? Theme.buttonPressedBg : moreArea.containsMouse ? Theme.buttonHoveredBg : "transparent"
        // Reached by Tab, as the styled button was. The week shows one focus ring on the button
        // with the keys, presses it by Return, Enter or Space and scrolls it into view
        // (ScheduleWeekView): no ring, key handler or focus handler in each of the week's items.
        activeFocusOnTab: true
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
        // when it opens, with the state of that moment, by the one menu opener rather than through a
        // Loader: a Loader and its component were two more objects in each of the week's items.
        property MenuEntries menu: null

        onClicked: MenuOpener.open(moreButton, root.appointment.menuItems)
    }
}
