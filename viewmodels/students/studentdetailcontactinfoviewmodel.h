#pragma once

#include "viewmodels/common/contentdialogviewmodelbase.h"

#include "models/contact.h"
#include "models/gender.h"
#include "models/student.h"

#include "contracts/storereads.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

class Command;
class ContactPresetsViewModel;
class ICommandService;
class IContentDialogService;
class IEmailService;
class IMessageBoxService;
class MenuItemViewModel;
class Messenger;

// What the contact tab of a student reads, stores, asks and opens.
struct StudentContactInfoServices
{
    StoreReads<StudentReads> data;
    ICommandService* commands = nullptr;
    IContentDialogService* dialogs = nullptr;
    Messenger* messenger = nullptr;
    IEmailService* email = nullptr;
    IMessageBoxService* messageBoxes = nullptr;
    // The names offered for a contact in its dialogs; none offers none.
    ContactPresetsViewModel* presets = nullptr;
};

// A contact of the student was deleted from its edit dialog: the student's contact list is read
// again.
struct ContactInfoDeletedMessage
{
    int StudentId = 0;
};

// The dialog that adds an e-mail address or a phone number. The opener stores the entry once the
// dialog closed with its primary button; neither name nor content is checked for its form.
class AddContactInfoViewModel : public ContentDialogViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(QString name READ Name WRITE SetName NOTIFY nameChanged)
    Q_PROPERTY(QString content READ Content WRITE SetContent NOTIFY contentChanged)
    Q_PROPERTY(QString contentPlaceHolder READ ContentPlaceHolder CONSTANT)
    Q_PROPERTY(QString image READ Image CONSTANT)
    Q_PROPERTY(QStringList presets READ Presets CONSTANT)

public:
    void SetStudent(const vellora::Student& student) { m_student = student; }
    const vellora::Student& Student() const { return m_student; }

    QString Name() const { return m_name; }
    void SetName(const QString& name);
    QString Content() const { return m_content; }
    void SetContent(const QString& content);
    virtual QString ContentPlaceHolder() const = 0;
    virtual QString Image() const = 0;
    QStringList Presets() const;

    QString DataTemplate() const override;
    QString PrimaryButtonText() const override;
    QString SecondaryButtonText() const override;
    bool CanPrimaryButtonExecute() const override;

    // Adds the entry to the student.
    virtual QCoro::Task<void> SaveChanges() = 0;

Q_SIGNALS:
    void nameChanged();
    void contentChanged();

protected:
    AddContactInfoViewModel(const StudentContactInfoServices& services, QObject* parent);
    QCoro::Task<void> PrimaryButtonCommandExecute() override { co_return; }

    StudentContactInfoServices m_services;
    vellora::Student m_student;

private:
    QString m_name;
    QString m_content;
};

class AddEmailContactInfoViewModel final : public AddContactInfoViewModel
{
    Q_OBJECT

public:
    explicit AddEmailContactInfoViewModel(const StudentContactInfoServices& services,
                                          QObject* parent = nullptr);
    QString Title() const override;
    QString ContentPlaceHolder() const override;
    QString Image() const override;
    QCoro::Task<void> SaveChanges() override;
};

class AddPhoneContactInfoViewModel final : public AddContactInfoViewModel
{
    Q_OBJECT

public:
    explicit AddPhoneContactInfoViewModel(const StudentContactInfoServices& services,
                                          QObject* parent = nullptr);
    QString Title() const override;
    QString ContentPlaceHolder() const override;
    QString Image() const override;
    QCoro::Task<void> SaveChanges() override;
};

// The dialog that changes or deletes an e-mail address or a phone number: Save stores a changed
// name or content, Delete closes it and asks before the contact goes, Close leaves it as it is.
class EditContactInfoViewModel : public ContentDialogViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(QString name READ Name WRITE SetName NOTIFY nameChanged)
    Q_PROPERTY(QString content READ Content WRITE SetContent NOTIFY contentChanged)
    Q_PROPERTY(QString contentPlaceHolder READ ContentPlaceHolder CONSTANT)
    Q_PROPERTY(QString image READ Image CONSTANT)
    Q_PROPERTY(QStringList presets READ Presets CONSTANT)

public:
    // Raises ArgumentError "contact can't be null" without a contact.
    void Init(const vellora::Contact* contact);
    const vellora::Contact& Contact() const { return m_contact; }

    QString Name() const { return m_name; }
    void SetName(const QString& name);
    QString Content() const { return m_content; }
    void SetContent(const QString& content);
    virtual QString ContentPlaceHolder() const = 0;
    virtual QString Image() const = 0;
    QStringList Presets() const;

    QString DataTemplate() const override;
    QString PrimaryButtonText() const override;
    QString SecondaryButtonText() const override;
    Command* SecondaryButtonCommand() override;
    QString TertiaryButtonText() const override;
    // Enabled while name or content differs from the stored one.
    bool CanPrimaryButtonExecute() const override;

    // Stores name and content; the stored contact replaces the held one.
    virtual QCoro::Task<void> SaveChanges() = 0;

