import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI
import Vellora.App

// The first content of the window: the program's picture and name and a running bar while settings, backups and
// the database are brought up; a start-up step that failed is shown with what to do. When the database cannot be
// used, the backups found are offered in its place.
Item {
    id: splash

    required property StartupSequence startup
    required property StartupRescueViewModel rescue

    readonly property bool rescuing: splash.startup.canRescue

    Column {
        anchors.centerIn: parent
        width: Math.min(splash.width - 40, splash.rescuing ? 640 : 420)
        spacing: Theme.spacing

        Image {
            objectName: "SplashPicture"
            // The backups need the room.
            visible: !splash.rescuing
            width: 300
            height: 180
            anchors.horizontalCenter: parent.horizontalCenter
            source: "Assets/splash.png"
            fillMode: Image.PreserveAspectFit
            smooth: true
            // Drawn at half the picture's size (at its size on a screen of twice the density), where
            // smooth sampling averages the same pixels mipmaps would. Making the mipmaps cost a
            // software rasteriser around a hundred milliseconds of the splash's first frame.
            mipmap: false
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Vellora"
            color: Theme.accentColor
            font.pixelSize: 40
            font.bold: true
        }

        ProgressBar {
            objectName: "SplashProgress"
            width: 300
            anchors.horizontalCenter: parent.horizontalCenter
            // Running, unless a step tells how far it is (the first open of an encrypted database).
            indeterminate: splash.startup.progress < 0
            value: Math.max(0, splash.startup.progress)
            visible: !splash.startup.failed && !splash.startup.ready
        }

        Text {
            objectName: "StartupErrorTitle"
            width: parent.width
            visible: splash.startup.failed
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: splash.startup.errorTitle
            color: Theme.validationErrorFg
            font.pixelSize: Theme.tabItemFontSize + 4
            font.bold: true
        }

        Text {
            objectName: "StartupErrorText"
            width: parent.width
            visible: splash.startup.failed
            wrapMode: Text.Wrap
            text: splash.startup.errorText
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }

        // The backups and the ways out are made only when the database cannot be used: a start
        // that goes well never shows them.
        Loader {
            width: parent.width
            active: splash.rescuing
            visible: splash.rescuing
            // The backups' rows and the buttons read the splash's id, which qmllint of Qt 6.4 reports
            // as unqualified access inside a component (Qt 6.5 states it with "pragma
            // ComponentBehavior: Bound").
            // qmllint disable unqualified
            sourceComponent: Component {
                ColumnLayout {
                    objectName: "StartupRescue"
                    spacing: Theme.spacing

                    Text {
                        Layout.fillWidth: true
                        Layout.topMargin: Theme.spacing
                        text: Tr.text("StartupRescueTitle")
                        color: Theme.textColor
                        font.pixelSize: Theme.tabItemFontSize
                        font.bold: true
                        wrapMode: Text.Wrap
                    }

                    Text {
                        objectName: "RescueFolder"
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: splash.rescue.hasBackups ? splash.rescue.folderText : splash.rescue.emptyText
                        color: Theme.textColor
                        font.pixelSize: Theme.fontSize
                        wrapMode: Text.Wrap
                    }

                    ListView {
                        id: backupList
                        objectName: "RescueBackups"
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.min(contentHeight, splash.height / 3)
                        visible: splash.rescue.hasBackups
                        clip: true
                        spacing: Theme.tinySpacing
                        model: splash.rescue.backups
                        ScrollBar.vertical: ScrollBar {}

                        delegate: Rectangle {
                            id: backupRow

                            required property int index
                            required property string title
                            required property string fileName

                            objectName: "RescueBackupRow"
                            width: ListView.view.width
                            implicitHeight: rowLayout.implicitHeight + 2 * Theme.tinySpacing
                            color: Theme.surfaceBg
                            border.color: Theme.lightGrey
                            border.width: 1

                            RowLayout {
                                id: rowLayout
                                anchors.fill: parent
                                anchors.leftMargin: Theme.spacing
                                anchors.rightMargin: Theme.tinySpacing
                                spacing: Theme.spacing

                                Text {
                                    objectName: "RescueBackupTitle"
                                    Layout.fillWidth: true
                                    text: backupRow.title
                                    color: Theme.textColor
                                    font.pixelSize: Theme.fontSize
                                    elide: Text.ElideRight
                                }

                                Button {
                                    objectName: "RescueRestoreButton"
                                    text: Tr.text("StartupRescueRestore")
                                    enabled: splash.rescue.restoreCommand.canExecute
                                    Accessible.name: Tr.text("StartupRescueRestore") + " " + backupRow.title
                                    onClicked: splash.rescue.restoreCommand.execute(backupRow.index)
                                }
                            }
                        }
                    }

                    Flow {
                        Layout.fillWidth: true
                        spacing: Theme.spacing

                        Button {
                            objectName: "RescueChooseFileButton"
                            text: Tr.text("StartupRescueChooseFile")
                            enabled: splash.rescue.chooseFileCommand.canExecute
                            onClicked: splash.rescue.chooseFileCommand.execute()
                        }

                        Button {
                            objectName: "RescuePasswordButton"
                            text: Tr.text("ChangeSyncPassword")
                            enabled: splash.rescue.passwordCommand.canExecute
                            onClicked: splash.rescue.passwordCommand.execute()
                        }
                    }

                    ProgressBar {
                        objectName: "RescueProgress"
                        Layout.fillWidth: true
                        indeterminate: true
                        visible: splash.rescue.busy
                    }

                    Text {
                        objectName: "RescueKeptAside"
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: splash.rescue.keptAsideText
                        color: Theme.secondaryTextColor
                        font.pixelSize: Theme.smallFontSize
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    }

                    Text {
                        objectName: "RescueError"
                        Layout.fillWidth: true
                        readonly property string message: splash.rescue.restoreCommand.errorMessage.length > 0
                                                          ? splash.rescue.restoreCommand.errorMessage
                                                          : splash.rescue.chooseFileCommand.errorMessage
                        visible: message.length > 0
                        text: message
                        color: Theme.validationErrorFg
                        font.pixelSize: Theme.fontSize
                        wrapMode: Text.Wrap
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
