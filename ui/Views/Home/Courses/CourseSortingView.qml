import QtQuick
import QtQuick.Controls
import Vellora.UI

// The sorting panel of the course list: whether archived (hidden) courses are listed too.
CheckBox {
    id: panel

    property CourseSortingViewModel sorting: null

    objectName: "CourseSortingShowHidden"
    text: Tr.text("ShowHiddenCoursesCommandLabel")
    font.pixelSize: Theme.fontSize
    checked: panel.sorting !== null && panel.sorting.showHiddenCourses
    onToggled: {
        if (panel.sorting !== null)
            panel.sorting.showHiddenCourses = panel.checked
    }
}