Q_SIGNALS:
    void nameChanged();
    void contentChanged();

protected:
    EditContactInfoViewModel(const StudentContactInfoServices& services, QObject* parent);
    QCoro::Task<void> PrimaryButtonCommandExecute() override { co_return; }
    virtual QString DeleteHeader() const = 0;
    virtual QString DeleteMessage() const = 0;

    StudentContactInfoServices m_services;
    vellora::Contact m_contact;

private:
    // Closes the dialog, asks, and deletes the contact when the teacher agrees. The dialog's opener
    // may free this view model while the question is open, so nothing of it is read after the
    // first wait.
    static QCoro::Task<void> Delete(StudentContactInfoServices services, QObject* dialog,
                                    vellora::Contact contact, QString header, QString message);

    QString m_name;
    QString m_content;
    Command* m_delete = nullptr;
};

class EditEmailContactInfoViewModel final : public EditContactInfoViewModel
{
    Q_OBJECT

public:
    explicit EditEmailContactInfoViewModel(const StudentContactInfoServices& services,
                                           QObject* parent = nullptr);
    QString Title() const override;
    QString ContentPlaceHolder() const override;
    QString Image() const override;
    QCoro::Task<void> SaveChanges() override;

protected:
    QString DeleteHeader() const override;
    QString DeleteMessage() const override;
};

class EditPhoneContactInfoViewModel final : public EditContactInfoViewModel
{
    Q_OBJECT

public:
    explicit EditPhoneContactInfoViewModel(const StudentContactInfoServices& services,
                                           QObject* parent = nullptr);
    QString Title() const override;
    QString ContentPlaceHolder() const override;
    QString Image() const override;
    QCoro::Task<void> SaveChanges() override;

protected:
    QString DeleteHeader() const override;
    QString DeleteMessage() const override;
};

// One line of the contact tab: a name, a content, a glyph, an action (mail) and an edit button.
class ContactInfoViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ Name NOTIFY nameChanged)
    Q_PROPERTY(QString content READ Content NOTIFY contentChanged)
    Q_PROPERTY(QString image READ Image CONSTANT)
    Q_PROPERTY(vellora::Command* executeContactInfoCommand READ ExecuteContactInfoCommand CONSTANT)
    Q_PROPERTY(vellora::Command* editContactInfoCommand READ EditContactInfoCommand CONSTANT)

public:
    virtual QString Name() const = 0;
    virtual QString Content() const = 0;
    virtual QString Image() const = 0;
    const vellora::Student& Student() const { return m_student; }

    Command* ExecuteContactInfoCommand();
    Command* EditContactInfoCommand();

Q_SIGNALS:
    void nameChanged();
    void contentChanged();

protected:
    ContactInfoViewModel(const StudentContactInfoServices& services, const vellora::Student& student,
                         QObject* parent);

    virtual bool CanExecuteContactInfoCommand() const { return false; }
    virtual QCoro::Task<void> ExecuteContactInfoCommandExecuteAsync() { co_return; }
    virtual QCoro::Task<void> EditContactInfoCommandExecute() = 0;

    StudentContactInfoServices m_services;
    vellora::Student m_student;

private:
    Command* m_execute = nullptr;
    Command* m_edit = nullptr;
};

// An e-mail address or phone number of the student, edited in its dialog.
class ContactEntryInfoViewModel : public ContactInfoViewModel
{
    Q_OBJECT

public:
    const vellora::Contact& Contact() const { return m_contact; }
    QString Name() const override { return m_contact.contactName.value_or(QString()); }
    QString Content() const override { return m_contact.contactContent.value_or(QString()); }

protected:
    ContactEntryInfoViewModel(const StudentContactInfoServices& services, const vellora::Student& student,
                              const vellora::Contact& contact, QObject* parent);
    QCoro::Task<void> EditContactInfoCommandExecute() override;
    virtual EditContactInfoViewModel* MakeEditDialog() = 0;

    vellora::Contact m_contact;
};

class EmailContactInfoViewModel final : public ContactEntryInfoViewModel
{
    Q_OBJECT

public:
    EmailContactInfoViewModel(const StudentContactInfoServices& services, const vellora::Student& student,
                              const vellora::Contact& contact, QObject* parent = nullptr);
    QString Image() const override;

protected:
    bool CanExecuteContactInfoCommand() const override { return true; }
    QCoro::Task<void> ExecuteContactInfoCommandExecuteAsync() override;
    EditContactInfoViewModel* MakeEditDialog() override;
};

