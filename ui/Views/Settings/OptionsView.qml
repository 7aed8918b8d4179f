import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The options as a page of cards: display and language, sorting, start-up, grade calculation,
// notifications and the database. The options tab of the settings page and a page of its own.
Page {
    id: root

    required property SettingsViewModel viewModel
    readonly property OptionsSettingsViewModel options: root.viewModel.optionsSettings
    // The settings page hands its card width in; standing alone the view takes it from its own.
    property real cardWidth: root.viewModel.cardWidth(root.width, 20)

    title: Tr.text("OptionsSettings")

    // The cards below the first come in two steps after the page's.
    NextStep {
        onDue: middleCards.active = true
    }

    component OptionLabel: FieldLabel {
        Layout.fillWidth: true
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        Column {
            width: scroller.availableWidth

            CardControl {
                objectName: "DisplayCard"
                width: root.cardWidth
                header: Tr.text("OptionsSettingsDisplay")

                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacing

                    WrappingCheckBox {
                        objectName: "ShowStudentsPictures"
                        Layout.fillWidth: true
                        text: Tr.text("OptionsSettingsShowStudentsPicture")
                        checked: root.options.showStudentsPictures
                        onToggled: root.options.showStudentsPictures = checked
                    }
                    WrappingCheckBox {
                        objectName: "ShowStudentsLastNameFirst"
                        Layout.fillWidth: true
                        text: Tr.text("OptionsSettingsShowStudentsLastNameFirst")
                        checked: root.options.showStudentsLastNameFirst
                        onToggled: root.options.showStudentsLastNameFirst = checked
                    }
                    WrappingCheckBox {
                        objectName: "ShowAllGrades"
                        Layout.fillWidth: true
                        text: Tr.text("OptionsSettingsShowAllGrades")
                        checked: root.options.showAllGrades
                        onToggled: root.options.showAllGrades = checked
                    }
                    OptionLabel {
                        text: Tr.text("OptionsSettingsLanguage")
                        field: languageBox
                    }
                    ComboBox {
                        id: languageBox
                        objectName: "LanguageComboBox"
                        Layout.fillWidth: true
                        model: root.options.languages
                        textRole: "displayTitle"
                        currentIndex: root.options.selectedLanguageIndex
                        onActivated: index => root.options.selectedLanguageIndex = index
                    }
                    OptionLabel {
                        objectName: "RequiresRestart"
                        visible: root.options.isLanguageChanged
                        text: Tr.text("RequiresRestart")
                        color: Theme.validationErrorFg
                    }
                    OptionLabel {
                        text: Tr.text("OptionsSettingsFontSize")
                        field: fontSizeBox
                    }
                    ComboBox {
                        id: fontSizeBox
                        objectName: "FontSizeComboBox"
                        Layout.fillWidth: true
                        model: root.options.scalings
                        textRole: "displayName"
                        currentIndex: root.options.selectedScalingIndex
                        onActivated: index => root.options.selectedScalingIndex = index
                    }
                    OptionLabel {
                        text: Tr.text("OptionsSettingsAvatarSize")
                        field: avatarSizeBox
                    }
                    ComboBox {
                        id: avatarSizeBox
                        objectName: "AvatarSizeComboBox"
                        Layout.fillWidth: true
                        model: root.options.avatarScalings
                        textRole: "displayName"
                        currentIndex: root.options.selectedAvatarScalingIndex
                        onActivated: index => root.options.selectedAvatarScalingIndex = index
                    }
                }
            }

            // The cards below the first come in steps after the page's, a few at a time: all six
            // cards in the step that made the settings page held the window for longer than a frame.
            // They read the view's ids, which qmllint of Qt 6.4 reports as unqualified access.
            // qmllint disable unqualified
            Loader {
                id: middleCards
                width: parent.width
                active: false
                sourceComponent: Column {
                    NextStep {
                        onDue: lowerCards.active = true
                    }
                    CardControl {
                        objectName: "SortingCard"
                        width: root.cardWidth
                        header: Tr.text("OptionsSettingsStudentNameSortingTitle")

                        ColumnLayout {
                            width: parent.width
                            spacing: Theme.spacing

                            WrappingCheckBox {
                                objectName: "SortByIdFirst"
                                Layout.fillWidth: true
                                text: Tr.text("SortByIdFirst")
                                checked: root.options.sortByIdFirst
                                onToggled: root.options.sortByIdFirst = checked
                            }
                            RadioButton {
                                objectName: "SortByFirstNameCheckBox"
                                Layout.fillWidth: true
                                text: Tr.text("OptionsSettingsStudentNameSortByFirstName")
                                checked: root.options.sortByFirstName
                                onToggled: root.options.sortByFirstName = true
                            }
                            RadioButton {
                                objectName: "SortByLastNameCheckBox"
                                Layout.fillWidth: true
                                text: Tr.text("OptionsSettingsStudentNameSortByLastName")
                                checked: !root.options.sortByFirstName
                                onToggled: root.options.sortByFirstName = false
                            }
                            ComboBox {
                                id: genderBox
                                objectName: "GenderSortingComboBox"
                                Layout.fillWidth: true
                                model: root.options.genderSortingStrategies
                                currentIndex: root.options.selectedGenderSortingStrategy
                                displayText: Converters.genderSortingStrategyText(genderBox.currentIndex)
                                onActivated: index => root.options.selectedGenderSortingStrategy = index
                                delegate: ItemDelegate {
                                    id: genderEntry
                                    required property int modelData
                                    width: ListView.view.width
                                    text: Converters.genderSortingStrategyText(genderEntry.modelData)
                                }
                            }
                        }
                    }
                    CardControl {
                        objectName: "StartupCard"
                        width: root.cardWidth
                        header: Tr.text("Startup")

                        ColumnLayout {
                            width: parent.width
                            spacing: Theme.spacing

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacing

                                WrappingCheckBox {
                                    objectName: "ProtectStartup"
                                    Layout.fillWidth: true
                                    text: Tr.text("ProtectStartup")
                                    checked: root.options.protectStartup
                                    onToggled: root.options.protectStartup = checked
                                }
                                Button {
                                    objectName: "ChangePassword"
                                    Layout.leftMargin: Theme.spacing
                                    Layout.rightMargin: Theme.spacing
                                    text: Tr.text("ChangePassword")
                                    enabled: root.options.changeLoginPasswordCommand.canExecute
                                    onClicked: root.options.changeLoginPasswordCommand.execute(undefined)
                                }
                            }
                            WrappingCheckBox {
                                objectName: "NavigateToCurrentLesson"
                                Layout.fillWidth: true
                                text: Tr.text("NavigateToCurrentLesson")
                                checked: root.options.navigateToCurrentLesson
                                onToggled: root.options.navigateToCurrentLesson = checked
                            }
                        }
                    }

                    CardControl {
                        objectName: "GradeCalculationCard"
                        width: root.cardWidth
                        header: Tr.text("GradeCalculation")

                        ColumnLayout {
                            width: parent.width
                            spacing: Theme.spacing

                            ComboBox {
                                objectName: "GradeCalculationComboBox"
                                // The card's header is the box's label.
                                Accessible.name: Tr.text("GradeCalculation")
                                Layout.fillWidth: true
                                model: root.options.gradeCalculationBehaviors
                                currentIndex: root.options.selectedGradeCalculationBehavior
                                onActivated: index => root.options.selectedGradeCalculationBehavior = index
                            }
                            WrappingCheckBox {
                                objectName: "FavorStudentsWhenRounding"
                                Layout.fillWidth: true
                                text: Tr.text("FavorStudentsWhenRounding")
                                checked: root.options.favorStudentsWhenRounding
                                onToggled: root.options.favorStudentsWhenRounding = checked
                            }
                        }
                    }
                }
            }
            Loader {
                id: lowerCards
                width: parent.width
                active: false
                sourceComponent: Column {
                    NotificationsView {
                        objectName: "NotificationsView"
                        width: root.cardWidth
                        viewModel: root.viewModel.notificationsSettings
                    }

                    CardControl {
                        objectName: "MiscCard"
                        width: root.cardWidth
                        header: Tr.text("MiscSettings")

                        ColumnLayout {
                            width: parent.width
                            spacing: Theme.spacing

                            WrappingCheckBox {
                                objectName: "IsDbEncrypted"
                                Layout.fillWidth: true
                                text: Tr.text("IsDbEncrypted")
                                checked: root.options.isDbEncrypted
                                onToggled: root.options.isDbEncrypted = checked
                            }
                            Text {
                                Layout.fillWidth: true
                                text: Tr.text("IsDbEncryptedDescription")
                                wrapMode: Text.Wrap
                                color: Theme.textColor
                                font.pixelSize: Theme.fontSize
                            }
                            Button {
                                objectName: "OptimizePictures"
                                text: Tr.text("OptimizePictures")
                                enabled: root.options.optimizePicturesCommand.canExecute
                                onClicked: root.options.optimizePicturesCommand.execute(undefined)
                            }
                            Button {
                                objectName: "DeleteCache"
                                text: Tr.text("DeleteCache")
                                enabled: root.options.deleteCacheCommand.canExecute
                                onClicked: root.options.deleteCacheCommand.execute(undefined)
                            }
                        }
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
