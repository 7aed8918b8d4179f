import QtQuick
import Vellora.UI

// The student page: every student, narrowed by course and search, beside the selected student.
Item {
    id: page

    required property StudentsMasterDetailPage viewModel

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBg
    }

    // The row and the pane read the page's id, which qmllint of Qt 6.4 reports as unqualified
    // access (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
    // qmllint disable unqualified
    MasterDetailView {
        id: masterDetail
        objectName: "StudentsMasterDetailView"
        anchors.fill: parent
        anchors.topMargin: Theme.wideSpacing
        anchors.rightMargin: Theme.wideSpacing
        list: page.viewModel.list
        paneWidth: 230

        itemDelegate: StudentItemView {
            required property QtObject item
            required property int index

            width: ListView.view.width - 12
            student: item as StudentViewModel
            onTapped: page.viewModel.list.select(index)
        }
        detailComponent: StudentDetailView {
            detail: masterDetail.shownDetail as StudentDetailViewModel
        }
    }
    // qmllint enable unqualified
}
