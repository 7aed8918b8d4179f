import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The frame of a page: a header row with the title, the add button (a command or a menu) and two
// free slots, a faint line below it, and the page body.
Item {
    id: frame

    property string title: ""
    // A page shown on its own in the window keeps the window's margin; a page inside another
    // page's tab gets it from that page and leaves this at 0.
    property real outerPadding: 0
    // The add button shows when either is set.
    property Command addCommand: null
    // A list of MenuItemViewModel, or null.
    property var addMenuItems: null
    property alias topLeftContent: topLeftSlot.data
    // One row of the page's own controls, in reading order: the slot stands them at its right edge
    // by laying its children out from the right, so several items given apart would be shown, and
    // reached by Tab, right to left.
    property alias topRightContent: topRightSlot.data
    default property alias innerContent: body.data

    signal titleTapped()

    GridLayout {
        anchors.fill: parent
        anchors.margins: frame.outerPadding
        columns: 4
        rows: 2
        columnSpacing: 0
        rowSpacing: 0

        Text {
            id: titleText
            objectName: "PageTitle"
            Layout.row: 0
            Layout.column: 0
            Layout.preferredHeight: 50
            Layout.rightMargin: Theme.spacing
            // The header's whole width but what the buttons and slots beside it take: a long
            // title ends in an ellipsis only where it would run into them.
            Layout.maximumWidth: Math.max(0, frame.width - 2 * frame.outerPadding - Layout.rightMargin
                                             - (addButton.visible ? addButton.Layout.preferredWidth : 0)
                                             - topLeftSlot.implicitWidth - topRightSlot.implicitWidth)
            verticalAlignment: Text.AlignVCenter
            text: frame.title
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.tabItemHeaderFontSize
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: frame.title
            Accessible.onPressAction: frame.titleTapped()

            TapHandler {
                onTapped: frame.titleTapped()
            }
        }

        RoundButton {
            id: addButton
            objectName: "AddButton"
            Layout.row: 0
            Layout.column: 1
            Layout.preferredWidth: Theme.roundButtonSize
            Layout.preferredHeight: Theme.roundButtonSize
            visible: frame.addCommand !== null || frame.addMenuItems !== null
            enabled: frame.addCommand === null || frame.addCommand.canExecute
            text: "+"
            font.pixelSize: Theme.fontSize + 4
            Accessible.name: Tr.text("Add")
            // The tooltip stands beside the button, not beside its open menu: a press puts it away
            // until the pointer leaves the button (the menu does not take the button's hover).
            property bool tipPutAway: false
            onPressed: addButton.tipPutAway = true
            onHoveredChanged: {
                if (!addButton.hovered)
                    addButton.tipPutAway = false
            }
            ToolTip.visible: hovered && !MenuOpener.tipAway(addButton)
            ToolTip.text: Tr.text("Add")
            onClicked: {
                if (frame.addCommand !== null)
                    frame.addCommand.execute(undefined)
                else
                    MenuOpener.open(addButton, frame.addMenuItems)
            }

            // The add menu, made at its first opening: most pages add through a command.
            property MenuEntries menu: null
        }

        Row {
            id: topLeftSlot
            Layout.row: 0
            Layout.column: 2
            Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
        }

        Row {
            id: topRightSlot
            Layout.row: 0
            Layout.column: 3
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            layoutDirection: Qt.RightToLeft
        }

        Item {
            id: body
            Layout.row: 1
            Layout.column: 0
            Layout.columnSpan: 4
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: Theme.spacing
        }
    }

    Rectangle {
        x: frame.outerPadding
        y: frame.outerPadding + 49
        width: frame.width - 2 * frame.outerPadding
        height: 1
        color: Theme.textColor
        opacity: 0.2
    }
}
