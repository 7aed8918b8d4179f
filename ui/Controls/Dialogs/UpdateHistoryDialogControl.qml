import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The "What's new?" dialog: the release notes of this version and, when the program has a store
// listing, a request to rate it there.
ColumnLayout {
    id: root

    required property UpdateHistoryViewModel viewModel

    implicitWidth: 460
    spacing: 0

    ScrollView {
        id: scroller
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: Math.min(notes.implicitHeight, 360)
        contentWidth: availableWidth
        clip: true

        Text {
            id: notes
            objectName: "UpdateText"
            width: scroller.availableWidth
            textFormat: Text.MarkdownText
            wrapMode: Text.Wrap
            text: root.viewModel.updateText
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacing
        Layout.bottomMargin: Theme.spacing
        implicitHeight: 1
        color: Theme.lightGrey
        visible: root.viewModel.isAvailableInAppStore
    }
    IconTextButton {
        objectName: "RateButton"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Theme.spacing
        visible: root.viewModel.isAvailableInAppStore
        glyph: Glyphs.likeIcon
        text: root.viewModel.updateRatingAdvice
        command: root.viewModel.visitStoreCommand
    }
}
