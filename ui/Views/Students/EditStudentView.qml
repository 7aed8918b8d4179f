import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The page that edits one student in cards: photo, name and school id, contacts with address,
// gender and birthday. The save button stores everything at once and goes back.
Rectangle {
    id: root

    required property EditStudentViewModel viewModel
    readonly property real cardWidth: root.viewModel.cardWidth(root.width, 0)

    color: Theme.pageBg

    component Label: Text {
        Layout.fillWidth: true
        elide: Text.ElideRight
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }

    Page {
        anchors.fill: parent
        anchors.margins: Theme.pagePadding
        title: root.viewModel.displayName

        topRightContent: IconButton {
            objectName: "SaveButton"
            round: true
            glyph: Glyphs.saveIcon
            command: root.viewModel.saveCommandGoBack
            text: Tr.text("Save")
        }

        EmptyControl {
            objectName: "NoStudentHint"
            anchors.fill: parent
            visible: !root.viewModel.hasStudent
            header: Tr.text("EditStudentNoStudent")
        }

        ScrollView {
            id: scroller
            anchors.fill: parent
            contentWidth: availableWidth
            clip: true
            visible: root.viewModel.hasStudent

            Column {
                width: scroller.availableWidth
                spacing: Theme.spacing

                Text {
                    objectName: "ErrorText"
                    width: root.cardWidth
                    visible: text !== ""
                    text: root.viewModel.errorMessage
                    wrapMode: Text.Wrap
                    color: Theme.validationErrorFg
                    font.pixelSize: Theme.fontSize
                }

                CardControl {
                    objectName: "PhotoCard"
                    width: root.cardWidth
                    header: Tr.text("EditStudentPhoto")

                    RowLayout {
                        width: parent.width
                        spacing: Theme.spacing

                        Item {
                            Layout.fillWidth: true
                        }
                        AvatarControl {
                            objectName: "Avatar"
                            Layout.preferredWidth: 100
                            Layout.preferredHeight: 100
                            imageSource: root.viewModel.imageSource
                            initials: root.viewModel.initials
                        }
                        ColumnLayout {
                            spacing: Theme.spacing
                            IconButton {
                                objectName: "ChoosePhotoButton"
                                round: true
                                glyph: Glyphs.pictureIcon
                                command: root.viewModel.choosePhoto
                                text: Tr.text("EditStudentPhoto")
                            }
                            IconButton {
                                objectName: "CapturePhotoButton"
                                round: true
                                glyph: Glyphs.cameraIcon
                                command: root.viewModel.capturePhoto
                                visible: root.viewModel.isCameraSupported
                                text: Tr.text("EditStudentPhoto")
                            }
                            IconButton {
                                objectName: "DeletePhotoButton"
                                round: true
                                glyph: Glyphs.deleteIcon
                                command: root.viewModel.deletePhotoCommand
                                text: Tr.text("Delete")
                            }
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                    }
                }

                CardControl {
                    objectName: "NameCard"
                    width: root.cardWidth
                    header: Tr.text("EditStudentName")

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacing

                        Label {
                            text: Tr.text("FirstName")
                        }
                        TextField {
                            objectName: "FirstNameField"
                            Layout.fillWidth: true
                            placeholderText: Tr.text("FirstNameWatermark")
                            text: root.viewModel.firstName
                            onTextEdited: root.viewModel.firstName = text
                        }
                        Label {
                            text: Tr.text("LastName")
                        }
                        TextField {
                            objectName: "LastNameField"
                            Layout.fillWidth: true
                            placeholderText: Tr.text("LastNameWatermark")
                            text: root.viewModel.lastName
                            onTextEdited: root.viewModel.lastName = text
                        }
                        Label {
                            text: Tr.text("StudentID")
                        }
                        TextField {
                            objectName: "StudentIdField"
                            Layout.fillWidth: true
                            text: root.viewModel.studentId
                            onTextEdited: root.viewModel.studentId = text
                        }
                    }
                }

                CardControl {
                    objectName: "ContactCard"
                    width: root.cardWidth
                    header: Tr.text("ContactInfo")
                    headerContent: IconButton {
                        objectName: "AddContactButton"
                        round: true
                        glyph: Glyphs.addIcon
                        menuItems: root.viewModel.menuItems
                        text: Tr.text("Add")
                    }

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacing

                        Repeater {
                            objectName: "ContactRows"
                            model: root.viewModel.contacts

                            delegate: GridLayout {
                                id: contactRow

                                required property var modelData
                                readonly property var entry: contactRow.modelData

                                Layout.fillWidth: true
                                columns: 3
                                rowSpacing: Theme.smallSpacing
                                columnSpacing: Theme.spacing

                                GlyphText {
                                    Layout.rowSpan: 2
                                    Layout.alignment: Qt.AlignVCenter
                                    glyph: contactRow.entry.contactCommandIcon
                                }
                                ComboBox {
                                    objectName: "ContactNameBox"
                                    Layout.fillWidth: true
                                    model: contactRow.entry.presets
                                    // A stored name that is no preset still shows as it is.
                                    displayText: contactRow.entry.name
                                    currentIndex: contactRow.entry.presets.indexOf(contactRow.entry.name)
                                    onActivated: index => contactRow.entry.name = contactRow.entry.presets[index]
                                }
                                IconButton {
                                    objectName: "DeleteContactButton"
                                    Layout.rowSpan: 2
                                    Layout.alignment: Qt.AlignVCenter
                                    round: true
                                    glyph: Glyphs.deleteIcon
                                    command: contactRow.entry.deleteCommand
                                    text: Tr.text("Delete")
                                }
                                TextField {
                                    objectName: "ContactContentField"
                                    Layout.fillWidth: true
                                    text: contactRow.entry.contactContent
                                    onTextEdited: contactRow.entry.contactContent = text
                                }
                            }
                        }

                        Label {
                            text: Tr.text("Address")
                        }
                        TextField {
                            objectName: "AddressField"
                            Layout.fillWidth: true
                            text: root.viewModel.address
                            onTextEdited: root.viewModel.address = text
                        }
                    }
                }

                CardControl {
                    objectName: "GenderCard"
                    width: root.cardWidth
                    header: Tr.text("Gender")

                    RowLayout {
                        width: parent.width
                        spacing: Theme.spacing

                        Item {
                            Layout.fillWidth: true
                        }
                        IconToggleButton {
                            objectName: "FemaleToggle"
                            Layout.preferredWidth: 48
                            glyph: Glyphs.femaleIcon
                            checked: root.viewModel.isFemale
                            onToggled: root.viewModel.isFemale = checked
                            text: Tr.text("Female")
                        }
                        IconToggleButton {
                            objectName: "MaleToggle"
                            Layout.preferredWidth: 48
                            glyph: Glyphs.maleIcon
                            checked: root.viewModel.isMale
                            onToggled: root.viewModel.isMale = checked
                            text: Tr.text("Male")
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                    }
                }

                CardControl {
                    objectName: "BirthdayCard"
                    width: root.cardWidth
                    header: Tr.text("Birthday")

                    RowLayout {
                        width: parent.width
                        spacing: Theme.spacing

                        DatePicker {
                            id: birthday
                            objectName: "BirthdayPicker"
                            // Named by its card's header, which is no label of it.
                            Accessible.name: Tr.text("Birthday")
                            Layout.fillWidth: true
                            selectedDate: root.viewModel.hasBirthday ? root.viewModel.birthday : new Date()
                            text: root.viewModel.hasBirthday ? Converters.dateText(root.viewModel.birthday) : ""
                            // A student's birthday is looked for about twelve years back, not today.
                            suggestedDate: root.viewModel.hasBirthday ? null : birthday.yearsAgo(12)
                            onPicked: date => {
                                root.viewModel.birthday = date
                                birthday.selectedDate = Qt.binding(() => root.viewModel.hasBirthday ? root.viewModel.birthday : new Date())
                            }
                        }
                        IconButton {
                            objectName: "DeleteBirthdayButton"
                            round: true
                            glyph: Glyphs.deleteIcon
                            command: root.viewModel.deleteBirthdayCommand
                            visible: root.viewModel.hasBirthday
                            text: Tr.text("Delete")
                        }
                    }
                }
            }
        }
    }
}
