/*
 * Copies the text and avatar scaling from the settings into the values the views read, and signals
 * the change.
 */
#include "viewmodels/common/uiscaler.h"

#include "contracts/ivellorasettingsservice.h"

namespace vellora {

UiScaler::UiScaler(IVelloraSettingsService& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{}

double UiScaler::AvatarSizeFor(int avatarScaling)
{
    switch (avatarScaling) {
    case 2:
        return 32;
    case 3:
        return 64;
    default:
        return 48;
    }
}

bool UiScaler::SetScaling()
{
    const int scaling = m_settings.UiScaling();
    // The value starts at 0, so a first setting of 0 counts as applied already and signals
    // nothing.
    if (scaling == m_uiScaling) {
        return false;
    }
    // Stored before the signal, because its receivers read the new value back.
    m_uiScaling = scaling;
    Q_EMIT uiScalingChanged();
    return true;
}

void UiScaler::SetAvatarScaling()
{
    m_avatarSize = AvatarSizeFor(m_settings.AvatarScaling());
    Q_EMIT avatarControlSizeChanged();
}

} // namespace vellora
