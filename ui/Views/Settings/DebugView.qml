import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The developers' page: its texts are not translated.
Page {
    id: root

    property DebugSettingsViewModel viewModel: null
    property real cardWidth: width

    title: "Debug"

    ScrollView {
        anchors.fill: parent
        clip: true

        Column {
            CardControl {
                width: root.cardWidth
                header: "Database"

                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacing

                    Button {
                        objectName: "EnlargeDatabase"
                        text: "Enlarge Database"
                        enabled: root.viewModel !== null && root.viewModel.enlargeDatabaseCommand.canExecute
                        onClicked: root.viewModel.enlargeDatabaseCommand.execute(undefined)
                    }
                }
            }
        }
    }
}
