import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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

    RowLayout {
        anchors.fill: parent
        spacing: Theme.narrowSpacing

        // Made in multiple selection only: a check box is among the costliest parts of a row.
        // The box reads the row's id, which qmllint of Qt 6.4 reports as unqualified access.
        // qmllint disable unqualified
        Loader {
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
            Layout.preferredWidth: 6
            Layout.fillHeight: true
            radius: 3
            color: row.course.color
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.narrowSpacing
            spacing: 0

            Text {
                objectName: "CourseItemTitle"
                Layout.fillWidth: true
                text: row.course.displayTitle
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Converters.textColorOnLight(row.course.color)
                font.pixelSize: Theme.fontSize
                font.weight: Font.DemiBold
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.narrowSpacing

                Text {
                    objectName: "CourseItemCode"
                    Layout.fillWidth: true
                    text: row.course.displayId
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.secondaryTextColor
                    font.pixelSize: Theme.smallFontSize
                }
                Text {
                    text: row.course.displayStudentsCountLong
                    horizontalAlignment: Text.AlignRight
                    maximumLineCount: 1
                    color: Theme.secondaryTextColor
                    font.pixelSize: Theme.smallFontSize
                }
            }
        }

        IconButton {
            id: menuButton
            objectName: "CourseItemMenu"
            white: true
            glyph: Glyphs.moreIcon
            text: Tr.text("More")
            menuItems: row.course.menuItems
        }
    }
}
