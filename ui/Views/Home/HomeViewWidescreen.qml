import QtQuick
import Vellora.UI

// The home page on a window more than twice as wide as high: agenda, course tiles and students
// side by side. Without courses the welcome covers the agenda and the tiles.
Item {
    id: root
    objectName: "HomeViewWidescreen"

    required property MainViewModel viewModel

    readonly property real column: (root.width - 4 * Theme.pagePadding) / 3

    HomeAgenda {
        objectName: "AgendaView"
        x: Theme.pagePadding
        width: root.column
        height: root.height - 2 * Theme.pagePadding
        y: Theme.pagePadding
        viewModel: root.viewModel
    }
    HomeCoursesView {
        x: 2 * Theme.pagePadding + root.column
        y: Theme.pagePadding
        width: root.column
        height: root.height - 2 * Theme.pagePadding
        viewModel: root.viewModel
    }
    HomeStudentsView {
        x: 3 * Theme.pagePadding + 2 * root.column
        y: Theme.pagePadding
        width: root.column
        height: root.height - 2 * Theme.pagePadding
        viewModel: root.viewModel
    }
    NoCoursesHint {
        width: 2 * root.column + 2 * Theme.pagePadding
        height: root.height
        viewModel: root.viewModel
    }
}
