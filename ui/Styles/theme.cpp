/*
 * Gives QML the font and avatar sizes of a UiScaler. Until Follow() is called the getters answer
 * with the start constants; afterwards they read the scaler on every call, so Theme keeps no
 * copies that could go stale, and the scaler's change signals are passed on as its own.
 */
#include "theme.h"

#include "viewmodels/uiscaler.h"

#include <QQmlEngine>

namespace vellora {

namespace {

// The sizes of the start, before the settings are read: the middle text size.
constexpr qreal StartFontSize = 16;
constexpr qreal StartTabItemFontSize = 14;
constexpr qreal StartTabItemHeaderFontSize = 26;
constexpr qreal StartAvatarSize = 48;

} // namespace

Theme::Theme(QObject* parent)
    : QObject(parent)
{}

Theme* Theme::Of(QQmlEngine& engine)
{
    return engine.singletonInstance<Theme*>(qmlTypeId("Vellora.UI", 1, 0, "Theme"));
}

void Theme::Follow(const UiScaler& scaler)
{
    // Without this, following a scaler twice would signal each change twice, and a replaced one
    // would go on signalling.
    if (m_scaler)
        disconnect(m_scaler, nullptr, this, nullptr);
    m_scaler = &scaler;
    connect(&scaler, &UiScaler::fontSizesChanged, this, &Theme::fontSizesChanged);
    connect(&scaler, &UiScaler::avatarControlSizeChanged, this, &Theme::avatarControlSizeChanged);
    // The sizes may differ from those read so far although the scaler itself changed nothing, so
    // bindings must read them again now.
    emit fontSizesChanged();
    emit avatarControlSizeChanged();
}

qreal Theme::fontSize() const
{
    return m_scaler ? m_scaler->FontSize() : StartFontSize;
}

qreal Theme::menuItemFontSize() const
{
    return m_scaler ? m_scaler->MenuItemFontSize() : StartFontSize;
}

qreal Theme::tabItemFontSize() const
{
    return m_scaler ? m_scaler->TabItemFontSize() : StartTabItemFontSize;
}

qreal Theme::tabItemHeaderFontSize() const
{
    return m_scaler ? m_scaler->TabItemHeaderFontSize() : StartTabItemHeaderFontSize;
}

qreal Theme::avatarControlSize() const
{
    return m_scaler ? m_scaler->AvatarControlSize() : StartAvatarSize;
}

} // namespace vellora
