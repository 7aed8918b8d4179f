/*
 * Maps the stored scaling numbers to sizes when a setter is called; the constructor neither reads
 * nor watches the settings, so until then the defaults 16 and 48 hold.
 */
#include "uiscaler.h"

#include "contracts/ivellorasettingsservice.h"

namespace vellora {

UiScaler::UiScaler(IVelloraSettingsService& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{}

double UiScaler::FontSizeFor(int uiScaling)
{
    switch (uiScaling) {
    case 1:
        return 12;
    case 2:
        return 14;
    case 3:
        return 18;
    case 4:
        return 20;
    default:
        return 16;
    }
}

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
    const double size = FontSizeFor(m_settings.UiScaling());
    // Exact comparison works because both values are whole numbers from FontSizeFor or the initial
    // 16: at first, setting 3 gives 18 and signals, 7 gives 16 and returns false.
    if (size == m_fontSize) {
        return false;
    }
    m_fontSize = size;
    Q_EMIT fontSizesChanged();
    return true;
}

void UiScaler::SetAvatarScaling()
{
    m_avatarSize = AvatarSizeFor(m_settings.AvatarScaling());
    Q_EMIT avatarControlSizeChanged();
}

} // namespace vellora
