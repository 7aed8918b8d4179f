import QtQuick
import QtQuick.Layouts
import Vellora.UI

// The hint shown in place of an empty list: a small white card with a header, an optional text
// and an optional round button that starts the obvious next step.
Rectangle {
    id: root

    property string header: ""
    property string text: ""
    property Command command: null
    property string glyph: Glyphs.helpIcon
    // The page's bar offers the same command beside the card: the card's button is then one more
    // place for the pointer only, and neither Tab nor a screen reader meets the command twice.
    property bool commandInBar: false
    // Where the card sits vertically: centred unless a page asks for the top.
    property int verticalAlignment: Qt.AlignVCenter

    color: Theme.pageBg
    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight

    Rectangle {
        id: card

        readonly property real maximum: 400

        anchors.horizontalCenter: parent.horizontalCenter
        y: root.verticalAlignment === Qt.AlignTop ? 0
           : root.verticalAlignment === Qt.AlignBottom ? root.height - height
           : (root.height - height) / 2
        width: Math.min(maximum, root.width, implicitWidth)
        height: Math.min(maximum, implicitHeight)
        implicitWidth: Math.min(maximum, column.implicitWidth + 2)
        implicitHeight: column.implicitHeight + 2
        color: Theme.surfaceBg
        border.color: Theme.lightGrey
        border.width: 1
        clip: true

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 1
            spacing: Theme.spacing

            Text {
                Layout.fillWidth: true
                Layout.margins: Theme.spacing
                Layout.maximumWidth: card.maximum - 22
                text: root.header
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                Layout.margins: Theme.spacing
                Layout.topMargin: 0
                Layout.maximumWidth: card.maximum - 22
                visible: root.text.length > 0
                text: root.text
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            IconButton {
                Layout.alignment: Qt.AlignHCenter
                Layout.margins: Theme.spacing
                Layout.topMargin: 0
                round: true
                visible: root.command !== null
                command: root.command
                glyph: root.glyph
                text: root.header
                focusPolicy: root.commandInBar ? Qt.NoFocus : Qt.StrongFocus
                Accessible.ignored: root.commandInBar
            }
        }
    }
}
