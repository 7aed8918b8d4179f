import QtQuick
import QtQuick.Layouts
import Vellora.UI

// One course as a tile in its colour: title, school course code, number of students and the more
// button with the course's menu. A tap opens the course. A hidden course is half transparent; a
// course the settings hide takes no space.
Rectangle {
    id: tile

    required property CourseViewModel course
    // The list lets go of a removed course's view model before it lets go of its tile.
    readonly property color textColor: tile.course?.textColor ?? Theme.textColor

    visible: tile.course?.isVisibleInUI ?? false
    implicitHeight: tile.visible ? layout.implicitHeight + 10 : 0
    radius: Theme.controlRadius
    color: tile.course?.color ?? "transparent"
    opacity: tile.course?.opacity ?? 1
    Accessible.role: Accessible.Button
    Accessible.name: tile.course?.displayTitle ?? ""
    Accessible.onPressAction: tile.course.showCommand.execute(undefined)

    TapHandler {
        onTapped: tile.course.showCommand.execute(undefined)
    }
    CardTabStop {
        onActivated: tile.course.showCommand.execute(undefined)
    }

    GridLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: Theme.smallSpacing
        columns: 3
        rows: 2
        columnSpacing: Theme.smallSpacing
        rowSpacing: 0

        // A title without a code takes both rows, centred as the pair of title and code stands
        // beside the centred number and button; alone in the first row it stood at the top. The
        // span follows whether there is a code, not the code's visibility: that also falls when
        // the page is hidden, and the title then spanned the code's cell while the layout still
        // counted the code in it.
        Text {
            objectName: "CourseTitle"
            Layout.row: 0
            Layout.rowSpan: code.hasCode ? 1 : 2
            Layout.column: 0
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: tile.course?.displayTitle ?? ""
            elide: Text.ElideRight
            maximumLineCount: 1
            color: tile.textColor
            font.pixelSize: Theme.fontSize
            font.weight: Font.DemiBold
        }
        Text {
            id: code
            objectName: "CourseCode"
            readonly property bool hasCode: (tile.course?.displayId ?? "").length > 0
            Layout.row: 1
            Layout.column: 0
            Layout.fillWidth: true
            Layout.topMargin: Theme.smallSpacing
            visible: hasCode
            text: tile.course?.displayId ?? ""
            elide: Text.ElideRight
            maximumLineCount: 1
            color: tile.textColor
            font.pixelSize: Theme.fontSize
        }
        Text {
            Layout.row: 0
            Layout.rowSpan: 2
            Layout.column: 1
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            Layout.maximumWidth: tile.width / 2
            text: tile.course?.displayStudentsCountLong ?? ""
            elide: Text.ElideRight
            maximumLineCount: 1
            color: tile.textColor
            font.pixelSize: Theme.fontSize
        }
        IconButton {
            id: menuButton
            objectName: "CourseMenuButton"
            Layout.row: 0
            Layout.rowSpan: 2
            Layout.column: 2
            Layout.leftMargin: Theme.smallSpacing
            Layout.rightMargin: Theme.smallSpacing
            Layout.alignment: Qt.AlignVCenter
            white: true
            foreground: tile.textColor
            glyph: Glyphs.moreIcon
            text: Tr.text("More")
            menuItems: []
            // The menu is read when it opens: a bound one lost its entries whenever the course
            // announced a change, and its entries then did nothing.
            onPressed: menuButton.menuItems = tile.course.menuItems
        }
    }
}
