import QtQuick
import Vellora.UI

// The course page: on a window wider than high every course in a list beside the selected course
// with its terms (the list is searched by title or code, sorted, and in multiple selection several
// courses are deleted at once); on one at least as high as wide the home page's course tiles.
Item {
    id: page

    required property CoursesMasterDetailPage viewModel
    readonly property bool showsTiles: page.viewModel.tiles !== null && page.width <= page.height

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBg
    }

    // The loaded views read the page's id, which qmllint of Qt 6.4 reports as unqualified access
    // (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
    // qmllint disable unqualified
    Loader {
        objectName: "CourseTilesHost"
        anchors.fill: parent
        anchors.margins: Theme.pagePadding
        active: page.showsTiles
        sourceComponent: HomeCoursesView {
            viewModel: page.viewModel.tiles as MainViewModel
        }
    }

    Loader {
        objectName: "CoursesMasterDetailHost"
        anchors.fill: parent
        anchors.topMargin: Theme.wideSpacing
        anchors.rightMargin: Theme.wideSpacing
        active: !page.showsTiles
        sourceComponent: MasterDetailView {
            id: masterDetail
            objectName: "CoursesMasterDetailView"
            list: page.viewModel.list
            searchVisible: page.viewModel.isSearchPanelVisible

            itemDelegate: CourseItemView {
                required property QtObject item
                required property int index
                TabOrder.row: index

                width: ListView.view.width - 12
                course: item as CourseViewModel
                multiSelection: page.viewModel.list.isMultiSelectionActive
                checked: page.viewModel.list.selectedItems.indexOf(item) >= 0
                onTapped: masterDetail.choose(index)
                onCheckToggled: value => page.viewModel.list.setItemInMultiSelection(item, value)
            }
            detailComponent: CourseDetailView {
                detail: masterDetail.shownDetail as CourseDetailViewModel
            }
            sortingComponent: CourseSortingView {
                sorting: page.viewModel.list.sorting as CourseSortingViewModel
            }
        }
    }
    // qmllint enable unqualified
}
