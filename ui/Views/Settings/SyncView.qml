import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The backup and sync page: the sync password, backups, the cloud provider with its sign-in and
// transfers, and a card of repair functions that a third tap on the backup card shows. The backup
// and sync tab of the settings page and a page of its own.
Page {
    id: root

    required property SyncSettingsViewModel viewModel
    // The settings page hands its card width in; standing alone the view takes it from its own.
    property real cardWidth: Math.max(20, Math.min(500, root.width - 30))
    // Taps on the backup card; from the third on the secret card shows, for as long as the view lives.
    property int secretTaps: 0

    title: Tr.text("SyncButton")

    component CardText: Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        Column {
            width: scroller.availableWidth

            CardControl {
                objectName: "PasswordCard"
                width: root.cardWidth
                header: Tr.text("SyncSettingsPassword")

                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacing

                    Button {
                        objectName: "ChangeSyncPassword"
                        // Its text is drawn by a content item of its own, wrapping.
                        Accessible.name: root.viewModel.passwordButtonText
                        Layout.fillWidth: true
                        enabled: root.viewModel.changeSyncPasswordCommand.canExecute
                        onClicked: root.viewModel.changeSyncPasswordCommand.execute(undefined)
                        contentItem: Text {
                            text: root.viewModel.passwordButtonText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            color: Theme.textColor
                            font.pixelSize: Theme.fontSize
                        }
                    }
                    CardText {
                        text: Tr.text("SyncPasswordHint")
                    }
                }
            }

            // Made only once a sync password is set, as the sync card below: without one the tab shows the
            // password card alone, and the hidden cards were made at every showing of the tab. The cards
            // read the view's ids (unqualified for qmllint of Qt 6.4).
            // qmllint disable unqualified
            Loader {
                active: root.viewModel.isPasswordEntered
                visible: active
                sourceComponent: CardControl {
                    id: backupCard
                    objectName: "BackupCard"
                    width: root.cardWidth
                    header: Tr.text("Backup")

                    // Anywhere on the card, its empty background too.
                    TapHandler {
                        objectName: "SecretTaps"
                        parent: backupCard
                        onTapped: root.secretTaps += 1
                    }

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacing

                        CardText {
                            text: Tr.text("BackupDescription")
                        }
                        IconTextButton {
                            objectName: "SaveBackupAs"
                            visible: root.viewModel.showSaveBackupAs
                            glyph: Glyphs.saveIcon
                            text: Tr.text("ImportExportSettingsSaveBackupAsCommand")
                            command: root.viewModel.saveBackupAsCommand
                        }
                        IconTextButton {
                            objectName: "LoadBackupFrom"
                            glyph: Glyphs.openFileIcon
                            text: Tr.text("ImportExportSettingsRestoreCommand")
                            command: root.viewModel.loadBackupFromCommand
                        }
                        CheckBox {
                            objectName: "AutomaticDailyBackup"
                            Layout.fillWidth: true
                            visible: root.viewModel.supportsBackupFolderChange
                            text: root.viewModel.automaticBackupDailySwitchText
                            checked: root.viewModel.isAutomaticDailyBackupActive
                            onToggled: root.viewModel.isAutomaticDailyBackupActive = checked
                            ToolTip.visible: hovered
                            ToolTip.text: root.viewModel.automaticBackupDailySwitchToolTipText
                            ToolTip.delay: 600
                        }
                        RowLayout {
                            spacing: Theme.spacing
                            Button {
                                objectName: "ChangeFolder"
                                visible: root.viewModel.supportsBackupFolderChange
                                text: Tr.text("ChangeFolder")
                                enabled: root.viewModel.changeAutomaticBackupFolderCommand.canExecute
                                onClicked: root.viewModel.changeAutomaticBackupFolderCommand.execute(undefined)
                            }
                            Button {
                                objectName: "OpenFolder"
                                visible: root.viewModel.canOpenAutomaticBackupFolder
                                text: Tr.text("OpenFolder")
                                enabled: root.viewModel.openAutomaticBackupFolderCommand.canExecute
                                onClicked: root.viewModel.openAutomaticBackupFolderCommand.execute(undefined)
                            }
                        }
                    }
                }
            }
            // qmllint enable unqualified

            // Stays while a sign-in is checked, only disabled, so that its progress bar shows and
            // the page does not jump under the pointer with every transfer's check.
            // qmllint disable unqualified
            Loader {
                active: root.viewModel.isPasswordEntered
                visible: active
                sourceComponent: CardControl {
                    objectName: "SyncCard"
                    width: root.cardWidth
                    enabled: root.viewModel.canShowSyncUI
                    header: Tr.text("Sync")

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacing

                        CardText {
                            text: Tr.text("SyncSettingsProviderHeaderText")
                        }
                        FieldLabel {
                            Layout.fillWidth: true
                            text: Tr.text("SyncSettingsProvider")
                            elide: Text.ElideRight
                            field: providers
                        }
                        ComboBox {
                            id: providers
                            objectName: "CloudProviders"
                            Layout.fillWidth: true
                            enabled: !root.viewModel.isSyncInProgress
                            model: root.viewModel.cloudProviderKinds
                            currentIndex: root.viewModel.selectedCloudProviderIndex
                            displayText: currentIndex < 0 ? Tr.text("SyncSettingsProviderPlaceholderText")
                                                          : Converters.cloudProviderDisplayName(root.viewModel.cloudProviderKinds[currentIndex])
                            onActivated: index => root.viewModel.selectedCloudProviderIndex = index
                            contentItem: RowLayout {
                                spacing: 5
                                Image {
                                    Layout.leftMargin: Theme.spacing
                                    Layout.preferredWidth: 32
                                    Layout.preferredHeight: 32
                                    visible: providers.currentIndex >= 0
                                    source: providers.currentIndex >= 0
                                            ? Converters.cloudProviderImage(root.viewModel.cloudProviderKinds[providers.currentIndex]) : ""
                                    sourceSize.width: 32
                                    sourceSize.height: 32
                                    fillMode: Image.PreserveAspectFit
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: providers.displayText
                                    elide: Text.ElideRight
                                    verticalAlignment: Text.AlignVCenter
                                    color: Theme.textColor
                                    font.pixelSize: Theme.fontSize
                                }
                            }
                            // The delegate reads the box's id (unqualified for qmllint of Qt 6.4).
                            delegate: ItemDelegate {
                                id: providerEntry
                                required property int index
                                required property var modelData
                                width: providers.width
                                highlighted: providers.highlightedIndex === providerEntry.index
                                // What a screen reader hears of the entry, which draws the text
                                // with its picture itself: the entries were read unnamed.
                                text: Converters.cloudProviderDisplayName(providerEntry.modelData)
                                contentItem: RowLayout {
                                    spacing: 5
                                    Image {
                                        Layout.preferredWidth: 32
                                        Layout.preferredHeight: 32
                                        source: Converters.cloudProviderImage(providerEntry.modelData)
                                        sourceSize.width: 32
                                        sourceSize.height: 32
                                        fillMode: Image.PreserveAspectFit
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: providerEntry.text
                                        verticalAlignment: Text.AlignVCenter
                                        color: Theme.textColor
                                        font.pixelSize: Theme.fontSize
                                    }
                                }
                            }
                        }
                        IconTextButton {
                            objectName: "Logout"
                            visible: root.viewModel.isSignedIn
                            enabled: !root.viewModel.isSyncInProgress && root.viewModel.signOutCommand.canExecute
                            glyph: Glyphs.signOutIcon
                            text: Tr.text("Logout")
                            command: root.viewModel.signOutCommand
                        }
                        IconTextButton {
                            objectName: "Login"
                            visible: !root.viewModel.isSignedIn
                            glyph: Glyphs.cloudIcon
                            text: Tr.text("Login")
                            command: root.viewModel.signInCommand
                        }
                        CardText {
                            objectName: "UserName"
                            visible: text.length > 0
                            text: root.viewModel.userName
                        }
                        // The WebDAV server's options, made only while it is the chosen service. The
                        // check boxes read the view's id (unqualified for qmllint of Qt 6.4).
                        Loader {
                            Layout.fillWidth: true
                            active: root.viewModel.selectedCloudServiceIsWebDav
                            visible: active
                            sourceComponent: ColumnLayout {
                                spacing: Theme.spacing

                                CheckBox {
                                    objectName: "IgnoreCertificateErrors"
                                    Layout.fillWidth: true
                                    text: Tr.text("IgnoreCertificateErrors")
                                    checked: root.viewModel.ignoreWebDavCertificateErrors
                                    onToggled: root.viewModel.ignoreWebDavCertificateErrors = checked
                                }
                                CheckBox {
                                    objectName: "DontSaveCredentials"
                                    Layout.fillWidth: true
                                    text: Tr.text("DontSaveCredentials")
                                    checked: root.viewModel.dontSaveCredentials
                                    onToggled: root.viewModel.dontSaveCredentials = checked
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacing
                            CheckBox {
                                objectName: "AutomaticSync"
                                Layout.fillWidth: true
                                text: Tr.text("AutomaticSync")
                                enabled: root.viewModel.isAutoSyncEnabled
                                checked: root.viewModel.isAutoSyncActive
                                onToggled: root.viewModel.isAutoSyncActive = checked
                            }
                            CardText {
                                objectName: "AutoSyncSetupHint"
                                visible: root.viewModel.showAutoSyncSetupHint
                                opacity: 0.5
                                text: Tr.text("AutoSyncSetupHint")
                            }
                        }
                        IconTextButton {
                            objectName: "Upload"
                            glyph: Glyphs.uploadIcon
                            text: Tr.text("Upload")
                            command: root.viewModel.uploadCommand
                        }
                        IconTextButton {
                            objectName: "Download"
                            glyph: Glyphs.downloadIcon
                            text: Tr.text("Download")
                            command: root.viewModel.downloadCommand
                        }
                        IconTextButton {
                            objectName: "ManageOnlineBackups"
                            glyph: Glyphs.settingsIcon
                            text: Tr.text("ManageOnlineBackups")
                            command: root.viewModel.manageOnlineBackupsCommand
                        }
                        ProgressBar {
                            objectName: "SignInProgress"
                            Layout.fillWidth: true
                            indeterminate: true
                            visible: root.viewModel.isSignedInChecking
                        }
                    }
                }
            }
            // qmllint enable unqualified

            // Made at the third tap on the backup card: the tab is made at its first showing, and
            // nearly every visit shows no secret card. The card reads the view's id (unqualified
            // for qmllint of Qt 6.4).
            // qmllint disable unqualified
            Loader {
                active: root.secretTaps > 2
                // Unmade, it takes no place among the cards, as the hidden card took none.
                visible: active
                sourceComponent: CardControl {
                    objectName: "SecretFunctionsCard"
                    width: root.cardWidth
                    header: "Secret"

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacing

                        Button {
                            objectName: "FixDatabase"
                            enabled: root.viewModel.fixDatabaseCommand.canExecute
                            onClicked: root.viewModel.fixDatabaseCommand.execute(undefined)
                            contentItem: Text {
                                text: Tr.text("FixDatabase")
                                color: Theme.validationErrorFg
                                font.pixelSize: Theme.fontSize
                                horizontalAlignment: Text.AlignHCenter
                            }
                        }
                        ProgressBar {
                            Layout.fillWidth: true
                            indeterminate: true
                            visible: root.viewModel.isFixingDatabase
                        }
                        Button {
                            objectName: "SendAnonymousBackup"
                            enabled: root.viewModel.sendBackupCommand.canExecute
                            onClicked: root.viewModel.sendBackupCommand.execute(true)
                            contentItem: Text {
                                text: Tr.text("ImportExportSettingsSendAnonymousBackupCommand")
                                color: Theme.validationErrorFg
                                font.pixelSize: Theme.fontSize
                                horizontalAlignment: Text.AlignHCenter
                            }
                        }
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
