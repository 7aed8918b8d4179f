import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The student's general remark, contacts (each e-mail address mails, each line opens its edit
// dialog; the add button's menu adds an e-mail address or a phone number; the address is last),
// gender and birthday. Each change is stored at once.
GridLayout {
    id: root

    required property StudentDetailViewModel detail
    readonly property StudentDetailContactInfoViewModel contactInfo: root.detail.contactInfo

    columns: 2
    columnSpacing: 0
    rowSpacing: 0

    // The narrow column's share: what the birthday card needs, with its delete button shown or not.
    // A third of a narrow pane was less, and the button stood half outside the card.
    readonly property real narrowWidth: birthdayCard.implicitWidth

    // Two parts to one, whatever the cards hold: the columns keep their place when a button hides.
    // The layout grows them in the ratio of their preferred widths, and shrinks the wide one alone
    // below that.
    ColumnLayout {
        Layout.fillWidth: true
        Layout.preferredWidth: 2 * root.narrowWidth
        Layout.alignment: Qt.AlignTop
        spacing: 0

        CardControl {
            objectName: "StudentDetailGeneralRemarks"
            Layout.fillWidth: true
            header: Tr.text("StudentGeneralRemarks")
            headerContent: IconButton {
                objectName: "StudentDetailEditGeneralRemarks"
                round: true
                glyph: Glyphs.editIcon
                text: Tr.text("EditRemark")
                visible: root.detail.canEdit
                command: root.detail.editStudentRemarksCommand
            }

            Text {
                objectName: "StudentDetailGeneralRemarksText"
                // The card's body gives its one child no width of its own.
                anchors.left: parent.left
                anchors.right: parent.right
                text: root.detail.studentRemarks
                wrapMode: Text.Wrap
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
        }

        CardControl {
            objectName: "StudentDetailContacts"
            Layout.fillWidth: true
            visible: root.contactInfo !== null
            header: Tr.text("ContactInfo")
            headerContent: IconButton {
                objectName: "StudentDetailAddContact"
                round: true
                glyph: Glyphs.addIcon
                text: Tr.text("Add")
                menuItems: root.contactInfo !== null ? root.contactInfo.menuItems : null
            }

            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: Theme.spacing

                Repeater {
                    model: root.contactInfo !== null ? root.contactInfo.contacts : []

                    RowLayout {
                        id: line

                        required property ContactInfoViewModel modelData

                        objectName: "StudentDetailContact"
                        Layout.fillWidth: true
                        spacing: Theme.spacing

                        IconButton {
                            objectName: "StudentDetailContactAction"
                            round: true
                            glyph: line.modelData.image
                            text: line.modelData.name
                            command: line.modelData.executeContactInfoCommand
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0

                            Text {
                                Layout.fillWidth: true
                                text: line.modelData.name
                                elide: Text.ElideRight
                                color: Theme.secondaryTextColor
                                font.pixelSize: Theme.fontSize
                            }
                            Text {
                                objectName: "StudentDetailContactContent"
                                Layout.fillWidth: true
                                text: line.modelData.content
                                wrapMode: Text.Wrap
                                color: Theme.textColor
                                font.pixelSize: Theme.fontSize
                            }
                        }
                        IconButton {
                            objectName: "StudentDetailEditContact"
                            round: true
                            glyph: Glyphs.editIcon
                            text: Tr.text("Edit")
                            command: line.modelData.editContactInfoCommand
                        }
                    }
                }
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.preferredWidth: root.narrowWidth
        Layout.minimumWidth: root.narrowWidth
        Layout.alignment: Qt.AlignTop
        spacing: 0
        visible: root.contactInfo !== null

        CardControl {
            objectName: "StudentDetailGender"
            Layout.fillWidth: true
            header: Tr.text("Gender")

            Row {
                spacing: Theme.spacing

                IconToggleButton {
                    objectName: "StudentDetailFemale"
                    width: 48
                    glyph: Glyphs.femaleIcon
                    text: Tr.text("Female")
                    // The view model decides: the other toggle clears, a refused change stays off.
                    checkable: false
                    checked: root.contactInfo !== null && root.contactInfo.isFemale
                    onClicked: root.contactInfo.isFemale = !checked
                }
                IconToggleButton {
                    objectName: "StudentDetailMale"
                    width: 48
                    glyph: Glyphs.maleIcon
                    text: Tr.text("Male")
                    // The view model decides: the other toggle clears, a refused change stays off.
                    checkable: false
                    checked: root.contactInfo !== null && root.contactInfo.isMale
                    onClicked: root.contactInfo.isMale = !checked
                }
            }
        }

        CardControl {
            id: birthdayCard
            objectName: "StudentDetailBirthday"
            Layout.fillWidth: true
            header: Tr.text("Birthday")

            // As wide with the delete button hidden as shown, so the columns keep their place when
            // a birthday is entered or deleted.
            Item {
                implicitWidth: birthday.implicitWidth + Theme.smallSpacing + deleteBirthday.implicitWidth
                implicitHeight: Math.max(birthday.implicitHeight, deleteBirthday.implicitHeight)

                DatePicker {
                    id: birthday
                    objectName: "StudentDetailBirthdayPicker"
                    // Named by its card's header, which is no label of it.
                    Accessible.name: Tr.text("Birthday")
                    readonly property bool known: root.contactInfo !== null && root.contactInfo.hasBirthday
                    selectedDate: birthday.known ? root.contactInfo.birthday : new Date()
                    text: birthday.known ? Converters.dateText(root.contactInfo.birthday) : Tr.text("EditBirthday")
                    // A student's birthday is looked for about twelve years back, not today.
                    suggestedDate: birthday.known ? null : birthday.yearsAgo(12)
                    onPicked: date => root.contactInfo.birthday = date
                }
                IconButton {
                    id: deleteBirthday
                    objectName: "StudentDetailDeleteBirthday"
                    round: true
                    anchors.left: birthday.right
                    anchors.leftMargin: Theme.smallSpacing
                    anchors.verticalCenter: birthday.verticalCenter
                    glyph: Glyphs.deleteIcon
                    text: Tr.text("Delete")
                    visible: birthday.known
                    command: root.contactInfo !== null ? root.contactInfo.deleteBirthdayCommand : null
                }
            }
        }
    }
}
