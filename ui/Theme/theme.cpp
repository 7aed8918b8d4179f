#include "theme.h"

namespace vellora {

Theme::Theme(QObject* parent)
    : QObject(parent)
{}

qreal Theme::FontSizeForScaling(int scaling)
{
    switch (scaling) {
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

void Theme::setUiScaling(int scaling)
{
    const qreal size = FontSizeForScaling(scaling);
    m_uiScaling = scaling;
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    m_menuItemFontSize = size;
    m_tabItemFontSize = size - 3;
    m_tabItemHeaderFontSize = size + 9;
    emit fontSizesChanged();
}

void Theme::setAvatarControlSize(qreal size)
{
    if (size == m_avatarControlSize)
        return;
    m_avatarControlSize = size;
    emit avatarControlSizeChanged();
}

} // namespace vellora
