#include "viewmodels/students/addcontactinfoviewmodel.h"

#include "viewmodels/students/contactpresetsviewmodel.h"

#include "contracts/icommandservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

using namespace Qt::StringLiterals;

namespace vellora {

AddContactInfoViewModel::AddContactInfoViewModel(const StudentContactInfoServices& services,
                                                 const ContactKind& kind, QObject* parent)
    : ContentDialogViewModelBase(parent)
    , m_services(services)
    , m_kind(kind)
{}

void AddContactInfoViewModel::SetName(const QString& name)
{
    if (m_name == name) {
        return;
    }
    m_name = name;
    Q_EMIT nameChanged();
    RaisePrimaryButtonCanExecuteChanged();
}

void AddContactInfoViewModel::SetContent(const QString& content)
{
    if (m_content == content) {
        return;
    }
    m_content = content;
    Q_EMIT contentChanged();
    RaisePrimaryButtonCanExecuteChanged();
}

QString AddContactInfoViewModel::ContentPlaceHolder() const
{
    return Resources::Text(m_kind.ContentPlaceHolder);
}

QString AddContactInfoViewModel::Image() const
{
    return m_kind.GlyphText();
}

QStringList AddContactInfoViewModel::Presets() const
{
    return m_services.presets != nullptr ? m_services.presets->Items() : QStringList();
}

QString AddContactInfoViewModel::Title() const
{
    return Resources::Text(m_kind.AddTitle);
}

QString AddContactInfoViewModel::DataTemplate() const
{
    return StudentTemplates::AddContactInfo;
}

QString AddContactInfoViewModel::PrimaryButtonText() const
{
    return Resources::Add();
}

QString AddContactInfoViewModel::SecondaryButtonText() const
{
    return Resources::Cancel();
}

bool AddContactInfoViewModel::CanPrimaryButtonExecute() const
{
    return !m_name.isEmpty() && !m_content.isEmpty();
}

QCoro::Task<void> AddContactInfoViewModel::SaveChanges()
{
    const std::optional<QString> name = Name();
    const std::optional<QString> content = Content();
    co_await (m_services.commands->*m_kind.AddCommand)(m_student.id, name, content);
}

AddEmailContactInfoViewModel::AddEmailContactInfoViewModel(const StudentContactInfoServices& services,
                                                           QObject* parent)
    : AddContactInfoViewModel(services, ContactKind::Email, parent)
{}

AddPhoneContactInfoViewModel::AddPhoneContactInfoViewModel(const StudentContactInfoServices& services,
                                                           QObject* parent)
    : AddContactInfoViewModel(services, ContactKind::Phone, parent)
{}

} // namespace vellora
