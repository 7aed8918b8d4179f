/*
 * Implements the contact entries that a page shows and edits, along with the mailing helper that
 * the contact tab also uses. The creator sets the contact and then calls Reset, which copies its
 * texts into the editable properties. Edits change those properties and not the contact itself.
 * The contact button runs the subclass's action on the edited text, while the delete button sends
 * the contact in a message.
 */
#include "viewmodels/students/contactviewmodels.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/students/contactpresetsviewmodel.h"

#include "common/error.h"
#include "contracts/icallservice.h"
#include "contracts/iemailservice.h"
#include "contracts/imessageboxservice.h"
#include "localization/resources.h"

using namespace Qt::StringLiterals;

namespace vellora {

ContactBaseViewModel::ContactBaseViewModel(const ContactServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    m_contactCommand = new Command([this]() { return ExecuteContactCommand(); },
                                   [this] { return CanExecuteContactCommand(); }, this);
    // The contact is read when the button is used, so one set after construction counts. Edits not
    // yet written to the contact aren't in the message.
    m_deleteCommand =
        new Command([this]() { m_services.messenger.Send(DeleteContactMessage{m_contact}); }, {}, this);
}

ContactBaseViewModel::~ContactBaseViewModel() = default;

// Overwrites edited texts with those of the contact; an absent name or content becomes an empty
// text.
void ContactBaseViewModel::Reset()
{
    SetName(m_contact.contactName.value_or(QString()));
    SetContactContent(m_contact.contactContent.value_or(QString()));
}

void ContactBaseViewModel::SetName(const QString& name)
{
    AssignAndNotify(m_name, name, this, &ContactBaseViewModel::nameChanged);
}

void ContactBaseViewModel::SetContactContent(const QString& content)
{
    AssignAndNotify(m_contactContent, content, this, &ContactBaseViewModel::contactContentChanged);
}

QStringList ContactBaseViewModel::Presets() const
{
    return m_services.presets.Items();
}

EmailContactViewModel::EmailContactViewModel(const ContactServices& services, QObject* parent)
    : ContactBaseViewModel(services, parent)
{}

QString EmailContactViewModel::ContactCommandIcon() const
{
    return QString(QChar(0xE715));
}

QString EmailContactViewModel::ContactType() const
{
    return u"mail"_s;
}

QCoro::Task<void> OpenMailTo(IEmailService& email, IMessageBoxService& messageBoxes, QString address)
{
    // C++ allows no co_await inside a catch block, so the failure is noted here and the box is
    // shown after it. Exceptions other than Error pass to the caller.
    bool failed = false;
    try {
        QCoro::Task<void> sending = email.Send(std::move(address));
        co_await std::move(sending);
    } catch (const Error&) {
        failed = true;
    }
    if (failed) {
        QString message = Resources::NoEmailClientInstalled();
        QString title = Resources::SendEmailFailed();
        QCoro::Task<void> box = messageBoxes.ShowAsync(std::move(message), std::move(title));
        co_await std::move(box);
    }
}

QCoro::Task<void> EmailContactViewModel::ExecuteContactCommand()
{
    // Mails to the text as it stands in the field, even if it was edited and not stored.
    QCoro::Task<void> mailing = OpenMailTo(m_services.email, m_services.messageBoxes, ContactContent());
    co_await std::move(mailing);
}

PhoneContactViewModel::PhoneContactViewModel(const ContactServices& services, QObject* parent)
    : ContactBaseViewModel(services, parent)
{}

QString PhoneContactViewModel::ContactCommandIcon() const
{
    return QString(QChar(0xE717));
}

QString PhoneContactViewModel::ContactType() const
{
    return u"phone"_s;
}

QCoro::Task<void> PhoneContactViewModel::ExecuteContactCommand()
{
    // The button doesn't get here, as CanExecuteContactCommand returns false for phone numbers.
    ICallService& calls = m_services.calls;
    QString number = ContactContent();
    QString name = Name();
    co_await calls.Call(std::move(number), std::move(name));
}

} // namespace vellora
