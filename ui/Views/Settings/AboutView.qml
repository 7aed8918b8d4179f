import QtQuick
import QtQuick.Controls
import Vellora.UI

// The about page: the program, its version, the licence and privacy links and the notices of the
// libraries it ships with, as one markdown text whose links open in the browser.
Page {
    id: root

    property AboutSettingsViewModel viewModel: null
    // Taps on the title so far; from the sixth on the view model shows the storage paths.
    property int titleTapCount: 0

    title: Tr.text("AboutSettings")
    onTitleTapped: root.titleTapCount = root.viewModel.titleTapped(root.titleTapCount)
    Component.onCompleted: {
        if (root.viewModel !== null)
            root.viewModel.load()
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        Text {
            objectName: "AboutMarkdown"
            width: scroller.availableWidth
            padding: Theme.spacing
            textFormat: Text.MarkdownText
            wrapMode: Text.Wrap
            text: root.viewModel !== null ? root.viewModel.markdown : ""
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
            onLinkActivated: link => root.viewModel.openHyperlinkCommand.execute(link)

            HoverHandler {
                cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }
    }
}
