import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The students of the home page, each with a check box, picture or initials and name: a tap on the
// row opens the student, the check box only ticks it. The filter panel narrows the list to active
// students and a name; the buttons import a CSV file and delete the ticked students.
Page {
    id: page

    required property MainViewModel viewModel

    title: Tr.text("Students")
    addCommand: page.viewModel.addStudentCommand

    // The page opened in its view kept from an earlier visit: from the top, as a new one (the view
    // model reads the list as it opens).
    Connections {
        target: page.viewModel
        function onOpened() {
            students.positionViewAtBeginning()
        }
    }

    topRightContent: RowLayout {
        spacing: Theme.spacing

        IconToggleButton {
            objectName: "FilterButton"
            round: true
            glyph: Glyphs.filterIcon
            text: Tr.text("Filter")
            checked: page.viewModel.showStudentsFilterOptions
            onToggled: page.viewModel.showStudentsFilterOptions = checked
        }
        IconButton {
            objectName: "ImportButton"
            round: true
            glyph: Glyphs.importIcon
            text: Tr.text("ImportStudents")
            command: page.viewModel.importStudentsFromCsvCommand
        }
        IconButton {
            objectName: "DeleteButton"
            round: true
            glyph: Glyphs.deleteIcon
            text: Tr.text("Delete")
            command: page.viewModel.deleteSelectedStudentsCommand
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.spacing

        Rectangle {
            objectName: "FilterPanel"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing
            implicitHeight: filters.implicitHeight + 2 * Theme.spacing
            visible: page.viewModel.showStudentsFilterOptions
            color: "transparent"
            border.color: Theme.lightGrey
            border.width: 1

            ColumnLayout {
                id: filters
                anchors.fill: parent
                anchors.margins: Theme.spacing
                spacing: Theme.spacing

                CheckBox {
                    objectName: "ActiveOnlyBox"
                    Layout.fillWidth: true
                    text: Tr.text("SearchFilterForActiveStudents")
                    checked: page.viewModel.studentQueryFilterForActiveCourses
                    onToggled: page.viewModel.studentQueryFilterForActiveCourses = checked
                }
                TextField {
                    objectName: "SearchField"
                    Layout.fillWidth: true
                    placeholderText: Tr.text("SearchStudentNameWatermark")
                    text: page.viewModel.studentQueryText
                    onTextEdited: page.viewModel.studentQueryText = text
                }
            }
        }

        EmptyControl {
            objectName: "NoStudentsHint"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !page.viewModel.hasStudents
            verticalAlignment: Qt.AlignTop
            header: Tr.text("HintBoxNoStudentsAtAllHeader")
            glyph: Glyphs.addIcon
            command: page.viewModel.addStudentCommand
        }

        ListView {
            id: students
            objectName: "StudentRows"
            // The view's unseen highlight jumps to the current row: animated at its default speed,
            // it kept the window drawing for seconds after the page showed.
            highlightMoveDuration: 0
            highlightResizeDuration: 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: page.viewModel.hasStudents
            clip: true
            model: page.viewModel.students
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: row

                required property StudentViewModel studentViewModel
                required property int index
                TabOrder.row: index

                width: ListView.view.width - 12
                padding: Theme.narrowSpacing
                Accessible.name: row.studentViewModel.displayName
                // The row reads the page's id, which qmllint of Qt 6.4 reports as unqualified access.
                // qmllint disable unqualified
                onClicked: {
                    // The filter panel closes (and forgets its search) once a student is opened.
                    page.viewModel.showStudentsFilterOptions = false
                    row.studentViewModel.showCommand.execute(undefined)
                }
                // qmllint enable unqualified

                contentItem: RowLayout {
                    spacing: Theme.spacing
                    CheckBox {
                        objectName: "SelectBox"
                        checked: row.studentViewModel.isSelected
                        onToggled: row.studentViewModel.isSelected = checked
                        Accessible.name: row.studentViewModel.displayName
                    }
                    AvatarControl {
                        Layout.preferredWidth: 36
                        Layout.preferredHeight: 36
                        imageSource: row.studentViewModel.imageSource
                        initials: row.studentViewModel.initials
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.studentViewModel.displayName
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.textColor
                        font.pixelSize: Theme.fontSize
                    }
                }
                background: Rectangle {
                    color: row.hovered ? Theme.buttonHoveredBg : "transparent"
                }
            }
        }
    }
}
