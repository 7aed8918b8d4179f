#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace vellora {

class IContentDialogService;
class IEncryptionService;
class IVelloraSettingsService;

// The start-up password prompt: a dialog over the main view that only the stored password closes.
// A wrong entry disables Unlock for a wait that grows by a second with each wrong entry of the run.
class CheckLoginPasswordViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT

    Q_PROPERTY(
        QString unlockPassword READ UnlockPassword WRITE SetUnlockPassword NOTIFY unlockPasswordChanged)
    Q_PROPERTY(bool isCheckingPassword READ IsCheckingPassword NOTIFY isCheckingPasswordChanged)
    Q_PROPERTY(bool didEnterWrongPassword READ DidEnterWrongPassword NOTIFY didEnterWrongPasswordChanged)
    Q_PROPERTY(vellora::Command* unlockCommand READ UnlockCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return UnlockCommand(); }

    // Waits the given time; tests hand in one that only records it.
    using Delay = std::function<QCoro::Task<void>(std::chrono::milliseconds)>;

    CheckLoginPasswordViewModel(IVelloraSettingsService& settings, IContentDialogService& dialogs,
                                IEncryptionService& encryption, Delay delay = {}, QObject* parent = nullptr);

    // Shows the prompt and completes once the right password has closed it.
    QCoro::Task<void> CheckPassword();

    QString UnlockPassword() const { return m_unlockPassword; }
    void SetUnlockPassword(const QString& value);
    bool IsCheckingPassword() const { return m_isCheckingPassword; }
    bool DidEnterWrongPassword() const { return m_didEnterWrongPassword; }
    Command* UnlockCommand() { return &m_unlockCommand; }

    // Whether the entry fits the older, encrypted form of the password.
    bool LegacyPasswordFits() const;
    // The wait after the next wrong entry, in seconds; one count for the whole run.
    static int WrongPasswordDelaySeconds();

Q_SIGNALS:
    void unlockPasswordChanged();
    void isCheckingPasswordChanged();
    void didEnterWrongPasswordChanged();

private:
    QCoro::Task<void> Unlock();
    void SetCheckingPassword(bool value);

    IVelloraSettingsService& m_settings;
    IContentDialogService& m_dialogs;
    IEncryptionService& m_encryption;
    Delay m_delay;
    QString m_unlockPassword;
    bool m_isCheckingPassword = false;
    bool m_didEnterWrongPassword = false;
    Command m_unlockCommand;
};

} // namespace vellora
