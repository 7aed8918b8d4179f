#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace vellora {

class IVelloraSettingsService;

// The text and avatar sizes the user chose, as the sizes the style reads. The settings store the
// choice as a number; unknown numbers give the middle size.
class UiScaler : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scaler is made by the composition root.")
    Q_PROPERTY(double fontSize READ FontSize NOTIFY fontSizesChanged)
    Q_PROPERTY(double menuItemFontSize READ MenuItemFontSize NOTIFY fontSizesChanged)
    Q_PROPERTY(double tabItemFontSize READ TabItemFontSize NOTIFY fontSizesChanged)
    Q_PROPERTY(double tabItemHeaderFontSize READ TabItemHeaderFontSize NOTIFY fontSizesChanged)
    Q_PROPERTY(double avatarControlSize READ AvatarControlSize NOTIFY avatarControlSizeChanged)

public:
    explicit UiScaler(IVelloraSettingsService& settings, QObject* parent = nullptr);

    static double FontSizeFor(int uiScaling);
    static double AvatarSizeFor(int avatarScaling);

    // Applies the setting UiScaling; true when the sizes changed.
    bool SetScaling();
    // Applies the setting AvatarScaling; announced every time.
    void SetAvatarScaling();

    double FontSize() const { return m_fontSize; }
    double MenuItemFontSize() const { return m_fontSize; }
    double TabItemFontSize() const { return m_fontSize - 3; }
    double TabItemHeaderFontSize() const { return m_fontSize + 9; }
    double AvatarControlSize() const { return m_avatarSize; }

Q_SIGNALS:
    void fontSizesChanged();
    void avatarControlSizeChanged();

private:
    IVelloraSettingsService& m_settings;
    double m_fontSize = 16;
    double m_avatarSize = 48;
};

} // namespace vellora
