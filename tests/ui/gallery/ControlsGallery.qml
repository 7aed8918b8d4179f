import QtQuick
import QtQuick.Layouts
import Vellora.UI

// Every common control of Vellora.UI on one page, in its usual states.
Rectangle {
    id: page
    color: Theme.pageBg

    GridLayout {
        anchors.fill: parent
        anchors.margins: Theme.pagePadding
        columns: 3
        columnSpacing: Theme.spacing
        rowSpacing: Theme.spacing

        CardControl {
            Layout.fillWidth: true
            header: Tr.text("DisplayedCourseTerm")

            Text {
                text: Tr.text("Minutes")
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
        }
    }
}
