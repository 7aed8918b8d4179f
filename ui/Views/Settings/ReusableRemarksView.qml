import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The reusable remarks: each with its icon, its title, whether the attendance shows it, and a menu
// to rename or delete it; the add button appends a new one and asks for its name. In a window
// wider than high the list stands in the middle at card width.
Page {
    id: root

    property EditReusableRemarksViewModel viewModel: null
    property real cardWidth: width

    title: Tr.text("ReusableRemarks")
    addCommand: root.viewModel !== null ? root.viewModel.addRemarkStatusCommand : null

    ListView {
        id: list
        objectName: "ResuableRemarksScrollViewer"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.width > root.height ? Math.min(root.width, root.cardWidth) : root.width
        clip: true
        spacing: Theme.spacing / 2
        boundsBehavior: Flickable.StopAtBounds
        model: root.viewModel !== null ? root.viewModel.remarkStatuus : []
        ScrollBar.vertical: ScrollBar {}

        delegate: Rectangle {
            id: entry

            required property StudentDetailRemarkStatusViewModel modelData
            required property int index
            TabOrder.row: index

            width: ListView.view.width
            implicitHeight: grid.implicitHeight + Theme.spacing
            color: Theme.cardBg
            radius: Theme.controlRadius

            GridLayout {
                id: grid
                anchors.fill: parent
                anchors.margins: Theme.spacing / 2
                columns: 3
                rows: 2
                columnSpacing: Theme.spacing / 2
                rowSpacing: Theme.spacing / 2

                ComboBox {
                    id: iconBox
                    objectName: "RemarkIconBox"
                    Layout.row: 0
                    Layout.column: 0
                    Layout.alignment: Qt.AlignVCenter
                    model: entry.modelData.iconPaths
                    currentIndex: entry.modelData.selectedIconIndex
                    onActivated: index => entry.modelData.selectedIconIndex = index
                    // Named by what it chooses, the chosen icon told in words: the box and its
                    // entries were read as the icon font's characters.
                    Accessible.name: Tr.text("RemarkStatusIcon")
                    Accessible.description: entry.modelData.iconNames[iconBox.currentIndex] ?? ""
                    contentItem: GlyphText {
                        leftPadding: Theme.spacing
                        glyph: iconBox.displayText
                    }
                    // The entries read the remark's row (unqualified for qmllint of Qt 6.4).
                    // qmllint disable unqualified
                    delegate: ItemDelegate {
                        id: iconEntry
                        required property string modelData
                        required property int index
                        width: ListView.view.width
                        Accessible.name: entry.modelData.iconNames[iconEntry.index] ?? ""
                        contentItem: GlyphText {
                            glyph: iconEntry.modelData
                        }
                    }
                    // qmllint enable unqualified
                }
                Text {
                    objectName: "RemarkTitle"
                    Layout.row: 0
                    Layout.column: 1
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: entry.modelData.title
                    elide: Text.ElideRight
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
                CheckBox {
                    objectName: "RemarkShowInAttendance"
                    Layout.row: 1
                    Layout.column: 1
                    Layout.fillWidth: true
                    text: Tr.text("RemarkStatusShowInAttendance")
                    checked: entry.modelData.showInAttendance
                    onToggled: entry.modelData.showInAttendance = checked
                }
                IconButton {
                    objectName: "RemarkMenuButton"
                    Layout.row: 1
                    Layout.column: 2
                    Layout.alignment: Qt.AlignVCenter
                    white: true
                    glyph: Glyphs.moreIcon
                    text: Tr.text("More")
                    menuItems: entry.modelData.menuItems
                }
            }
        }
    }
}
