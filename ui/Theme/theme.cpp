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
        return NormalFontSize;
    }
}

void Theme::setUiScaling(int scaling)
{
    const qreal size = FontSizeForScaling(scaling);
    // The normal text size has the tabs and headings the program starts with. Worked out from the
    // base size as the other sizes are, they came out a point smaller once the teacher went back to
    // Normal, and grew again at the next start.
    const bool normal = size == NormalFontSize;
    const qreal tab = normal ? NormalTabItemFontSize : size - 3;
    const qreal header = normal ? NormalTabItemHeaderFontSize : size + 9;
    m_uiScaling = scaling;
    if (size == m_fontSize && tab == m_tabItemFontSize && header == m_tabItemHeaderFontSize)
        return;
    m_fontSize = size;
    m_menuItemFontSize = size;
    m_tabItemFontSize = tab;
    m_tabItemHeaderFontSize = header;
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
