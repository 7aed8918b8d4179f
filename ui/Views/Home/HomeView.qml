import QtQuick
import Vellora.UI

// The page the program opens on. It arranges agenda, course tiles and students by its own shape:
// three tabs when not wider than high, two when wider, all three side by side when more than twice
// as wide as high. A layout is built anew only when the shape crosses a boundary.
ResponsiveUserControl {
    id: home

    required property MainViewModel viewModel

    // Beneath the layout, which the base shows.
    Rectangle {
        z: -1
        anchors.fill: parent
        color: Theme.pageBg
    }

    onSizeChangedToPortrait: home.switchTo(portrait)
    onSizeChangedToLandscape: home.switchTo(landscape)
    onSizeChangedToWidescreen: home.switchTo(widescreen)

    // The layouts read the page's id, which qmllint of Qt 6.4 reports as unqualified access (Qt 6.5
    // states it with "pragma ComponentBehavior: Bound").
    // qmllint disable unqualified
    Component {
        id: portrait
        HomeViewPortrait { viewModel: home.viewModel }
    }
    Component {
        id: landscape
        HomeViewLandscape { viewModel: home.viewModel }
    }
    Component {
        id: widescreen
        HomeViewWidescreen { viewModel: home.viewModel }
    }
}
