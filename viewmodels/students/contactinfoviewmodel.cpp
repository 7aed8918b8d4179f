/*
 * Drives the lines of a student's contact tab and carries an edit from its button to the store and
 * back into the line. The base class hands its two commands to virtual methods, so the kind of
 * line decides what they do. E-mail and phone lines open a dialog made by their subclass and then
 * take over the stored contact, while the address line asks for one text and stores it itself. A
 * line may be deleted during a wait, hence the guards around them.
 */
#include "viewmodels/students/contactinfoviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/students/contactviewmodels.h"
#include "viewmodels/students/editcontactinfoviewmodel.h"

#include "common/messageof.h"
#include "contracts/icommandservice.h"
#include "localization/resources.h"

#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

constexpr char16_t AddressGlyph = 0xE707;

} // namespace

ContactInfoViewModel::ContactInfoViewModel(const StudentContactInfoServices& services,
                                           const vellora::Student& student, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_student(student)
{}

Command* ContactInfoViewModel::ExecuteContactInfoCommand()
{
    // The lambdas call virtual methods when the command is used, so the subclass's versions run.
    // Where CanExecuteContactInfoCommand isn't overridden, the command stays disabled.
    return LazyCommand(
        m_execute, this, [this] { return ExecuteContactInfoCommandExecuteAsync(); },
        [this] { return CanExecuteContactInfoCommand(); });
}

Command* ContactInfoViewModel::EditContactInfoCommand()
{
    // No condition goes with this command; the edit methods themselves return early without a
    // dialog service.
    return LazyCommand(m_edit, this, [this] { return EditContactInfoCommandExecute(); });
}

ContactEntryInfoViewModel::ContactEntryInfoViewModel(const StudentContactInfoServices& services,
                                                     const ContactKind& kind, const vellora::Student& student,
                                                     const vellora::Contact& contact, QObject* parent)
    : ContactInfoViewModel(services, student, parent)
    , m_kind(kind)
    , m_contact(contact)
{}

// Runs one edit from opening the dialog to refreshing the line. The dialog works on its own copy
// of the contact, so a cancelled or refused edit leaves m_contact as it was.
QCoro::Task<void> ContactEntryInfoViewModel::EditContactInfoCommandExecute()
{
    if (m_services.dialogs == nullptr) {
        co_return;
    }
    // Freed late: its delete button may still be asking when the dialog has closed.
    std::unique_ptr<EditContactInfoViewModel, void (*)(EditContactInfoViewModel*)> dialog(
        MakeEditDialog(), [](EditContactInfoViewModel* vm) { vm->deleteLater(); });
    dialog->Init(&m_contact);
    EditContactInfoViewModel* editing = dialog.get();
    QCoro::Task<bool> saving = ShowAndSaveContactDialog(
        *m_services.dialogs, *editing, [editing] { return editing->SaveChanges(); }, QPointer<QObject>(this));
    const bool saved = co_await std::move(saving);
    // False can also mean that this line was deleted during the wait, so no member may be touched
    // on this path.
    if (!saved) {
        co_return;
    }
    // SaveChanges has put the stored contact into the dialog by now. Both signals go out even if
    // just one of the texts changed.
    m_contact = dialog->Contact();
    Q_EMIT nameChanged();
    Q_EMIT contentChanged();
}

EmailContactInfoViewModel::EmailContactInfoViewModel(const StudentContactInfoServices& services,
                                                     const vellora::Student& student,
                                                     const vellora::Contact& contact, QObject* parent)
    : ContactEntryInfoViewModel(services, ContactKind::Email, student, contact, parent)
{}

QCoro::Task<void> EmailContactInfoViewModel::ExecuteContactInfoCommandExecuteAsync()
{
    // OpenMailTo takes both services by reference, so without either of them nothing happens.
    if (m_services.email == nullptr || m_services.messageBoxes == nullptr) {
        co_return;
    }
    QCoro::Task<void> mailing = OpenMailTo(*m_services.email, *m_services.messageBoxes, Content());
    co_await std::move(mailing);
}

EditContactInfoViewModel* EmailContactInfoViewModel::MakeEditDialog()
{
    return new EditEmailContactInfoViewModel(m_services);
}

PhoneContactInfoViewModel::PhoneContactInfoViewModel(const StudentContactInfoServices& services,
                                                     const vellora::Student& student,
                                                     const vellora::Contact& contact, QObject* parent)
    : ContactEntryInfoViewModel(services, ContactKind::Phone, student, contact, parent)
{}

EditContactInfoViewModel* PhoneContactInfoViewModel::MakeEditDialog()
{
    return new EditPhoneContactInfoViewModel(m_services);
}

AddressContactInfoViewModel::AddressContactInfoViewModel(const StudentContactInfoServices& services,
                                                         const vellora::Student& student, QObject* parent)
    : ContactInfoViewModel(services, student, parent)
{}

QString AddressContactInfoViewModel::Name() const
{
    return Resources::Address();
}

QString AddressContactInfoViewModel::Content() const
{
    // An unset address and an empty one both show as "?". The mark is for display: the edit dialog
    // starts from m_student.address and opens empty then.
    const QString address = m_student.address.value_or(QString());
    return address.isEmpty() ? u"?"_s : address;
}

QString AddressContactInfoViewModel::Image() const
{
    return QString(QChar(AddressGlyph));
}

QCoro::Task<void> AddressContactInfoViewModel::EditContactInfoCommandExecute()
{
    if (m_services.dialogs == nullptr) {
        co_return;
    }
    // What the store call needs is copied out of the object before the first wait; self tells
    // afterwards whether the line still exists.
    QPointer<AddressContactInfoViewModel> self(this);
    ICommandService& commands = *m_services.commands;
    const int studentId = m_student.id;
    QString title = Resources::EditAddress();
    QString watermark = Resources::EditStudentAddress();
    QString save = Resources::Save();
    QString cancel = Resources::Cancel();
    QString current = m_student.address.value_or(QString());
    QCoro::Task<InputTextResult> asking = m_services.dialogs->ShowInputTextDialog(
        std::move(title), std::move(watermark), std::move(save), std::move(cancel), true, std::move(current));
    const InputTextResult answer = co_await std::move(asking);
    // Any result but 1 ends the edit without storing. The text isn't checked here, so an empty
    // answer is passed on too.
    if (!self || answer.Result != 1) {
        co_return;
    }
    const std::optional<QString> address = answer.Text;
    std::optional<vellora::Student> stored;
    try {
        QCoro::Task<std::optional<vellora::Student>> storing = commands.ChangeAddress(studentId, address);
        stored = co_await std::move(storing);
    } catch (const std::exception& error) {
        ReportStudentChangeFailed(MessageOf(error));
        co_return;
    }
    // If the line was deleted while the store worked, the address stays stored and just the
    // refresh is skipped.
    if (self && stored) {
        m_student = *stored;
        Q_EMIT contentChanged();
    }
}

} // namespace vellora
