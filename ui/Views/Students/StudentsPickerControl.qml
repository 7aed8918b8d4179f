import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the students picker: the mode, a search box (by name) or a course box (by
// course), and the ticked list of students.
Item {
    id: root

    required property StudentsPickerViewModel viewModel

    // The mode and the search box share the width equally, and the dialog is as wide as two search
    // boxes that show their whole hint. A layout works out its own implicit width and dropped the
    // one set on it: the dialog stood at its narrowest and cut the hint ("Nach Namen su…").
    implicitWidth: Math.max(420, 2 * Math.ceil(hint.advanceWidth + searchBox.leftPadding + searchBox.rightPadding)
                                 + grid.columnSpacing)
    implicitHeight: grid.implicitHeight

    TextMetrics {
        id: hint
        font: searchBox.font
        text: searchBox.placeholderText
    }

    GridLayout {
        id: grid
        anchors.fill: parent
        columns: 2
        columnSpacing: Theme.spacing
        rowSpacing: Theme.spacing

        ComboBox {
            id: modeBox
            objectName: "modeBox"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            // The picker opens with the keys on its first field, as every dialog does: they lay on
            // no control, and neither the arrow keys nor Tab's ring showed where they were.
            focus: true
            model: root.viewModel.importModes
            currentIndex: root.viewModel.isInCourseMode ? 1 : 0
            onActivated: root.viewModel.importMode = currentText
        }

        TextField {
            id: searchBox
            objectName: "searchBox"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            visible: !root.viewModel.isInCourseMode
            placeholderText: Tr.text("SearchStudentNameWatermark")
            text: root.viewModel.queryText
            onTextEdited: root.viewModel.queryText = text
        }

        ComboBox {
            id: courseBox
            objectName: "courseBox"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            visible: root.viewModel.isInCourseMode
            model: root.viewModel.courses
            textRole: "title"
            currentIndex: root.viewModel.selectedCourseIndex
            onActivated: index => root.viewModel.selectedCourseIndex = index
            contentItem: Text {
                leftPadding: Theme.spacing
                verticalAlignment: Text.AlignVCenter
                text: courseBox.displayText
                color: root.viewModel.selectedCourseColor !== "" ? root.viewModel.selectedCourseColor : Theme.textColor
                font.pixelSize: Theme.fontSize
                elide: Text.ElideRight
            }
        }

        Text {
            Layout.columnSpan: 2
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing
            visible: root.viewModel.isNoStudentsFound
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.text("NoStundentsWithNameFound")
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }

        ListView {
            id: studentList
            objectName: "studentList"
            // The view's unseen highlight jumps to the current row: animated at its default speed,
            // it kept the window drawing for seconds after the page showed.
            highlightMoveDuration: 0
            highlightResizeDuration: 0
            Layout.columnSpan: 2
            Layout.fillWidth: true
            Layout.fillHeight: true
            // A layout gives a list no height of its own, and the dialog showed a sliver of it with
            // no student in sight: ask for the rows' height, up to a screenful that scrolls.
            Layout.preferredHeight: Math.min(studentList.contentHeight, 320)
            Layout.topMargin: Theme.spacing
            visible: !root.viewModel.isInCourseMode
            clip: true
            model: root.viewModel.students
            ScrollBar.vertical: ScrollBar {}

            // The rows call the view model by the root's id, which qmllint of Qt 6.4 reports as
            // unqualified access (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
            // qmllint disable unqualified
            delegate: RowLayout {
                id: row

                required property int index
                TabOrder.row: index
                required property StudentViewModel studentViewModel
                required property string displayName
                required property string initials
                required property url imageSource
                required property bool isSelected

                width: ListView.view.width
                height: Theme.avatarControlSize + 10
                spacing: Theme.mediumSpacing

                CheckBox {
                    id: check
                    objectName: "studentCheck" + row.index
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    Layout.leftMargin: Theme.smallSpacing
                    checked: row.isSelected
                    Accessible.name: row.displayName
                    onToggled: root.viewModel.SetStudentChecked(row.studentViewModel, check.checked)
                }
                // Reading the picture here is what loads it, so only the rows shown fetch their photos.
                Item {
                    Layout.preferredWidth: 48
                    Layout.fillHeight: true
                    AvatarControl {
                        objectName: "studentAvatar" + row.index
                        anchors.centerIn: parent
                        width: Theme.avatarControlSize
                        height: Theme.avatarControlSize
                        imageSource: row.imageSource
                        initials: row.initials
                    }
                }
                Text {
                    Layout.fillWidth: true
                    verticalAlignment: Text.AlignVCenter
                    text: row.displayName
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                    elide: Text.ElideRight
                }
            }
        }
    }
}
