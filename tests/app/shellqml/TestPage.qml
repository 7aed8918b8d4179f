import QtQuick
import Vellora.UI

Page {
    required property QtObject viewModel

    title: viewModel.objectName

    Text {
        text: "body"
        color: Theme.textColor
    }
}
