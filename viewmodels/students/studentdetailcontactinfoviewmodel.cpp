/*
 * Backs the contact tab of a student: gender toggles, birthday, the contact lines and the menu
 * that adds to them. Init copies the record, ResetContacts swaps it for the stored one and builds
 * the lines, and InitUi derives the toggles from it. The gender and birthday setters start a
 * coroutine that nobody awaits; it sends the change to the command service and then announces the
 * stored value again. Those coroutines hold a QPointer to the tab, which may be destroyed while
 * they are suspended.
 */
#include "viewmodels/students/studentdetailcontactinfoviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/objectlist.h"

#include "common/error.h"
#include "common/messageof.h"
#include "contracts/icommandservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QCollator>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {

// Counts the changes being stored, for as long as each object lives. Only the first and the last
// one raise isBusyChanged: two overlapping changes take the count 0, 1, 2, 1, 0, with a signal at
// the first and the last step.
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
        // The null test comes first, so nothing is counted down in a tab that was destroyed during
        // the store.
        if (m_tab && --m_tab->m_storing == 0) {
            Q_EMIT m_tab->isBusyChanged();
        }
    }
    // A copy would count down a second time for a single count up.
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
    // Needs the two commands above, so it has to stay after them.
    m_menuItems = {new MenuItemViewModel(Resources::AddEmail(), m_addEmail, {}, this),
                   new MenuItemViewModel(Resources::AddPhone(), m_addPhone, {}, this)};
}

void StudentDetailContactInfoViewModel::Init(const vellora::Student* student)
{
    if (student == nullptr) {
        throw ArgumentError(u"student can't be null"_s);
    }
    m_student = *student;
    // Must run before InitUi, because it may replace m_student with the stored record whose gender
    // InitUi reads. It needs the id set just above.
    ResetContacts();
    InitUi();
}

void StudentDetailContactInfoViewModel::ResetContacts()
{
    // The address line is made from the stored record: an address edited since the tab was made
    // would otherwise come back as it was.
    QList<vellora::Contact> contacts;
    // Without a reader the contacts stay empty and the list holds the address line alone; a
    // student that is not found keeps the present copy.
    if (m_services.data.students != nullptr) {
        if (const std::optional<vellora::Student> stored =
                m_services.data.students->GetStudent(m_student.id)) {
            m_student = *stored;
        }
        contacts = m_services.data.students->GetContacts(m_student.id);
    }
    const QCollator collator{QLocale()};
    // Orders by type, then by name, in the rules of the default locale: a "mail" contact named
    // "Work" stands before a "phone" contact named "Home". Equal ones keep the order in which they
    // were read.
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
    // Contacts of another type, or of none, get no line.
    for (const vellora::Contact& contact : std::as_const(contacts)) {
        if (contact.contactType == u"phone"_s) {
            entries << new PhoneContactInfoViewModel(m_services, m_student, contact, this);
        } else if (contact.contactType == u"mail"_s) {
            entries << new EmailContactInfoViewModel(m_services, m_student, contact, this);
        }
    }
    // Added after the sorted contacts, so the address is the last line and is there even without
    // contacts.
    entries << new AddressContactInfoViewModel(m_services, m_student, this);
    // The new list is in place before the signal, so a view that reads during contactsChanged gets
    // no entry that is about to go.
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
    // Sets the fields directly; the setters would store the gender again. Any value other than
    // these two leaves both toggles off.
    m_isMale = gender == Gender::Male;
    m_isFemale = gender == Gender::Female;
    Q_EMIT genderChanged();
}

void StudentDetailContactInfoViewModel::SetIsMale(bool male)
{
    SetGenderFlag(m_isMale, m_isFemale, male);
}

void StudentDetailContactInfoViewModel::SetIsFemale(bool female)
{
    SetGenderFlag(m_isFemale, m_isMale, female);
}

// Serves both toggles through references and keeps at most one of them on.
void StudentDetailContactInfoViewModel::SetGenderFlag(bool& flag, bool& other, bool set)
{
    if (set && !flag) {
        flag = true;
        other = false;
    } else if (set || flag) {
        // Also reached when a flag that is on is set again: with male on, SetIsMale(true) turns it
        // off, and Undefined is stored.
        flag = false;
    } else {
        return;
    }
    // Shows the choice at once; UpdateGender corrects it if the store refuses.
    Q_EMIT genderChanged();
    // Reads both flags before it first waits, so they must be final here.
    UpdateGender();
}

QCoro::Task<void> StudentDetailContactInfoViewModel::UpdateGender()
{
    QPointer<StudentDetailContactInfoViewModel> self(this);
    const Storing storing(this);
    const Gender gender = m_isMale ? Gender::Male : m_isFemale ? Gender::Female : Gender::Undefined;
    ICommandService& commands = *m_services.commands;
    // Copied and captured by value, so the change does not depend on the tab while it is being
    // stored.
    const int studentId = m_student.id;
    QCoro::Task<std::optional<vellora::Student>> changing = StoreStudentChange(
        [&commands, studentId, gender] { return commands.ChangeGender(studentId, gender); });
    const std::optional<vellora::Student> stored = co_await std::move(changing);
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
    // From noon, a shift of eleven hours either way stays on the same day; from midnight, one hour
    // back would show the day before. Without a birthday the result is invalid.
    return birthday ? QDateTime(birthday->ToQDate(), QTime(12, 0)) : QDateTime();
}

void StudentDetailContactInfoViewModel::SetBirthdayDate(const QDateTime& date)
{
    // An invalid date does not clear the birthday; that is left to DeleteBirthday.
    if (!date.isValid()) {
        return;
    }
    const std::optional<DateTime> current = Birthday();
    // Compares days only, so a picker that writes back the noon value after birthdayChanged starts
    // no new store.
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
    QCoro::Task<std::optional<vellora::Student>> storing = StoreStudentChange(
        [&commands, studentId, birthday] { return commands.ChangeBirthday(studentId, birthday); });
    const std::optional<vellora::Student> stored = co_await std::move(storing);
    if (!self) {
        co_return;
    }
    if (stored) {
        // Takes only the birthday, so other fields of the copy stay, unlike UpdateGender, which
        // takes the whole record.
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
        // The shown birthday stays, since m_student is changed only after a successful delete.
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
    // Takes ownership first, so the early return below frees the dialog too.
    const std::unique_ptr<AddContactInfoViewModel> dialog(made);
    if (m_services.dialogs == nullptr) {
        co_return;
    }
    dialog->SetStudent(m_student);
    // A plain pointer is enough for the lambda: the dialog lives in this coroutine until the save
    // has ended.
    AddContactInfoViewModel* adding = dialog.get();
    QCoro::Task<bool> saving = ShowAndSaveContactDialog(
        *m_services.dialogs, *adding, [adding] { return adding->SaveChanges(); }, QPointer<QObject>(this));
    const bool saved = co_await std::move(saving);
    if (saved) {
        // Reads the contacts from the store again, which puts the new one in its sorted place.
        ResetContacts();
    }
}

QVariantList StudentDetailContactInfoViewModel::ContactObjects() const
{
    return ObjectList(m_contacts);
}

QVariantList StudentDetailContactInfoViewModel::MenuItemObjects() const
{
    return ObjectList(m_menuItems);
}

} // namespace vellora
