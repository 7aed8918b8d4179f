import QtQuick
import Vellora.UI

// The content of the dialogs that change or delete a student's e-mail address or phone number.
ContactInfoForm {
    id: root

    required property EditContactInfoViewModel viewModel

    glyph: root.viewModel.image
    name: root.viewModel.name
    content: root.viewModel.content
    placeholder: root.viewModel.contentPlaceHolder
    presets: root.viewModel.presets
    onNameChosen: name => root.viewModel.name = name
    onContentEdited: content => root.viewModel.content = content
}
