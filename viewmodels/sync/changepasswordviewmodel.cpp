/*
 * Holds the entries of a password change and decides when they may be confirmed. A setter that
 * receives a new value stores it, notifies the bindings and has the confirm command evaluate
 * CanConfirmChanges() again; an equal value does nothing.
 */
#include "changepasswordviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

namespace vellora {

ChangePasswordViewModel::ChangePasswordViewModel(QObject* parent)
    : QObject(parent)
    , m_confirmChanges([] {}, [this] { return CanConfirmChanges(); }, this)
{}

void ChangePasswordViewModel::SetCurrentPasswordHash(const QString& hash)
{
    // The hash decides whether an old password is required, so a new hash can also change the
    // command's state.
    if (!AssignAndNotify(m_currentPasswordHash, hash, this,
                         &ChangePasswordViewModel::currentPasswordHashChanged)) {
        return;
    }
    m_confirmChanges.raiseCanExecuteChanged();
}

void ChangePasswordViewModel::SetOldPassword(const QString& value)
{
    if (m_oldPassword != value) {
        m_oldPassword = value;
        Changed();
    }
}

void ChangePasswordViewModel::SetNewPassword(const QString& value)
{
    if (m_newPassword != value) {
        m_newPassword = value;
        Changed();
    }
}

void ChangePasswordViewModel::SetConfirmNewPassword(const QString& value)
{
    if (m_confirmNewPassword != value) {
        m_confirmNewPassword = value;
        Changed();
    }
}

void ChangePasswordViewModel::Changed()
{
    Q_EMIT passwordsChanged();
    m_confirmChanges.raiseCanExecuteChanged();
}

bool ChangePasswordViewModel::PasswordsDontMatch() const
{
    // An empty field is no mismatch: "ab" against "" gives false, "ab" against "a" gives true.
    return !m_newPassword.isEmpty() && !m_confirmNewPassword.isEmpty() &&
           m_newPassword != m_confirmNewPassword;
}

bool ChangePasswordViewModel::CanConfirmChanges() const
{
    if (m_newPassword.isEmpty() || m_confirmNewPassword.isEmpty() || PasswordsDontMatch()) {
        return false;
    }
    // The old password only has to be non-empty here; it is not compared with the hash.
    return m_currentPasswordHash.isEmpty() || !m_oldPassword.isEmpty();
}

} // namespace vellora
