/*
 * Backs the dialogs that add an e-mail address or a phone number with one class that takes its
 * title and its storing command from the ContactKind it is built with. The two subclasses differ
 * only in the kind they pass. The typed name and content live in the base class, and SaveChanges
 * sends them together with the id of the student, so SetStudent has to come before it.
 */
#include "viewmodels/students/addcontactinfoviewmodel.h"

#include "common/stringextensions.h"

#include "contracts/icommandservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace vellora {

AddContactInfoViewModel::AddContactInfoViewModel(const StudentContactInfoServices& services,
                                                 const ContactKind& kind, QObject* parent)
    : ContactDialogViewModel(services, kind, parent)
{}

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
    // Neither field may be blank. The base class's setters raise the can-execute change after an
    // edit, so the button follows the typing.
    return !StringExtensions::IsBlank(Name()) && !StringExtensions::IsBlank(Content());
}

QCoro::Task<void> AddContactInfoViewModel::SaveChanges()
{
    // The command takes optionals; both are set here, whatever the text. A failure of the command
    // leaves through the returned task, so the awaiting caller has to handle it.
    const std::optional<QString> name = Name();
    const std::optional<QString> content = Content();
    // Through std::invoke, not ->* in the coroutine's own body: GCC 12 places the member-function
    // call's temporary outside the coroutine's frame and reads beside it (AddressSanitizer reports
    // a stack-buffer-underflow).
    co_await std::invoke(m_kind.AddCommand, m_services.commands, m_student.id, name, content);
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
