import QtQuick
import QtQuick.Controls
import Vellora.UI

// The grade settings a grade view offers beside it: "Show all grades", which works on the
// application's options at once, whatever the host shows.
Row {
    id: layoutRoot

    objectName: "LayoutRoot"

    required property OptionsSettingsViewModel options

    spacing: 10

    CheckBox {
        objectName: "ShowAllGradesCheckBox"
        anchors.verticalCenter: parent.verticalCenter
        text: Tr.text("SettingsShowAllGrades")
        font.pixelSize: Theme.fontSize
        checked: layoutRoot.options.showAllGrades
        onToggled: layoutRoot.options.showAllGrades = checked
    }
}
