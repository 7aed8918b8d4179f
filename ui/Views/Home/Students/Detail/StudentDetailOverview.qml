import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The chosen course's terms of the student, the current one first; "Show all terms" adds the
// others.
Flickable {
    id: root

    required property StudentDetailViewModel detail

    objectName: "StudentDetailScroller"
    contentWidth: width
    contentHeight: column.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: column
        width: root.width - Theme.spacing
        spacing: Theme.spacing

        Repeater {
            model: root.detail.terms

            StudentDetailTermView {
                id: termView

                required property StudentDetailTermViewModel modelData

                // Its width at once, before the column lays it out: otherwise it is laid out at its
                // implicit width first, and every lesson row with it.
                width: parent.width
                Layout.fillWidth: true
                Layout.bottomMargin: Theme.spacing
                term: modelData
                // The part of the term in view. The term reads the scroller's id, which qmllint
                // of Qt 6.4 reports as unqualified access.
                // qmllint disable unqualified
                shownTop: root.contentY - column.y - termView.y
                shownBottom: root.contentY + root.height - column.y - termView.y
                // qmllint enable unqualified
            }
        }

        Button {
            objectName: "StudentDetailAllTerms"
            Layout.alignment: Qt.AlignHCenter
            visible: root.detail.hasUnloadedTerms
            text: Tr.text("ShowAllTerms")
            font.pixelSize: Theme.fontSize
            onClicked: root.detail.loadAllTermsCommand.execute(undefined)
        }
    }
}
