#pragma once

#include "contracts/iencryptionservice.h"
#include "contracts/ivellorasettingsservice.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace vellora {

// Brings the stored settings up to the current layout, step by step from the layout level found
// at start, and writes the current level at every start.
class SettingsMigration
{
public:
    static constexpr int CurrentLayout = 7;

    // Shows the message that the backup and the sync password differ and completes when the user
    // has closed it.
    using DifferentPasswordsNotice = std::function<QCoro::Task<void>()>;

    // Without an encryption service the step that moves passwords to their hash and encrypted
    // forms is skipped; the other steps still run.
    static QCoro::Task<void> Run(IVelloraSettingsService& settings, const IEncryptionService* encryption,
                                 DifferentPasswordsNotice showDifferentPasswords);
};

} // namespace vellora
