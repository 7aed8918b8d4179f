import QtQuick
import Vellora.UI

Page {
    id: page

    required property QtObject viewModel
    // The size the page had when it was complete, before anything outside could size it.
    property size completedSize

    title: viewModel.objectName
    Component.onCompleted: page.completedSize = Qt.size(page.width, page.height)

    Text {
        text: "body"
        color: Theme.textColor
    }
}
