import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The fields of a contact's dialogs: the kind's glyph beside the name, chosen from the offered
// names (a stored name that is none of them shows as it is), and the address or number.
GridLayout {
    id: root

    property string glyph: ""
    property string name: ""
    property string content: ""
    property string placeholder: ""
    property var presets: []
    // A new contact needs its name (the dialog adds nothing without it); a stored one may lose it.
    property bool nameRequired: false
    signal nameChosen(string name)
    signal contentEdited(string content)

    implicitWidth: 400
    columns: 2
    columnSpacing: Theme.spacing
    rowSpacing: Theme.mediumSpacing

    GlyphText {
        Layout.rowSpan: 4
        Layout.preferredWidth: 64
        Layout.alignment: Qt.AlignVCenter
        glyph: root.glyph
    }
    FieldLabel {
        objectName: "ContactInfoNameLabel"
        text: root.nameRequired ? Tr.text("NameRequired") : Tr.text("Name")
        field: contactInfoName
    }
    ComboBox {
        id: contactInfoName
        objectName: "ContactInfoName"
        Layout.fillWidth: true
        // The dialog opens on it; the style's click-only focus would refuse the keys.
        focusPolicy: Qt.StrongFocus
        focus: true
        model: root.presets
        displayText: root.name
        currentIndex: root.presets.indexOf(root.name)
        onActivated: index => root.nameChosen(root.presets[index])
    }
    Text {
        Layout.fillWidth: true
        text: root.placeholder
        wrapMode: Text.Wrap
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    TextField {
        objectName: "ContactInfoContent"
        Layout.fillWidth: true
        text: root.content
        onTextEdited: root.contentEdited(text)
    }
}
