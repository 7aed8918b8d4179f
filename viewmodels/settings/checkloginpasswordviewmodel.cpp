#include "viewmodels/settings/checkloginpasswordviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

#include "viewmodels/common/icontentdialogservice.h"

#include "contracts/iencryptionservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/localizedstrings.h"
#include "viewmodels/common/dialogtemplates.h"

#include <qcoro/qcorotimer.h>

#include <exception>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Read and changed on the UI thread only.
int g_wrongPasswordDelaySeconds = 1;

} // namespace

CheckLoginPasswordViewModel::CheckLoginPasswordViewModel(IVelloraSettingsService& settings,
                                                         IContentDialogService& dialogs,
                                                         IEncryptionService& encryption, Delay delay,
                                                         QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_dialogs(dialogs)
    , m_encryption(encryption)
    , m_delay(delay ? std::move(delay) : Delay([](std::chrono::milliseconds wait) -> QCoro::Task<void> {
        co_await QCoro::sleepFor(wait);
    }))
    , m_unlockCommand([this]() { return Unlock(); },
                      [this] { return !m_isCheckingPassword && !m_unlockPassword.isEmpty(); })
{}

int CheckLoginPasswordViewModel::WrongPasswordDelaySeconds()
{
    return g_wrongPasswordDelaySeconds;
}

void CheckLoginPasswordViewModel::SetUnlockPassword(const QString& value)
{
    if (!AssignAndNotify(m_unlockPassword, value, this,
                         &CheckLoginPasswordViewModel::unlockPasswordChanged)) {
        return;
    }
    m_unlockCommand.raiseCanExecuteChanged();
}

void CheckLoginPasswordViewModel::SetCheckingPassword(bool value)
{
    m_isCheckingPassword = value;
    Q_EMIT isCheckingPasswordChanged();
    m_unlockCommand.raiseCanExecuteChanged();
}

QCoro::Task<void> CheckLoginPasswordViewModel::CheckPassword()
{
    DialogRequest request(this, LocalizedStrings::Lookup(u"LoginPassword"_s),
                          ShellTemplates::CheckLoginPassword, LocalizedStrings::Lookup(u"Unlock"_s),
                          &m_unlockCommand);
    // Only the unlock closes the prompt: neither its button nor a feature that closes the top dialog.
    request.KeepOpenOnPrimary = true;
    request.PreventCancel = true;
    co_await m_dialogs.ShowAsync(request);
}

bool CheckLoginPasswordViewModel::LegacyPasswordFits() const
{
    const QString stored = m_settings.LoginPassword();
    if (stored.isEmpty()) {
        return false;
    }
    try {
        return m_encryption.Decrypt(m_settings.Id(), stored) == m_unlockPassword;
    } catch (const std::exception&) {
        // A value that cannot be decoded or decrypted fits no entry.
        return false;
    }
}

QCoro::Task<void> CheckLoginPasswordViewModel::Unlock()
{
    const QString candidate = m_unlockPassword;
    if (m_encryption.VerifyHash(m_settings.LoginPassword2(), candidate)) {
        m_dialogs.CloseTopDialog(true);
        co_return;
    }
    if (LegacyPasswordFits()) {
        // The older form can be decrypted by anyone who reads the settings: it becomes a salted hash.
        m_settings.SetLoginPassword2(m_encryption.GetHash(candidate));
        m_settings.SetLoginPassword(QString());
        m_dialogs.CloseTopDialog(true);
        co_return;
    }
    SetCheckingPassword(true);
    if (!m_didEnterWrongPassword) {
        m_didEnterWrongPassword = true;
        Q_EMIT didEnterWrongPasswordChanged();
    }
    QCoro::Task<void> waiting = m_delay(std::chrono::seconds(g_wrongPasswordDelaySeconds));
    co_await std::move(waiting);
    SetCheckingPassword(false);
    ++g_wrongPasswordDelaySeconds;
}

} // namespace vellora
