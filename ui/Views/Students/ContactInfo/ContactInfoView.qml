import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// A student's contact data to read: photo, name, birthday, address and each contact with its
// button that mails or calls; the edit button opens the page that edits the student.
Page {
    id: root

    required property StudentViewModel student

    title: Tr.text("ContactInfo")

    topRightContent: IconButton {
        objectName: "EditStudentButton"
        round: true
        glyph: Glyphs.editIcon
        command: root.student !== null ? root.student.editCommand : null
        text: Tr.text("Edit")
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true
        visible: root.student !== null

        ColumnLayout {
            width: scroller.availableWidth
            spacing: Theme.spacing

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing

                AvatarControl {
                    Layout.preferredWidth: 100
                    Layout.preferredHeight: 100
                    imageSource: root.student !== null ? root.student.imageSource : ""
                    initials: root.student !== null ? root.student.initials : ""
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacing
                    Text {
                        objectName: "StudentName"
                        Layout.fillWidth: true
                        text: root.student !== null ? root.student.displayName : ""
                        elide: Text.ElideRight
                        color: Theme.textColor
                        font.pixelSize: Theme.tabItemHeaderFontSize
                    }
                    Text {
                        Layout.fillWidth: true
                        text: root.student !== null ? root.student.displayBirthday : ""
                        elide: Text.ElideRight
                        color: Theme.secondaryTextColor
                        font.pixelSize: Theme.fontSize
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing

                IconButton {
                    round: true
                    glyph: Glyphs.mapPinIcon
                    command: root.student !== null ? root.student.findAddressCommand : null
                    text: Tr.text("Address")
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        text: Tr.text("Address")
                        color: Theme.secondaryTextColor
                        font.pixelSize: Theme.fontSize
                    }
                    Text {
                        objectName: "StudentAddress"
                        Layout.fillWidth: true
                        text: root.student !== null ? root.student.address : ""
                        wrapMode: Text.Wrap
                        color: Theme.textColor
                        font.pixelSize: Theme.fontSize
                    }
                }
            }
            Repeater {
                objectName: "Contacts"
                model: root.student !== null ? root.student.contacts : []

                delegate: RowLayout {
                    id: contact

                    required property var modelData

                    Layout.fillWidth: true
                    spacing: Theme.spacing

                    IconButton {
                        round: true
                        glyph: contact.modelData.contactCommandIcon
                        command: contact.modelData.contactCommand
                        text: contact.modelData.name
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Text {
                            Layout.fillWidth: true
                            text: contact.modelData.name
                            elide: Text.ElideRight
                            color: Theme.secondaryTextColor
                            font.pixelSize: Theme.fontSize
                        }
                        Text {
                            Layout.fillWidth: true
                            text: contact.modelData.contactContent
                            elide: Text.ElideRight
                            color: Theme.textColor
                            font.pixelSize: Theme.fontSize
                        }
                    }
                }
            }
        }
    }
}
