#pragma once

#include "models/contact.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

class Command;
class ContactPresetsViewModel;
class ICallService;
class IEmailService;
class IMessageBoxService;
class Messenger;

// What a contact entry needs to mail, call and ask its page to drop it.
struct ContactServices
{
    Messenger& messenger;
    IEmailService& email;
    ICallService& calls;
    IMessageBoxService& messageBoxes;
    ContactPresetsViewModel& presets;
};

// Opens the mail program addressed to the address; when there is none to open, says so in a box.
QCoro::Task<void> OpenMailTo(IEmailService& email, IMessageBoxService& messageBoxes, QString address);

// The entry of a page should drop the contact; nothing is written to the store.
struct DeleteContactMessage
{
    vellora::Contact Contact;
};

// One contact of a student as a page shows and edits it: whose it is, the address or number, a
// button that mails or calls, and a button that drops it. The kinds say what the button does.
class ContactBaseViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ Name WRITE SetName NOTIFY nameChanged)
    Q_PROPERTY(
        QString contactContent READ ContactContent WRITE SetContactContent NOTIFY contactContentChanged)
    Q_PROPERTY(QStringList presets READ Presets CONSTANT)
    Q_PROPERTY(QString contactCommandIcon READ ContactCommandIcon CONSTANT)
    Q_PROPERTY(bool isEditing READ IsEditing CONSTANT)
    Q_PROPERTY(vellora::Command* contactCommand READ ContactCommand CONSTANT)
    Q_PROPERTY(vellora::Command* deleteCommand READ DeleteCommand CONSTANT)

public:
    ~ContactBaseViewModel() override;

    const vellora::Contact& Contact() const { return m_contact; }
    // Set by the creator before Reset.
    void SetContact(const vellora::Contact& contact) { m_contact = contact; }
    // Shows the record's name and content.
    void Reset();

    QString Name() const { return m_name; }
    void SetName(const QString& name);
    QString ContactContent() const { return m_contactContent; }
    void SetContactContent(const QString& content);
    QStringList Presets() const;
    virtual QString ContactCommandIcon() const = 0;
    // "mail" or "phone".
    virtual QString ContactType() const = 0;
    bool IsEditing() const { return m_isEditing; }
    void SetIsEditing(bool editing) { m_isEditing = editing; }

    Command* ContactCommand() const { return m_contactCommand; }
    Command* DeleteCommand() const { return m_deleteCommand; }

Q_SIGNALS:
    void nameChanged();
    void contactContentChanged();

protected:
    explicit ContactBaseViewModel(const ContactServices& services, QObject* parent = nullptr);

    virtual bool CanExecuteContactCommand() const = 0;
    virtual QCoro::Task<void> ExecuteContactCommand() = 0;

    ContactServices m_services;

private:
    vellora::Contact m_contact;
    QString m_name;
    QString m_contactContent;
    bool m_isEditing = false;
    Command* m_contactCommand = nullptr;
    Command* m_deleteCommand = nullptr;
};

// An e-mail address: the button opens the mail program addressed to it.
class EmailContactViewModel final : public ContactBaseViewModel
{
    Q_OBJECT

public:
    explicit EmailContactViewModel(const ContactServices& services, QObject* parent = nullptr);

    QString ContactCommandIcon() const override;
    QString ContactType() const override;

protected:
    bool CanExecuteContactCommand() const override { return true; }
    QCoro::Task<void> ExecuteContactCommand() override;
};

// A phone number. This desktop places no calls, so its button stays disabled.
class PhoneContactViewModel final : public ContactBaseViewModel
{
    Q_OBJECT

public:
    explicit PhoneContactViewModel(const ContactServices& services, QObject* parent = nullptr);

    QString ContactCommandIcon() const override;
    QString ContactType() const override;

protected:
    bool CanExecuteContactCommand() const override { return false; }
    QCoro::Task<void> ExecuteContactCommand() override;
};

} // namespace vellora
