import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the attendance dialog: the five statuses, each with its button; a click stores
// the status and closes the dialog. The Late row offers the minutes, which are stored as they
// change while the dialog stays open.
ColumnLayout {
    id: root

    required property EditAttendanceViewModel viewModel

    implicitWidth: 340
    spacing: Theme.spacing

    // The rows read the control's id, which qmllint of Qt 6.4 reports as unqualified access (Qt 6.5
    // states it with "pragma ComponentBehavior: Bound").
    // qmllint disable unqualified
    Repeater {
        model: root.viewModel.attendanceStati

        RowLayout {
            id: status

            required property var modelData

            Layout.fillWidth: true
            spacing: Theme.spacing

            Text {
                text: status.modelData.title
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            SpinBox {
                id: minutes
                objectName: "MinutesLate"
                // The dialog's one field, focused when it opens.
                focus: status.modelData.offersMinutes
                visible: status.modelData.offersMinutes
                from: 0
                to: 120
                editable: true
                value: root.viewModel.minutesLate
                onValueModified: root.viewModel.minutesLate = minutes.value
                Accessible.name: Tr.text("Minutes")

                // Typed minutes count as they are typed, so closing the dialog never loses them;
                // an emptied box counts as 0.
                contentItem: TextInput {
                    text: minutes.displayText
                    font.pixelSize: Theme.fontSize
                    color: Theme.textColor
                    selectionColor: Theme.accentColor
                    selectedTextColor: Theme.onDarkFg
                    horizontalAlignment: Qt.AlignHCenter
                    verticalAlignment: Qt.AlignVCenter
                    selectByMouse: true
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: IntValidator {
                        bottom: 0
                        top: 999
                    }
                    onTextEdited: root.viewModel.minutesLate = Number.parseInt(text, 10) || 0
                }
            }
            Text {
                visible: status.modelData.offersMinutes
                text: Tr.text("Minutes")
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            Item {
                Layout.fillWidth: true
            }
            AttendanceButton {
                objectName: "AttendanceStatusIcon"
                text: status.modelData.title
                glyph: status.modelData.glyph
                modifierIcon: status.modelData.hasModifier ? status.modelData.modifier : "?"
                showModifier: status.modelData.hasModifier
                onClicked: root.viewModel.chooseStatus(status.modelData.status)
            }
        }
    }
    // qmllint enable unqualified
}
