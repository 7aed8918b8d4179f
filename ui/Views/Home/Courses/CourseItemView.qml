import QtQuick
import QtQuick.Controls
import Vellora.UI

// One course in the course list: the bar in its colour, its title, its code and number of
// students, and the course's menu. In multiple selection a check box leads the row.
Item {
    id: row

    required property CourseViewModel course
    property bool multiSelection: false
    property bool checked: false
    signal tapped()
    signal checkToggled(bool value)

    objectName: "CourseItem"
    implicitHeight: 48
    opacity: row.course.opacity
    Accessible.role: Accessible.Button
    Accessible.name: row.course.displayTitle
    Accessible.onPressAction: row.multiSelection ? row.checkToggled(!row.checked) : row.tapped()
    // In multiple selection the row's press ticks it, and the row says whether it is ticked.
    Accessible.checkable: row.multiSelection
    Accessible.checked: row.multiSelection && row.checked

    TapHandler {
        onTapped: row.multiSelection ? row.checkToggled(!row.checked) : row.tapped()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menuButton.openMenu(row.course.menuItems)
    }
    CardTabStop {
        onActivated: row.multiSelection ? row.checkToggled(!row.checked) : row.tapped()
    }

    // Placed by hand as a row layout would place them, each centred in the row's height: the check
    // box (in multiple selection), the bar, the title over the code and the number of students up
    // to the menu button. The layouts and their attached properties were a good part of a row's
    // objects and of its making, for every row of the list.
    // Made in multiple selection only: a check box is among the costliest parts of a row.
    // The box reads the row's id, which qmllint of Qt 6.4 reports as unqualified access.
    // qmllint disable unqualified
    Loader {
        id: check
        y: Math.round((row.height - check.height) / 2)
        visible: row.multiSelection
        active: row.multiSelection
        sourceComponent: CheckBox {
            objectName: "CourseItemCheck"
            checked: row.checked
            Accessible.name: row.course.displayTitle
            onToggled: row.checkToggled(checked)
        }
    }
    // qmllint enable unqualified

    Rectangle {
        id: bar
        x: check.visible ? check.width + Theme.narrowSpacing : 0
        width: 6
        height: row.height
        radius: 3
        color: row.course.color
    }

    Item {
        id: texts
        x: bar.x + bar.width + 2 * Theme.narrowSpacing
        y: Math.round((row.height - texts.height) / 2)
        width: Math.max(0, menuButton.x - Theme.narrowSpacing - texts.x)
        height: title.implicitHeight + Math.max(code.implicitHeight, count.implicitHeight)

        Text {
            id: title
            objectName: "CourseItemTitle"
            width: texts.width
            text: row.course.displayTitle
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Converters.textColorOnLight(row.course.color)
            font.pixelSize: Theme.fontSize
            font.weight: Font.DemiBold
        }
        Text {
            id: code
            objectName: "CourseItemCode"
            y: title.implicitHeight
            width: Math.max(0, count.x - Theme.narrowSpacing)
            text: row.course.displayId
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.secondaryTextColor
            font.pixelSize: Theme.smallFontSize
        }
        Text {
            id: count
            x: texts.width - count.width
            y: title.implicitHeight
            text: row.course.displayStudentsCountLong
            horizontalAlignment: Text.AlignRight
            maximumLineCount: 1
            color: Theme.secondaryTextColor
            font.pixelSize: Theme.smallFontSize
        }
    }

    RowMenuButton {
        id: menuButton
        objectName: "CourseItemMenu"
        x: row.width - menuButton.width
        y: Math.round((row.height - menuButton.height) / 2)
        menuItems: row.course.menuItems
    }
}
