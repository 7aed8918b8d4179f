import QtQuick
import Vellora.UI

// The student page: on a window wider than high every student, narrowed by course, activity and
// search and sorted by the name settings, beside the selected student; students are added, deleted
// from their row's menu, or several at once in multiple selection. On a window at least as high as
// wide the home page's student list.
Item {
    id: page

    required property StudentsMasterDetailPage viewModel
    readonly property bool showsLegacyList: page.viewModel.legacyList !== null && page.width <= page.height

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBg
    }

    // The loaded views read the page's id, which qmllint of Qt 6.4 reports as unqualified access
    // (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
    // qmllint disable unqualified
    Loader {
        objectName: "StudentsLegacyHost"
        anchors.fill: parent
        anchors.margins: Theme.pagePadding
        active: page.showsLegacyList
        sourceComponent: HomeStudentsView {
            viewModel: page.viewModel.legacyList as MainViewModel
        }
    }

    Loader {
        objectName: "StudentsMasterDetailHost"
        anchors.fill: parent
        anchors.topMargin: Theme.wideSpacing
        anchors.rightMargin: Theme.wideSpacing
        active: !page.showsLegacyList
        sourceComponent: MasterDetailView {
            id: masterDetail
            objectName: "StudentsMasterDetailView"
            list: page.viewModel.list

            itemDelegate: StudentItemView {
                required property QtObject item
                required property int index
                TabOrder.row: index

                width: ListView.view.width - 12
                student: item as StudentViewModel
                menuItems: page.viewModel.menuItemsOf(item)
                multiSelection: page.viewModel.list.isMultiSelectionActive
                checked: page.viewModel.list.selectedItems.indexOf(item) >= 0
                onTapped: masterDetail.choose(index)
                onCheckToggled: value => page.viewModel.list.setItemInMultiSelection(item, value)
            }
            detailComponent: StudentDetailView {
                detail: masterDetail.shownDetail as StudentDetailViewModel
            }
            sortingComponent: StudentSortingView {
                sorting: page.viewModel.list.sorting as StudentSortingViewModel
            }
        }
    }
    // qmllint enable unqualified
}
