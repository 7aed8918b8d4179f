import QtQuick
import Vellora.UI

// A view that picks its arrangement by its shape: portrait, landscape (wider than high) or
// widescreen (wider than twice the height). Views fill `layoutComponent` in the three handlers;
// switchTo keeps the current arrangement, its state and bindings when it is already shown.
Item {
    id: control

    readonly property alias isLandscape: classifier.isLandscape
    readonly property alias isPortrait: classifier.isPortrait
    property alias inputPaneOpen: classifier.inputPaneOpen
    property Component layoutComponent: null

    signal sizeChangedToLandscape()
    signal sizeChangedToWidescreen()
    signal sizeChangedToPortrait()

    // Shows the arrangement unless it is already the one shown.
    function switchTo(component: Component) {
        if (control.layoutComponent !== component)
            control.layoutComponent = component
    }

    ResponsiveLayout {
        id: classifier
        onSizeChangedToLandscape: control.sizeChangedToLandscape()
        onSizeChangedToWidescreen: control.sizeChangedToWidescreen()
        onSizeChangedToPortrait: control.sizeChangedToPortrait()
    }

    onWidthChanged: classify()
    onHeightChanged: classify()
    Component.onCompleted: classify()

    function classify() {
        if (control.width > 0 && control.height > 0)
            classifier.sizeChanged(control.width, control.height)
    }

    Loader {
        anchors.fill: parent
        sourceComponent: control.layoutComponent
    }
}
