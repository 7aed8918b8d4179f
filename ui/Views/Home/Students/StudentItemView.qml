import QtQuick
import QtQuick.Layouts
import Vellora.UI

// One student in the student list: picture or initials and the name.
Item {
    id: row

    required property StudentViewModel student
    signal tapped()

    implicitHeight: 44
    Accessible.name: row.student.displayName

    TapHandler {
        onTapped: row.tapped()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.narrowSpacing
        anchors.rightMargin: Theme.narrowSpacing
        spacing: Theme.spacing

        AvatarControl {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            imageSource: row.student.imageSource
            initials: row.student.initials
        }
        Text {
            objectName: "StudentItemName"
            Layout.fillWidth: true
            text: row.student.displayName
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }
}
