/*
 * Gives the view one shape for the lines of the contact tab, whatever stands behind them. The view
 * reads texts and glyph as properties and triggers the two commands, which end in protected
 * virtual methods of the subclass. Lines for an e-mail address or a phone number share a middle
 * class that holds the contact and its kind; the address line reads the student record directly. A
 * line works on copies of its records, so a change made elsewhere doesn't reach it by itself.
 */
#pragma once

#include "viewmodels/students/contactinfoservices.h"

#include "models/contact.h"
#include "models/student.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

class Command;
class EditContactInfoViewModel;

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
    // Inside the class this method hides the type of the same name, which is why the type is
    // written vellora::Student.
    const vellora::Student& Student() const { return m_student; }

    Command* ExecuteContactInfoCommand();
    Command* EditContactInfoCommand();

Q_SIGNALS:
    void nameChanged();
    void contentChanged();

protected:
    ContactInfoViewModel(const StudentContactInfoServices& services, const vellora::Student& student,
                         QObject* parent);

    // The default for lines without an action: phone and address lines keep it, the e-mail line
    // overrides it.
    virtual bool CanExecuteContactInfoCommand() const { return false; }
    virtual QCoro::Task<void> ExecuteContactInfoCommandExecuteAsync() { co_return; }
    virtual QCoro::Task<void> EditContactInfoCommandExecute() = 0;

    // A copy of the pointers, not of the services, which must outlive the line. Some may be null
    // and are checked before use.
    StudentContactInfoServices m_services;
    // Replaced by the address line after a stored change; the other lines keep the student they
    // were made with.
    vellora::Student m_student;

private:
    // Both stay null until the command is first asked for through its getter.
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
    QString Image() const override { return m_kind.GlyphText(); }

protected:
    ContactEntryInfoViewModel(const StudentContactInfoServices& services, const ContactKind& kind,
                              const vellora::Student& student, const vellora::Contact& contact,
                              QObject* parent);
    QCoro::Task<void> EditContactInfoCommandExecute() override;
    // Returns a new dialog without a parent; the caller owns it and must free it.
    virtual EditContactInfoViewModel* MakeEditDialog() = 0;

private:
    // A reference, so the kind must outlive the line. The subclasses pass the static
    // ContactKind::Email and ContactKind::Phone.
    const ContactKind& m_kind;
    // Replaced by the stored contact after a saved edit, before the change signals go out.
    vellora::Contact m_contact;
};

class EmailContactInfoViewModel final : public ContactEntryInfoViewModel
{
    Q_OBJECT

public:
    EmailContactInfoViewModel(const StudentContactInfoServices& services, const vellora::Student& student,
                              const vellora::Contact& contact, QObject* parent = nullptr);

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
    // Asks for the text in a plain input dialog, so this line has no MakeEditDialog.
    QCoro::Task<void> EditContactInfoCommandExecute() override;
};

} // namespace vellora
