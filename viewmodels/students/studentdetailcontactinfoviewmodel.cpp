#include "viewmodels/students/studentdetailcontactinfoviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/commandfailurereporter.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/students/contactpresetsviewmodel.h"
#include "viewmodels/students/contactviewmodels.h"

#include "common/error.h"
#include "common/messageof.h"
#include "contracts/icommandservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QCollator>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {

Q_LOGGING_CATEGORY(lcContactInfo, "vellora.students.contactinfo")

namespace {

const QString MailGlyph = QString(QChar(0xE715));
const QString PhoneGlyph = QString(QChar(0xE717));
const QString AddressGlyph = QString(QChar(0xE707));

} // namespace

void ReportStudentChangeFailed(const QString& failure)
{
    qCWarning(lcContactInfo) << "A change of a student could not be stored:" << failure;
    if (ICommandFailureReporter* reporter = CommandFailureReporter()) {
        reporter->CommandFailed(Resources::Format(Resources::StudentSaveFailed(), failure));
    }
}

AddContactInfoViewModel::AddContactInfoViewModel(const StudentContactInfoServices& services, QObject* parent)
    : ContentDialogViewModelBase(parent)
    , m_services(services)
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

QStringList AddContactInfoViewModel::Presets() const
{
    return m_services.presets != nullptr ? m_services.presets->Items() : QStringList();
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

AddEmailContactInfoViewModel::AddEmailContactInfoViewModel(const StudentContactInfoServices& services,
                                                           QObject* parent)
    : AddContactInfoViewModel(services, parent)
{}

QString AddEmailContactInfoViewModel::Title() const
{
    return Resources::AddEmail();
}

QString AddEmailContactInfoViewModel::ContentPlaceHolder() const
{
    return Resources::EmailWatermark();
}

QString AddEmailContactInfoViewModel::Image() const
{
    return MailGlyph;
}

QCoro::Task<void> AddEmailContactInfoViewModel::SaveChanges()
{
    const std::optional<QString> name = Name();
    const std::optional<QString> content = Content();
    co_await m_services.commands->AddEmail(m_student.id, name, content);
}

AddPhoneContactInfoViewModel::AddPhoneContactInfoViewModel(const StudentContactInfoServices& services,
                                                           QObject* parent)
    : AddContactInfoViewModel(services, parent)
{}

QString AddPhoneContactInfoViewModel::Title() const
{
    return Resources::AddPhone();
}

QString AddPhoneContactInfoViewModel::ContentPlaceHolder() const
{
    return Resources::PhoneWatermark();
}

QString AddPhoneContactInfoViewModel::Image() const
{
    return PhoneGlyph;
}

QCoro::Task<void> AddPhoneContactInfoViewModel::SaveChanges()
{
    const std::optional<QString> name = Name();
    const std::optional<QString> content = Content();
    co_await m_services.commands->AddPhone(m_student.id, name, content);
}

EditContactInfoViewModel::EditContactInfoViewModel(const StudentContactInfoServices& services,
                                                   QObject* parent)
    : ContentDialogViewModelBase(parent)
    , m_services(services)
{}

void EditContactInfoViewModel::Init(const vellora::Contact* contact)
{
    if (contact == nullptr) {
        throw ArgumentError(u"contact can't be null"_s);
    }
    m_contact = *contact;
    SetName(m_contact.contactName.value_or(QString()));
    SetContent(m_contact.contactContent.value_or(QString()));
    RaisePrimaryButtonCanExecuteChanged();
}

void EditContactInfoViewModel::SetName(const QString& name)
{
    if (m_name == name) {
        return;
    }
    m_name = name;
    Q_EMIT nameChanged();
    RaisePrimaryButtonCanExecuteChanged();
}

void EditContactInfoViewModel::SetContent(const QString& content)
{
    if (m_content == content) {
        return;
    }
    m_content = content;
    Q_EMIT contentChanged();
    RaisePrimaryButtonCanExecuteChanged();
}

QStringList EditContactInfoViewModel::Presets() const
{
    return m_services.presets != nullptr ? m_services.presets->Items() : QStringList();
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
    return m_name != m_contact.contactName.value_or(QString()) ||
           m_content != m_contact.contactContent.value_or(QString());
}

Command* EditContactInfoViewModel::SecondaryButtonCommand()
{
    if (m_delete == nullptr) {
        m_delete = new Command(
            [this] { return Delete(m_services, this, m_contact, DeleteHeader(), DeleteMessage()); }, {},
            this);
    }
    return m_delete;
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
    if (answer != 1) {
        co_return;
    }
    try {
        QCoro::Task<void> deleting = services.commands->DeleteContact(contact.id);
        co_await std::move(deleting);
    } catch (const std::exception& error) {
        ReportStudentChangeFailed(MessageOf(error));
        co_return;
    }
    if (services.messenger != nullptr) {
        services.messenger->Send(ContactInfoDeletedMessage{contact.studentFK});
    }
}

EditEmailContactInfoViewModel::EditEmailContactInfoViewModel(const StudentContactInfoServices& services,
                                                             QObject* parent)
    : EditContactInfoViewModel(services, parent)
{}

QString EditEmailContactInfoViewModel::Title() const
{
    return Resources::EditEmail();
}

QString EditEmailContactInfoViewModel::ContentPlaceHolder() const
{
    return Resources::EmailWatermark();
}

QString EditEmailContactInfoViewModel::Image() const
{
    return MailGlyph;
}

QString EditEmailContactInfoViewModel::DeleteHeader() const
{
    return Resources::DeleteEmailHeader();
}

QString EditEmailContactInfoViewModel::DeleteMessage() const
{
    return Resources::DeleteEmailMessage();
}

QCoro::Task<void> EditEmailContactInfoViewModel::SaveChanges()
{
    QPointer<EditEmailContactInfoViewModel> self(this);
    const std::optional<QString> name = Name();
    const std::optional<QString> content = Content();
    const std::optional<vellora::Contact> stored =
        co_await m_services.commands->ChangeEmail(m_contact.id, name, content);
    if (self && stored) {
        m_contact = *stored;
    }
}

EditPhoneContactInfoViewModel::EditPhoneContactInfoViewModel(const StudentContactInfoServices& services,
                                                             QObject* parent)
    : EditContactInfoViewModel(services, parent)
{}

QString EditPhoneContactInfoViewModel::Title() const
{
    return Resources::EditPhone();
}

QString EditPhoneContactInfoViewModel::ContentPlaceHolder() const
{
    return Resources::PhoneWatermark();
}

QString EditPhoneContactInfoViewModel::Image() const
{
    return PhoneGlyph;
}

QString EditPhoneContactInfoViewModel::DeleteHeader() const
{
    return Resources::DeletePhoneHeader();
}

QString EditPhoneContactInfoViewModel::DeleteMessage() const
{
    return Resources::DeletePhoneMessage();
}

QCoro::Task<void> EditPhoneContactInfoViewModel::SaveChanges()
{
    QPointer<EditPhoneContactInfoViewModel> self(this);
    const std::optional<QString> name = Name();
    const std::optional<QString> content = Content();
    const std::optional<vellora::Contact> stored =
        co_await m_services.commands->ChangePhone(m_contact.id, name, content);
    if (self && stored) {
        m_contact = *stored;
    }
}

ContactInfoViewModel::ContactInfoViewModel(const StudentContactInfoServices& services,
                                           const vellora::Student& student, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_student(student)
{}

Command* ContactInfoViewModel::ExecuteContactInfoCommand()
{
    if (m_execute == nullptr) {
        m_execute = new Command([this] { return ExecuteContactInfoCommandExecuteAsync(); },
                                [this] { return CanExecuteContactInfoCommand(); }, this);
    }
    return m_execute;
}

Command* ContactInfoViewModel::EditContactInfoCommand()
{
    if (m_edit == nullptr) {
        m_edit = new Command([this] { return EditContactInfoCommandExecute(); }, {}, this);
    }
    return m_edit;
}

ContactEntryInfoViewModel::ContactEntryInfoViewModel(const StudentContactInfoServices& services,
                                                     const vellora::Student& student,
                                                     const vellora::Contact& contact, QObject* parent)
    : ContactInfoViewModel(services, student, parent)
    , m_contact(contact)
{}

QCoro::Task<void> ContactEntryInfoViewModel::EditContactInfoCommandExecute()
{
    if (m_services.dialogs == nullptr) {
        co_return;
    }
    QPointer<ContactEntryInfoViewModel> self(this);
    // Freed late: its delete button may still be asking when the dialog has closed.
    std::unique_ptr<EditContactInfoViewModel, void (*)(EditContactInfoViewModel*)> dialog(
        MakeEditDialog(), [](EditContactInfoViewModel* vm) { vm->deleteLater(); });
    dialog->Init(&m_contact);
    QCoro::Task<int> showing = m_services.dialogs->ShowAsync(*dialog);
    const int result = co_await std::move(showing);
    if (!self || result != 1) {
        co_return;
    }
    try {
        QCoro::Task<void> saving = dialog->SaveChanges();
        co_await std::move(saving);
    } catch (const std::exception& error) {
        ReportStudentChangeFailed(MessageOf(error));
        co_return;
    }
    if (!self) {
        co_return;
    }
    m_contact = dialog->Contact();
    Q_EMIT nameChanged();
    Q_EMIT contentChanged();
}

EmailContactInfoViewModel::EmailContactInfoViewModel(const StudentContactInfoServices& services,
                                                     const vellora::Student& student,
                                                     const vellora::Contact& contact, QObject* parent)
    : ContactEntryInfoViewModel(services, student, contact, parent)
{}

QString EmailContactInfoViewModel::Image() const
{
    return MailGlyph;
}

QCoro::Task<void> EmailContactInfoViewModel::ExecuteContactInfoCommandExecuteAsync()
{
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
    : ContactEntryInfoViewModel(services, student, contact, parent)
{}

QString PhoneContactInfoViewModel::Image() const
{
    return PhoneGlyph;
}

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
    const QString address = m_student.address.value_or(QString());
    return address.isEmpty() ? u"?"_s : address;
}

QString AddressContactInfoViewModel::Image() const
{
    return AddressGlyph;
}

QCoro::Task<void> AddressContactInfoViewModel::EditContactInfoCommandExecute()
{
    if (m_services.dialogs == nullptr) {
        co_return;
    }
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
    if (self && stored) {
        m_student = *stored;
        Q_EMIT contentChanged();
    }
}

class StudentDetailContactInfoViewModel::Storing
{
public:
    explicit Storing(StudentDetailContactInfoViewModel* tab)
        : m_tab(tab)
    {
        if (m_tab->m_storing++ == 0) {
            Q_EMIT m_tab->isBusyChanged();
        }
    }
    ~Storing()
    {
        if (m_tab && --m_tab->m_storing == 0) {
            Q_EMIT m_tab->isBusyChanged();
        }
    }
    Storing(const Storing&) = delete;
    Storing& operator=(const Storing&) = delete;

private:
    QPointer<StudentDetailContactInfoViewModel> m_tab;
};

StudentDetailContactInfoViewModel::StudentDetailContactInfoViewModel(
    const StudentContactInfoServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    m_deleteBirthday = new Command([this] { return DeleteBirthday(); }, {}, this);
    m_addEmail = new Command([this] { return AddEmail(); }, {}, this);
    m_addPhone = new Command([this] { return AddPhone(); }, {}, this);
    m_menuItems = {new MenuItemViewModel(Resources::AddEmail(), m_addEmail, {}, this),
                   new MenuItemViewModel(Resources::AddPhone(), m_addPhone, {}, this)};
}

void StudentDetailContactInfoViewModel::Init(const vellora::Student* student)
{
    if (student == nullptr) {
        throw ArgumentError(u"student can't be null"_s);
    }
    m_student = *student;
    ResetContacts();
    InitUi();
}

void StudentDetailContactInfoViewModel::ResetContacts()
{
    // The address line is made from the stored record: an address edited since the tab was made
    // would otherwise come back as it was.
    QList<vellora::Contact> contacts;
    if (m_services.data.students != nullptr) {
        if (const std::optional<vellora::Student> stored =
                m_services.data.students->GetStudent(m_student.id)) {
            m_student = *stored;
        }
        contacts = m_services.data.students->GetContacts(m_student.id);
    }
    const QCollator collator{QLocale()};
    std::stable_sort(
        contacts.begin(), contacts.end(), [&collator](const vellora::Contact& x, const vellora::Contact& y) {
            const int type =
                collator.compare(x.contactType.value_or(QString()), y.contactType.value_or(QString()));
            if (type != 0) {
                return type < 0;
            }
            return collator.compare(x.contactName.value_or(QString()), y.contactName.value_or(QString())) < 0;
        });
    QList<ContactInfoViewModel*> entries;
    for (const vellora::Contact& contact : std::as_const(contacts)) {
        if (contact.contactType == u"phone"_s) {
            entries << new PhoneContactInfoViewModel(m_services, m_student, contact, this);
        } else if (contact.contactType == u"mail"_s) {
            entries << new EmailContactInfoViewModel(m_services, m_student, contact, this);
        }
    }
    entries << new AddressContactInfoViewModel(m_services, m_student, this);
    const QList<ContactInfoViewModel*> old = std::exchange(m_contacts, entries);
    Q_EMIT contactsChanged();
    for (ContactInfoViewModel* entry : old) {
        // A shown line may still read it.
        entry->deleteLater();
    }
}

void StudentDetailContactInfoViewModel::InitUi()
{
    const auto gender = static_cast<Gender>(m_student.gender);
    m_isMale = gender == Gender::Male;
    m_isFemale = gender == Gender::Female;
    Q_EMIT genderChanged();
}

void StudentDetailContactInfoViewModel::SetIsMale(bool male)
{
    if (male && !m_isMale) {
        m_isMale = true;
        m_isFemale = false;
    } else if (male || m_isMale) {
        m_isMale = false;
    } else {
        return;
    }
    Q_EMIT genderChanged();
    UpdateGender();
}

void StudentDetailContactInfoViewModel::SetIsFemale(bool female)
{
    if (female && !m_isFemale) {
        m_isFemale = true;
        m_isMale = false;
    } else if (female || m_isFemale) {
        m_isFemale = false;
    } else {
        return;
    }
    Q_EMIT genderChanged();
    UpdateGender();
}

QCoro::Task<void> StudentDetailContactInfoViewModel::UpdateGender()
{
    QPointer<StudentDetailContactInfoViewModel> self(this);
    const Storing storing(this);
    const Gender gender = m_isMale ? Gender::Male : m_isFemale ? Gender::Female : Gender::Undefined;
    ICommandService& commands = *m_services.commands;
    const int studentId = m_student.id;
    std::optional<vellora::Student> stored;
    QString failure;
    try {
        QCoro::Task<std::optional<vellora::Student>> changing = commands.ChangeGender(studentId, gender);
        stored = co_await std::move(changing);
    } catch (const std::exception& error) {
        failure = MessageOf(error);
    }
    if (!failure.isEmpty()) {
        ReportStudentChangeFailed(failure);
    }
    if (!self) {
        co_return;
    }
    if (stored) {
        m_student = *stored;
    }
    // The toggles show what is stored, also after a refusal.
    InitUi();
}

QDateTime StudentDetailContactInfoViewModel::BirthdayDate() const
{
    // Noon of the day: the views show the date in any time zone of the program.
    const std::optional<DateTime> birthday = Birthday();
    return birthday ? QDateTime(birthday->ToQDate(), QTime(12, 0)) : QDateTime();
}

void StudentDetailContactInfoViewModel::SetBirthdayDate(const QDateTime& date)
{
    if (!date.isValid()) {
        return;
    }
    const std::optional<DateTime> current = Birthday();
    if (current && current->ToQDate() == date.date()) {
        return;
    }
    ChangeBirthday(DateTime::FromQDate(date.date()));
}

QCoro::Task<void> StudentDetailContactInfoViewModel::ChangeBirthday(DateTime birthday)
{
    QPointer<StudentDetailContactInfoViewModel> self(this);
    const Storing busy(this);
    ICommandService& commands = *m_services.commands;
    const int studentId = m_student.id;
    std::optional<vellora::Student> stored;
    QString failure;
    try {
        QCoro::Task<std::optional<vellora::Student>> storing = commands.ChangeBirthday(studentId, birthday);
        stored = co_await std::move(storing);
    } catch (const std::exception& error) {
        failure = MessageOf(error);
    }
    if (!failure.isEmpty()) {
        ReportStudentChangeFailed(failure);
    }
    if (!self) {
        co_return;
    }
    if (stored) {
        m_student.birthday = stored->birthday;
    }
    // The picker shows what is stored, also after a refusal.
    Q_EMIT birthdayChanged();
}

QCoro::Task<void> StudentDetailContactInfoViewModel::DeleteBirthday()
{
    QPointer<StudentDetailContactInfoViewModel> self(this);
    ICommandService& commands = *m_services.commands;
    const int studentId = m_student.id;
    std::optional<vellora::Student> stored;
    try {
        QCoro::Task<std::optional<vellora::Student>> storing = commands.DeleteBirthday(studentId);
        stored = co_await std::move(storing);
    } catch (const std::exception& error) {
        ReportStudentChangeFailed(MessageOf(error));
        co_return;
    }
    if (self && stored) {
        m_student.birthday = stored->birthday;
        Q_EMIT birthdayChanged();
    }
}

QCoro::Task<void> StudentDetailContactInfoViewModel::AddEmail()
{
    QCoro::Task<void> adding = Add(new AddEmailContactInfoViewModel(m_services));
    co_await std::move(adding);
}

QCoro::Task<void> StudentDetailContactInfoViewModel::AddPhone()
{
    QCoro::Task<void> adding = Add(new AddPhoneContactInfoViewModel(m_services));
    co_await std::move(adding);
}

QCoro::Task<void> StudentDetailContactInfoViewModel::Add(AddContactInfoViewModel* made)
{
    const std::unique_ptr<AddContactInfoViewModel> dialog(made);
    if (m_services.dialogs == nullptr) {
        co_return;
    }
    QPointer<StudentDetailContactInfoViewModel> self(this);
    dialog->SetStudent(m_student);
    QCoro::Task<int> showing = m_services.dialogs->ShowAsync(*dialog);
    const int result = co_await std::move(showing);
    if (!self || result != 1) {
        co_return;
    }
    try {
        QCoro::Task<void> saving = dialog->SaveChanges();
        co_await std::move(saving);
    } catch (const std::exception& error) {
        ReportStudentChangeFailed(MessageOf(error));
        co_return;
    }
    if (self) {
        ResetContacts();
    }
}

QVariantList StudentDetailContactInfoViewModel::ContactObjects() const
{
    QVariantList objects;
    for (ContactInfoViewModel* entry : m_contacts) {
        objects << QVariant::fromValue<QObject*>(entry);
    }
    return objects;
}

QVariantList StudentDetailContactInfoViewModel::MenuItemObjects() const
{
    QVariantList objects;
    for (MenuItemViewModel* item : m_menuItems) {
        objects << QVariant::fromValue<QObject*>(item);
    }
    return objects;
}

} // namespace vellora
