#pragma once

#include "viewmodels/students/contactdialogviewmodel.h"

#include "models/contact.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace vellora {

class Command;

// The dialog that changes or deletes an e-mail address or a phone number: Save stores a changed
// name or content, Delete closes it and asks before the contact goes, Close leaves it as it is.
class EditContactInfoViewModel : public vellora::ContactDialogViewModel
{
    Q_OBJECT

public:
    // Raises ArgumentError "contact can't be null" without a contact.
    void Init(const vellora::Contact* contact);
    const vellora::Contact& Contact() const { return m_contact; }

    QString Title() const override;
    QString DataTemplate() const override;
    QString PrimaryButtonText() const override;
    QString SecondaryButtonText() const override;
    Command* SecondaryButtonCommand() override;
    QString TertiaryButtonText() const override;
    // Enabled while name or content differs from the stored one.
    bool CanPrimaryButtonExecute() const override;

    // Stores name and content; the stored contact replaces the held one.
    QCoro::Task<void> SaveChanges();

protected:
    EditContactInfoViewModel(const StudentContactInfoServices& services, const ContactKind& kind,
                             QObject* parent);
    QCoro::Task<void> PrimaryButtonCommandExecute() override { co_return; }

private:
    // Closes the dialog, asks, and deletes the contact when the teacher agrees. The dialog's opener
    // may free this view model while the question is open, so nothing of it is read after the
    // first wait.
    static QCoro::Task<void> Delete(StudentContactInfoServices services, QObject* dialog,
                                    vellora::Contact contact, QString header, QString message);

    vellora::Contact m_contact;
    Command* m_delete = nullptr;
};

class EditEmailContactInfoViewModel final : public EditContactInfoViewModel
{
    Q_OBJECT

public:
    explicit EditEmailContactInfoViewModel(const StudentContactInfoServices& services,
                                           QObject* parent = nullptr);
};

class EditPhoneContactInfoViewModel final : public EditContactInfoViewModel
{
    Q_OBJECT

public:
    explicit EditPhoneContactInfoViewModel(const StudentContactInfoServices& services,
                                           QObject* parent = nullptr);
};

} // namespace vellora
