import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The sorting and filter panel of the course list: whether archived (hidden) courses are listed.
ColumnLayout {
    id: panel

    property CourseSortingViewModel sorting: null

    spacing: Theme.smallSpacing

    Text {
        text: Tr.text("SortFilter")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
        font.weight: Font.DemiBold
    }
    CheckBox {
        objectName: "CourseSortingShowHidden"
        text: Tr.text("SettingsShowHideAllCourses")
        font.pixelSize: Theme.fontSize
        checked: panel.sorting !== null && panel.sorting.showHiddenCourses
        ToolTip.visible: hovered
        ToolTip.text: text
        ToolTip.delay: 600
        onToggled: {
            if (panel.sorting !== null)
                panel.sorting.showHiddenCourses = checked
        }
    }
}
