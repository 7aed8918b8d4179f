#include "viewmodels/settings/notificationssettingsviewmodel.h"

#include "contracts/ivellorasettingsservice.h"

namespace vellora {

NotificationsSettingsViewModel::NotificationsSettingsViewModel(IVelloraSettingsService& settings,
                                                               QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{}

#define VELLORA_NOTIFICATION_OPTION(Name, signal)                                                            \
    bool NotificationsSettingsViewModel::Name() const                                                        \
    {                                                                                                        \
        return m_settings.Name();                                                                            \
    }                                                                                                        \
    void NotificationsSettingsViewModel::Set##Name(bool value)                                               \
    {                                                                                                        \
        if (value != m_settings.Name()) {                                                                    \
            m_settings.Set##Name(value);                                                                     \
            Q_EMIT signal();                                                                                 \
        }                                                                                                    \
    }

VELLORA_NOTIFICATION_OPTION(ShowBirthdayNotifications, showBirthdayNotificationsChanged)
VELLORA_NOTIFICATION_OPTION(CheckForNewerOnlineBackup, checkForNewerOnlineBackupChanged)
VELLORA_NOTIFICATION_OPTION(CheckForUnexcusedAbsence, checkForUnexcusedAbsenceChanged)
VELLORA_NOTIFICATION_OPTION(CheckForUnexcusedLateness, checkForUnexcusedLatenessChanged)
VELLORA_NOTIFICATION_OPTION(CheckForNoHomework, checkForNoHomeworkChanged)
VELLORA_NOTIFICATION_OPTION(CheckForNoMaterial, checkForNoMaterialChanged)

#undef VELLORA_NOTIFICATION_OPTION

} // namespace vellora
