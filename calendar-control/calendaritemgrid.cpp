/*
 * Holds the theme, margins, sizes and item template that calendar items are placed and drawn with,
 * and signals when one changes. Margins, day width and grid height share placingChanged, so one
 * handler can place the items again; theme and template have their own signals.
 */
#include "calendaritemgrid.h"

#include <QQmlComponent>

namespace vellora {

CalendarItemGrid::CalendarItemGrid(QQuickItem* parent)
    : QQuickItem(parent)
{}

void CalendarItemGrid::SetTheme(QObject* theme)
{
    if (theme == m_theme) {
        return;
    }
    m_theme = theme;
    emit themeChanged();
}

void CalendarItemGrid::SetGroupMargin(Thickness* margin)
{
    SetMargin(m_groupMargin, margin);
}

void CalendarItemGrid::SetItemMargin(Thickness* margin)
{
    SetMargin(m_itemMargin, margin);
}

// Serves both margins, with member naming the one to replace. A null margin is allowed and just
// leaves nothing to listen to.
void CalendarItemGrid::SetMargin(QPointer<Thickness>& member, Thickness* margin)
{
    if (margin == member) {
        return;
    }
    // Otherwise edits to the replaced margin would still signal a new placing.
    if (member != nullptr) {
        disconnect(member, &Thickness::changed, this, &CalendarItemGrid::placingChanged);
    }
    member = margin;
    if (margin != nullptr) {
        // Passes on edits made inside the same Thickness object, which the setter never sees.
        connect(margin, &Thickness::changed, this, &CalendarItemGrid::placingChanged);
    }
    emit placingChanged();
}

void CalendarItemGrid::SetDayWidth(qreal width)
{
    if (width == m_dayWidth) {
        return;
    }
    m_dayWidth = width;
    emit placingChanged();
}

void CalendarItemGrid::SetGridHeight(qreal height)
{
    if (height == m_gridHeight) {
        return;
    }
    m_gridHeight = height;
    emit placingChanged();
}

void CalendarItemGrid::SetItemTemplate(QQmlComponent* itemTemplate)
{
    if (itemTemplate == m_itemTemplate) {
        return;
    }
    m_itemTemplate = itemTemplate;
    emit itemTemplateChanged();
}

} // namespace vellora
