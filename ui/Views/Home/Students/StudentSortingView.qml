import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The sorting and filter panel of the student list: students of shown current courses only, the
// school id first, first or last name first, and where genders go.
ColumnLayout {
    id: panel

    property StudentSortingViewModel sorting: null

    spacing: Theme.smallSpacing

    Text {
        text: Tr.text("SortFilter")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
        font.weight: Font.DemiBold
    }
    CheckBox {
        objectName: "StudentSortingActiveOnly"
        text: Tr.text("SearchFilterForActiveStudents")
        font.pixelSize: Theme.fontSize
        checked: panel.sorting !== null && panel.sorting.filterForActiveCourses
        ToolTip.visible: hovered
        ToolTip.text: Tr.text("SearchFilterForActiveStudentsTooltip")
        ToolTip.delay: 600
        onToggled: {
            if (panel.sorting !== null)
                panel.sorting.filterForActiveCourses = checked
        }
    }
    CheckBox {
        objectName: "StudentSortingIdFirst"
        text: Tr.text("SortByIdFirst")
        font.pixelSize: Theme.fontSize
        checked: panel.sorting !== null && panel.sorting.sortByIdFirst
        onToggled: {
            if (panel.sorting !== null)
                panel.sorting.sortByIdFirst = checked
        }
    }
    RadioButton {
        objectName: "StudentSortingFirstName"
        text: Tr.text("OptionsSettingsStudentNameSortByFirstName")
        font.pixelSize: Theme.fontSize
        checked: panel.sorting !== null && panel.sorting.sortByFirstName
        onToggled: {
            if (panel.sorting !== null)
                panel.sorting.sortByFirstName = true
        }
    }
    RadioButton {
        objectName: "StudentSortingLastName"
        text: Tr.text("OptionsSettingsStudentNameSortByLastName")
        font.pixelSize: Theme.fontSize
        checked: panel.sorting !== null && !panel.sorting.sortByFirstName
        onToggled: {
            if (panel.sorting !== null)
                panel.sorting.sortByFirstName = false
        }
    }
    ComboBox {
        id: genderBox
        objectName: "StudentSortingGender"
        Layout.fillWidth: true
        // As wide as its longest choice: the German ones are longer than the panel's other lines.
        Layout.minimumWidth: widestGender.advanceWidth + genderBox.leftPadding + genderBox.rightPadding
                             + (genderBox.indicator !== null ? genderBox.indicator.width : 0)
        Layout.topMargin: Theme.spacing
        model: panel.sorting !== null ? panel.sorting.genderSortingStrategies : []
        currentIndex: panel.sorting !== null ? panel.sorting.selectedGenderSortingStrategy : -1
        displayText: Converters.genderSortingStrategyText(genderBox.currentIndex)
        onActivated: index => {
            if (panel.sorting !== null)
                panel.sorting.selectedGenderSortingStrategy = index
        }
        TextMetrics {
            id: widestGender
            font: genderBox.font
            text: {
                const none = Converters.genderSortingStrategyText(0)
                const female = Converters.genderSortingStrategyText(1)
                const male = Converters.genderSortingStrategyText(2)
                const longer = none.length >= female.length ? none : female
                return longer.length >= male.length ? longer : male
            }
        }

        delegate: ItemDelegate {
            id: genderEntry
            required property int modelData
            width: ListView.view.width
            text: Converters.genderSortingStrategyText(genderEntry.modelData)
        }
    }
}