// This desktop places no calls: the action stays disabled.
class PhoneContactInfoViewModel final : public ContactEntryInfoViewModel
{
    Q_OBJECT

public:
    PhoneContactInfoViewModel(const StudentContactInfoServices& services, const vellora::Student& student,
                              const vellora::Contact& contact, QObject* parent = nullptr);
    QString Image() const override;

protected:
    EditContactInfoViewModel* MakeEditDialog() override;
};

// The student's postal address, always the last line; "?" when there is none.
class AddressContactInfoViewModel final : public ContactInfoViewModel
{
    Q_OBJECT

public:
    AddressContactInfoViewModel(const StudentContactInfoServices& services, const vellora::Student& student,
                                QObject* parent = nullptr);
    QString Name() const override;
    QString Content() const override;
    QString Image() const override;

protected:
    QCoro::Task<void> EditContactInfoCommandExecute() override;
};

// The contact tab of the student pane: gender, birthday, the e-mail addresses and phone numbers,
// and the address. Every change is stored at once; one the store refuses is reported and the
// control shows what is stored again.
class StudentDetailContactInfoViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList contacts READ ContactObjects NOTIFY contactsChanged)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(bool isMale READ IsMale WRITE SetIsMale NOTIFY genderChanged)
    Q_PROPERTY(bool isFemale READ IsFemale WRITE SetIsFemale NOTIFY genderChanged)
    Q_PROPERTY(QDateTime birthday READ BirthdayDate WRITE SetBirthdayDate NOTIFY birthdayChanged)
    Q_PROPERTY(bool hasBirthday READ HasBirthday NOTIFY birthdayChanged)
    Q_PROPERTY(vellora::Command* deleteBirthdayCommand READ DeleteBirthdayCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addEmailCommand READ AddEmailCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addPhoneCommand READ AddPhoneCommand CONSTANT)
    // A gender or birthday change is being stored.
    Q_PROPERTY(bool isBusy READ IsBusy NOTIFY isBusyChanged)

public:
    explicit StudentDetailContactInfoViewModel(const StudentContactInfoServices& services,
                                               QObject* parent = nullptr);

    // Raises ArgumentError "student can't be null" without a student; reads the contacts and the
    // gender.
    void Init(const vellora::Student* student);
    const vellora::Student& Student() const { return m_student; }

    // E-mail addresses, then phone numbers, each by name; other kinds are left out; the address
    // last.
    void ResetContacts();
    const QList<ContactInfoViewModel*>& Contacts() const { return m_contacts; }
    const QList<MenuItemViewModel*>& MenuItems() const { return m_menuItems; }

    // The two toggles exclude each other; setting one that is set clears it.
    bool IsMale() const { return m_isMale; }
    void SetIsMale(bool male);
    bool IsFemale() const { return m_isFemale; }
    void SetIsFemale(bool female);
    QCoro::Task<void> UpdateGender();

    std::optional<DateTime> Birthday() const { return m_student.GetBirthday(); }
    // Noon of the stored day, invalid without one.
    QDateTime BirthdayDate() const;
    // An invalid or the stored date stores nothing.
    void SetBirthdayDate(const QDateTime& date);
    QCoro::Task<void> ChangeBirthday(DateTime birthday);
    bool HasBirthday() const { return m_student.birthday.has_value() && !m_student.birthday->isEmpty(); }
    QCoro::Task<void> DeleteBirthday();

    QCoro::Task<void> AddEmail();
    QCoro::Task<void> AddPhone();

    Command* DeleteBirthdayCommand() const { return m_deleteBirthday; }
    Command* AddEmailCommand() const { return m_addEmail; }
    Command* AddPhoneCommand() const { return m_addPhone; }
    bool IsBusy() const { return m_storing > 0; }

Q_SIGNALS:
    void contactsChanged();
    void genderChanged();
    void birthdayChanged();
    void isBusyChanged();

private:
    // Counts a store of a toggle or the picker while it runs.
    class Storing;
    QCoro::Task<void> Add(AddContactInfoViewModel* dialog);
    void InitUi();
    QVariantList ContactObjects() const;
    QVariantList MenuItemObjects() const;

    StudentContactInfoServices m_services;
    vellora::Student m_student;
    QList<ContactInfoViewModel*> m_contacts;
    QList<MenuItemViewModel*> m_menuItems;
    bool m_isMale = false;
    bool m_isFemale = false;
    int m_storing = 0;
    Command* m_deleteBirthday = nullptr;
    Command* m_addEmail = nullptr;
    Command* m_addPhone = nullptr;
};

// Reports a change of a student's data that the store refused, and logs it.
void ReportStudentChangeFailed(const QString& failure);

} // namespace vellora
