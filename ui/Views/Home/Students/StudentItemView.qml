import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// One student in the student list: picture or initials, the two parts of the name in the order the
// settings give, and the row's menu. In multiple selection a check box leads the row and a tap
// ticks it.
Item {
    id: row

    required property StudentViewModel student
    property var menuItems: []
    property bool multiSelection: false
    property bool checked: false
    signal tapped()
    signal checkToggled(bool value)

    objectName: "StudentItem"
    implicitHeight: Math.max(Theme.avatarControlSize, 44) + 10
    Accessible.role: Accessible.Button
    Accessible.name: row.student.displayName
    Accessible.onPressAction: row.multiSelection ? row.checkToggled(!row.checked) : row.tapped()

    TapHandler {
        onTapped: row.multiSelection ? row.checkToggled(!row.checked) : row.tapped()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: row.menuItems.length > 0
        onTapped: menuButton.openMenu(row.menuItems)
    }
    CardTabStop {
        onActivated: row.multiSelection ? row.checkToggled(!row.checked) : row.tapped()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.narrowSpacing
        spacing: Theme.spacing

        // Made in multiple selection only: a check box is among the costliest parts of a row.
        // The box reads the row's id, which qmllint of Qt 6.4 reports as unqualified access.
        // qmllint disable unqualified
        Loader {
            visible: row.multiSelection
            active: row.multiSelection
            sourceComponent: CheckBox {
                objectName: "StudentItemCheck"
                checked: row.checked
                Accessible.name: row.student.displayName
                onToggled: row.checkToggled(checked)
            }
        }
        // qmllint enable unqualified
        AvatarControl {
            Layout.preferredWidth: Theme.avatarControlSize
            Layout.preferredHeight: Theme.avatarControlSize
            imageSource: row.student.imageSource
            initials: row.student.initials
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Text {
                objectName: "StudentItemFirstName"
                Layout.fillWidth: true
                text: row.student.displayFirstName
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                ToolTip.visible: firstNameHover.hovered && truncated
                ToolTip.text: text

                HoverHandler {
                    id: firstNameHover
                }
            }
            Text {
                objectName: "StudentItemLastName"
                Layout.fillWidth: true
                text: row.student.displayLastName
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                ToolTip.visible: lastNameHover.hovered && truncated
                ToolTip.text: text

                HoverHandler {
                    id: lastNameHover
                }
            }
        }
        IconButton {
            id: menuButton
            objectName: "StudentItemMenu"
            visible: row.menuItems.length > 0
            white: true
            glyph: Glyphs.moreIcon
            text: Tr.text("More")
            menuItems: row.menuItems
        }
    }
}
