/*
 * Runs the dialog that changes or deletes one e-mail address or phone number. Init must come
 * first: it copies the contact that the fields are later compared with. Saving is left to the
 * opener, which awaits SaveChanges after the primary button, while deleting starts from the
 * secondary button and runs on its own. The two subclasses differ just in the ContactKind they
 * pass, which supplies the texts and the change command.
 */
#include "viewmodels/students/editcontactinfoviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"

#include "common/error.h"
#include "common/messageof.h"
#include "contracts/icommandservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include <QPointer>

#include <functional>

using namespace Qt::StringLiterals;

namespace vellora {

EditContactInfoViewModel::EditContactInfoViewModel(const StudentContactInfoServices& services,
                                                   const ContactKind& kind, QObject* parent)
    : ContactDialogViewModel(services, kind, parent)
{}

void EditContactInfoViewModel::Init(const vellora::Contact* contact)
{
    if (contact == nullptr) {
        throw ArgumentError(u"contact can't be null"_s);
    }
    // The contact is set before the fields, because the Save button compares the fields with it.
    m_contact = *contact;
    SetName(m_contact.contactName.value_or(QString()));
    SetContent(m_contact.contactContent.value_or(QString()));
    RaisePrimaryButtonCanExecuteChanged();
}

QString EditContactInfoViewModel::Title() const
{
    return Resources::Text(m_kind.EditTitle);
}

QString EditContactInfoViewModel::DataTemplate() const
{
    return StudentTemplates::EditContactInfo;
}

QString EditContactInfoViewModel::PrimaryButtonText() const
{
    return Resources::Save();
}

QString EditContactInfoViewModel::SecondaryButtonText() const
{
    return Resources::Delete();
}

QString EditContactInfoViewModel::TertiaryButtonText() const
{
    return Resources::Close();
}

bool EditContactInfoViewModel::CanPrimaryButtonExecute() const
{
    // An absent text counts as empty. With "Mother" stored, typing "Mom" enables Save and typing
    // "Mother" again disables it; an absent name with an empty field is no change.
    return Name() != m_contact.contactName.value_or(QString()) ||
           Content() != m_contact.contactContent.value_or(QString());
}

Command* EditContactInfoViewModel::SecondaryButtonCommand()
{
    // The texts and the contact are read now and handed over by value, so Delete can go on when
    // this dialog is gone.
    return LazyCommand(m_delete, this, [this] {
        return Delete(m_services, this, m_contact, Resources::Text(m_kind.DeleteHeader),
                      Resources::Text(m_kind.DeleteMessage));
    });
}

QCoro::Task<void> EditContactInfoViewModel::Delete(StudentContactInfoServices services, QObject* dialog,
                                                   vellora::Contact contact, QString header, QString message)
{
    // The edit dialog closes first, so that its opener leaves the contact alone.
    services.dialogs->FinishDialogOf(dialog, 2);
    QString remove = Resources::Delete();
    QString cancel = Resources::Cancel();
    QCoro::Task<int> asking = services.dialogs->ShowConfirmationDialog(std::move(header), std::move(message),
                                                                       std::move(remove), std::move(cancel));
    const int answer = co_await std::move(asking);
    // Any answer but 1 keeps the contact; the edit dialog is closed by then all the same.
    if (answer != 1) {
        co_return;
    }
    try {
        QCoro::Task<void> deleting = services.commands->DeleteContact(contact.id);
        co_await std::move(deleting);
    } catch (const std::exception& error) {
        // After a refusal no message is sent, so the student's list isn't read again.
        ReportStudentChangeFailed(MessageOf(error));
        co_return;
    }
    // The messenger is optional. The message names the student by the contact's foreign key, not
    // the contact.
    if (services.messenger != nullptr) {
        services.messenger->Send(ContactInfoDeletedMessage{contact.studentFK});
    }
}

QCoro::Task<void> EditContactInfoViewModel::SaveChanges()
{
    // std::invoke for the member-function call: see AddContactInfoViewModel::SaveChanges.
    QPointer<EditContactInfoViewModel> self(this);
    // Both optionals hold a value even when the field is empty, so a cleared name reaches the
    // command as an empty text, not as an absent one.
    const std::optional<QString> name = Name();
    const std::optional<QString> content = Content();
    const std::optional<vellora::Contact> stored =
        co_await std::invoke(m_kind.ChangeCommand, m_services.commands, m_contact.id, name, content);
    // The dialog may have been freed during the wait. Without a stored contact in the answer the
    // held one stays. An exception from the command passes to the caller.
    if (self && stored) {
        m_contact = *stored;
    }
}

EditEmailContactInfoViewModel::EditEmailContactInfoViewModel(const StudentContactInfoServices& services,
                                                             QObject* parent)
    : EditContactInfoViewModel(services, ContactKind::Email, parent)
{}

EditPhoneContactInfoViewModel::EditPhoneContactInfoViewModel(const StudentContactInfoServices& services,
                                                             QObject* parent)
    : EditContactInfoViewModel(services, ContactKind::Phone, parent)
{}

} // namespace vellora
