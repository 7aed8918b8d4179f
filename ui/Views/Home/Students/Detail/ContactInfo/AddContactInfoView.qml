import QtQuick
import Vellora.UI

// The content of the dialogs that add an e-mail address or a phone number to a student.
ContactInfoForm {
    id: root

    required property AddContactInfoViewModel viewModel

    nameRequired: true
    glyph: root.viewModel.image
    name: root.viewModel.name
    content: root.viewModel.content
    placeholder: root.viewModel.contentPlaceHolder
    presets: root.viewModel.presets
    onNameChosen: name => root.viewModel.name = name
    onContentEdited: content => root.viewModel.content = content
}
