import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The checklists page: the course and time-window choices, the hide-done switch and one card per
// list of the window. What a card holds that is not stored yet is stored when another page covers
// this one and when it goes.
Page {
    id: page

    required property ChecklistsSettingsViewModel viewModel
    // Wider than tall, the list keeps a readable width in the middle.
    readonly property bool isPortrait: page.width <= page.height

    // Headed as the program's other pages are: the header held the add button alone.
    title: Tr.text("ChecklistsSettings")
    outerPadding: Theme.pagePadding
    addMenuItems: page.viewModel.addMenuItems

    onEnabledChanged: if (!page.enabled) page.viewModel.saveChanges()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ComboBox {
            id: courses
            objectName: "CourseFilter"
            // The filters stand without a label: each is named by what it filters, its entry told
            // beside the name (a reader heard "All courses/classes" and "3 workdays" alone).
            Accessible.name: Tr.text("Course")
            Layout.alignment: Qt.AlignHCenter
            Layout.minimumWidth: 250
            enabled: !page.viewModel.isLoading
            model: page.viewModel.courses
            textRole: "displayLongTitle"
            currentIndex: page.viewModel.selectedCourseIndex
            font.pixelSize: Theme.fontSize
            onActivated: index => page.viewModel.selectedCourseIndex = index

            contentItem: Text {
                leftPadding: Theme.mediumSpacing
                verticalAlignment: Text.AlignVCenter
                text: courses.displayText
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSize
                // Disabled (under a dialog, while loading) it greys as the other filters do; in
                // the course's colour it stood out as the one live control under the dimming.
                color: !courses.enabled ? courses.palette.buttonText
                       : page.viewModel.selectedCourse !== null
                         ? Converters.textColorOnLight(page.viewModel.selectedCourse.color) : Theme.textColor
            }
        }
        ComboBox {
            objectName: "TimeFilter"
            Accessible.name: Tr.text("DueDate")
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacing
            Layout.minimumWidth: 250
            implicitContentWidthPolicy: ComboBox.WidestText
            enabled: !page.viewModel.isLoading
            model: page.viewModel.timeFilters
            textRole: "displayTitle"
            currentIndex: page.viewModel.selectedTimeFilterIndex
            font.pixelSize: Theme.fontSize
            onActivated: index => page.viewModel.selectedTimeFilterIndex = index
        }
        CheckBox {
            objectName: "HideDoneEntries"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacing
            text: Tr.text("ChecklistsHideDoneEntries")
            font.pixelSize: Theme.fontSize
            checked: page.viewModel.hideDoneEntries
            onToggled: page.viewModel.hideDoneEntries = checked
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing
            Layout.bottomMargin: Theme.spacing
            Layout.preferredHeight: 1
            color: Theme.lightGrey
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: cards
                objectName: "ChecklistsScrollViewer"
                // The view's unseen highlight jumps to the current row: animated at its default speed,
                // it kept the window drawing for seconds after the page showed.
                highlightMoveDuration: 0
                highlightResizeDuration: 0
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: page.isPortrait ? parent.width : Math.min(parent.width, 720)
                // Only the cards in view are made, a few at a time: the cards of a window's lists
                // came in the step that brought them, with those of the band a list makes ahead,
                // and held the window for longer than a frame.
                cacheBuffer: 0
                clip: true
                spacing: Theme.smallSpacing
                model: RowsInSteps {
                    view: cards
                    source: page.viewModel.checklists
                }
                ScrollBar.vertical: ScrollBar {}

                delegate: ChecklistCard {
                    id: cardItem
                    required property ChecklistItemGroup modelData
                    required property int index
                    TabOrder.row: index
                    group: cardItem.modelData
                    width: ListView.view.width
                }
            }
            // The hint card of the program's other empty lists; the header's add button makes one.
            EmptyControl {
                objectName: "NoChecklistsHint"
                anchors.fill: parent
                verticalAlignment: Qt.AlignTop
                visible: !page.viewModel.hasChecklists && !page.viewModel.isLoading
                         && page.viewModel.loadErrorText.length === 0
                header: Tr.text("HintBoxNoChecklistsText")
            }
            Text {
                objectName: "LoadErrorText"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                horizontalAlignment: Text.AlignHCenter
                visible: page.viewModel.loadErrorText.length > 0
                text: page.viewModel.loadErrorText
                wrapMode: Text.Wrap
                color: Theme.attentionFg
                font.pixelSize: Theme.fontSize
            }
        }
    }
}
