#pragma once

#include "viewmodels/common/command.h"

#include <QObject>
#include <QString>

namespace vellora {

// The change-password dialog: old password (only when one is to be checked), new password twice.
// Its confirm command only enables the dialog's primary button; the opener checks the old password
// and stores the new one after the dialog has closed.
class ChangePasswordViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString oldPassword READ OldPassword WRITE SetOldPassword NOTIFY passwordsChanged)
    Q_PROPERTY(QString newPassword READ NewPassword WRITE SetNewPassword NOTIFY passwordsChanged)
    Q_PROPERTY(QString confirmNewPassword READ ConfirmNewPassword WRITE SetConfirmNewPassword NOTIFY
                   passwordsChanged)
    Q_PROPERTY(bool needsOldPasswordCheck READ NeedsOldPasswordCheck NOTIFY currentPasswordHashChanged)
    Q_PROPERTY(bool passwordsDontMatch READ PasswordsDontMatch NOTIFY passwordsChanged)
    Q_PROPERTY(vellora::Command* confirmChangesCommand READ ConfirmChangesCommand CONSTANT)

public:
    explicit ChangePasswordViewModel(QObject* parent = nullptr);

    // The hash part of the stored password being changed; empty when no old password is asked for.
    QString CurrentPasswordHash() const { return m_currentPasswordHash; }
    void SetCurrentPasswordHash(const QString& hash);

    QString OldPassword() const { return m_oldPassword; }
    void SetOldPassword(const QString& value);
    QString NewPassword() const { return m_newPassword; }
    void SetNewPassword(const QString& value);
    QString ConfirmNewPassword() const { return m_confirmNewPassword; }
    void SetConfirmNewPassword(const QString& value);

    bool NeedsOldPasswordCheck() const { return !m_currentPasswordHash.isEmpty(); }
    bool PasswordsDontMatch() const;
    bool CanConfirmChanges() const;
    Command* ConfirmChangesCommand() { return &m_confirmChanges; }

Q_SIGNALS:
    void passwordsChanged();
    void currentPasswordHashChanged();

private:
    void Changed();

    QString m_currentPasswordHash;
    QString m_oldPassword;
    QString m_newPassword;
    QString m_confirmNewPassword;
    Command m_confirmChanges;
};

} // namespace vellora
