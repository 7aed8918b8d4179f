import QtQuick
import Vellora.UI

// The course page: every course in a list beside the selected course with its students.
Item {
    id: page

    required property CoursesMasterDetailPage viewModel

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBg
    }

    // The row and the pane read the page's id, which qmllint of Qt 6.4 reports as unqualified
    // access (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
    // qmllint disable unqualified
    MasterDetailView {
        id: masterDetail
        objectName: "CoursesMasterDetailView"
        anchors.fill: parent
        anchors.topMargin: Theme.wideSpacing
        anchors.rightMargin: Theme.wideSpacing
        list: page.viewModel.list
        paneWidth: 230

        itemDelegate: CourseItemView {
            required property QtObject item
            required property int index

            width: ListView.view.width - 12
            course: item as CourseViewModel
            onTapped: page.viewModel.list.select(index)
        }
        detailComponent: CourseDetailView {
            detail: masterDetail.shownDetail as CourseDetailViewModel
        }
    }
    // qmllint enable unqualified
}
