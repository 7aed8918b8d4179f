#pragma once

#include <QObject>

namespace vellora {

class IVelloraSettingsService;

// The user's text and avatar sizes as the window applies them: the main window hands `uiScaling`
// to the theme, which derives its font sizes from it, and views built afterwards read the avatar
// size. Applied at start and whenever the options page changes either setting.
class UiScaler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int uiScaling READ UiScaling NOTIFY uiScalingChanged)
    Q_PROPERTY(double avatarControlSize READ AvatarControlSize NOTIFY avatarControlSizeChanged)

public:
    explicit UiScaler(IVelloraSettingsService& settings, QObject* parent = nullptr);

    // 2 gives 32, 3 gives 64, anything else 48.
    static double AvatarSizeFor(int avatarScaling);

    // Applies the setting UiScaling; true when it differs from the one applied.
    bool SetScaling();
    // Applies the setting AvatarScaling; announced every time.
    void SetAvatarScaling();

    int UiScaling() const { return m_uiScaling; }
    double AvatarControlSize() const { return m_avatarSize; }

Q_SIGNALS:
    void uiScalingChanged();
    void avatarControlSizeChanged();

private:
    IVelloraSettingsService& m_settings;
    int m_uiScaling = 0;
    double m_avatarSize = 48;
};

} // namespace vellora
