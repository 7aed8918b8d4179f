/*
 * Holds the name and content typed into a contact dialog and draws the placeholder and glyph from
 * its kind and the presets from its services. An edit that changes a value also has the primary
 * button's state asked for again.
 */
#include "viewmodels/students/contactdialogviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

#include "viewmodels/students/contactpresetsviewmodel.h"

#include "localization/resources.h"

namespace vellora {

// The kind is kept as a reference and has to outlive the dialog, as the static Email and Phone
// kinds do.
ContactDialogViewModel::ContactDialogViewModel(const StudentContactInfoServices& services,
                                               const ContactKind& kind, QObject* parent)
    : ContentDialogViewModelBase(parent)
    , m_services(services)
    , m_kind(kind)
{}

void ContactDialogViewModel::SetName(const QString& name)
{
    if (!AssignAndNotify(m_name, name, this, &ContactDialogViewModel::nameChanged)) {
        return;
    }
    RaisePrimaryButtonCanExecuteChanged();
}

void ContactDialogViewModel::SetContent(const QString& content)
{
    if (!AssignAndNotify(m_content, content, this, &ContactDialogViewModel::contentChanged)) {
        return;
    }
    RaisePrimaryButtonCanExecuteChanged();
}

QString ContactDialogViewModel::ContentPlaceHolder() const
{
    return Resources::Text(m_kind.ContentPlaceHolder);
}

QString ContactDialogViewModel::Image() const
{
    return m_kind.GlyphText();
}

QStringList ContactDialogViewModel::Presets() const
{
    // Without a preset source the dialog offers no names.
    return m_services.presets != nullptr ? m_services.presets->Items() : QStringList();
}

} // namespace vellora
