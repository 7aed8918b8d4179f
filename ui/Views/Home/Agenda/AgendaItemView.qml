import QtQuick
import QtQuick.Layouts
import Vellora.UI

// One lesson or appointment of the agenda: the colour bar of its course, start and end, title,
// description and room, the cancelled marker, the grades button of a lesson and the more button
// with the occurrence's menu. A tap opens the lesson.
Rectangle {
    id: root

    required property AgendaItemAppointmentViewModel entry
    readonly property AppointmentViewModel appointment: root.entry.appointment
    // The width of the start and end times, the same in every row so the titles line up; the list
    // measures it for the text size the teacher chose.
    property real timeColumnWidth: 58

    implicitHeight: Math.max(48, content.implicitHeight)
    radius: Theme.controlRadius
    color: Theme.cardBg
    Accessible.role: Accessible.Button
    Accessible.name: root.appointment.accessibleName
    Accessible.onPressAction: root.appointment.showAppointmentCommand.execute(undefined)

    TapHandler {
        onTapped: root.appointment.showAppointmentCommand.execute(undefined)
    }
    CardTabStop {
        onActivated: root.appointment.showAppointmentCommand.execute(undefined)
    }

    Rectangle {
        id: bar
        width: 4
        height: parent.height
        radius: Theme.controlRadius
        color: root.appointment.calendarColor
        // Square on the right, where the bar meets the row.
        Rectangle {
            anchors.right: parent.right
            width: 2
            height: parent.height
            color: parent.color
        }
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: bar.width
        spacing: 0

        ColumnLayout {
            objectName: "AgendaTimes"
            Layout.preferredWidth: root.timeColumnWidth
            Layout.minimumWidth: root.timeColumnWidth
            Layout.maximumWidth: root.timeColumnWidth
            Layout.alignment: Qt.AlignVCenter
            spacing: 0

            Text {
                Layout.fillWidth: true
                Layout.margins: Theme.smallSpacing
                visible: root.appointment.displayStartTime.length > 0
                text: root.appointment.displayStartTime
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            Text {
                Layout.fillWidth: true
                Layout.leftMargin: Theme.smallSpacing
                Layout.rightMargin: Theme.smallSpacing
                Layout.bottomMargin: Theme.smallSpacing
                visible: root.appointment.displayEndTime.length > 0
                text: root.appointment.displayEndTime
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                color: Theme.secondaryTextColor
                font.pixelSize: Theme.fontSize
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: Theme.smallSpacing
                spacing: Theme.smallSpacing

                Text {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 40
                    text: root.appointment.appointmentTitle
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    // The bar carries the course's colour; light course colours are unreadable as text.
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                    font.weight: Font.DemiBold
                }
                // The room and the marker are bounded by the card's width, which the list gives:
                // a bound on the layout's own width was read before the layout had one and kept
                // the marker at no width, so a cancelled lesson showed neither room nor marker.
                Text {
                    Layout.maximumWidth: root.width / 3
                    visible: !root.appointment.isCanceled && root.entry.agendaRoom.length > 0
                    text: root.entry.agendaRoom
                    elide: Text.ElideRight
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                    font.weight: Font.Light
                }
                // Made for a cancelled entry only: most of the agenda's rows have no marker.
                // The marker reads the row's id, which qmllint of Qt 6.4 reports as unqualified
                // access.
                // qmllint disable unqualified
                Loader {
                    Layout.maximumWidth: root.width / 2
                    visible: root.appointment.isCanceled
                    active: root.appointment.isCanceled
                    sourceComponent: Rectangle {
                        objectName: "CanceledMarker"
                        implicitWidth: canceledRow.implicitWidth
                        implicitHeight: canceledRow.implicitHeight
                        color: Theme.attentionBg
                        clip: true

                        Row {
                            id: canceledRow
                            Text {
                                leftPadding: Theme.smallSpacing
                                rightPadding: Theme.smallSpacing
                                text: Tr.text("AppointmentCanceled")
                                color: Theme.attentionFg
                                font.pixelSize: Theme.fontSize
                            }
                            Text {
                                rightPadding: Theme.smallSpacing
                                width: Math.min(implicitWidth, root.width / 2 - x)
                                text: root.appointment.cancelReason
                                elide: Text.ElideRight
                                color: Theme.attentionFg
                                font.pixelSize: Theme.fontSize
                            }
                        }
                    }
                }
                // qmllint enable unqualified
            }
            Text {
                Layout.fillWidth: true
                Layout.leftMargin: Theme.smallSpacing
                Layout.rightMargin: Theme.smallSpacing
                Layout.bottomMargin: Theme.smallSpacing
                Layout.maximumHeight: 20
                visible: text.length > 0
                text: root.appointment.description
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.secondaryTextColor
                font.pixelSize: Theme.fontSize
            }
        }

        IconButton {
            objectName: "GradesButton"
            Layout.rightMargin: Theme.spacing
            Layout.alignment: Qt.AlignVCenter
            white: true
            visible: root.entry.isCourseAppointment
            // Dimmed while the lesson has no grades, and still usable.
            opacity: Converters.hasGradesOpacity(root.entry.hasGrades)
            glyph: Glyphs.certificateIcon
            text: Tr.text("Grading")
            command: root.entry.showAppointmentGradingCommand
        }
        IconButton {
            id: moreButton
            objectName: "MoreButton"
            Layout.rightMargin: Theme.spacing
            Layout.alignment: Qt.AlignVCenter
            white: true
            glyph: Glyphs.moreIcon
            text: Tr.text("More")
            menuItems: []
            // The menu is read when it opens, so it shows the state of that moment.
            onPressed: moreButton.menuItems = root.entry.menuItems
        }
    }
}
