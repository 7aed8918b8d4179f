import QtQuick
import QtQuick.Controls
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
    // In multiple selection the row's press ticks it, and the row says whether it is ticked.
    Accessible.checkable: row.multiSelection
    Accessible.checked: row.multiSelection && row.checked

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

    // Placed by hand as a row layout would place them, each centred in the row's height: the check
    // box (in multiple selection), the picture, the names filling the room up to the menu button.
    // A row layout and a column layout for the names, with the attached layout properties of their
    // items, were a sixth of a row's objects and a good part of its making, for every row made.
    // Made in multiple selection only: a check box is among the costliest parts of a row.
    // The box reads the row's id, which qmllint of Qt 6.4 reports as unqualified access.
    // qmllint disable unqualified
    Loader {
        id: check
        x: Theme.narrowSpacing
        y: (row.height - check.height) / 2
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
        id: avatar
        x: Theme.narrowSpacing + (check.visible ? check.width + Theme.spacing : 0)
        y: (row.height - avatar.height) / 2
        width: Theme.avatarControlSize
        height: Theme.avatarControlSize
        imageSource: row.student.imageSource
        initials: row.student.initials
    }
    Item {
        id: names
        x: avatar.x + avatar.width + Theme.spacing
        y: (row.height - names.height) / 2
        width: Math.max(0, (menuButton.visible ? menuButton.x - Theme.spacing : row.width) - names.x)
        height: firstName.height + lastName.height

        Text {
            id: firstName
            objectName: "StudentItemFirstName"
            width: names.width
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
            id: lastName
            objectName: "StudentItemLastName"
            y: firstName.height
            width: names.width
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
    RowMenuButton {
        id: menuButton
        objectName: "StudentItemMenu"
        x: row.width - menuButton.width
        y: (row.height - menuButton.height) / 2
        visible: row.menuItems.length > 0
        menuItems: row.menuItems
    }
}
