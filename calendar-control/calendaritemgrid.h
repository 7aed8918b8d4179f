#pragma once

#include "calendaritemslot.h"
#include "thickness.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration>

class QQmlComponent;

namespace vellora {

// The scrolled area of the week that the slots of its timed items stand in. It holds what all of
// them share, the calendar's theme, the margins of an item and of its overlap group, the day width,
// the grid height and the item template, and takes their clicks: a slot made in it takes these
// from it as it is made and follows their changes in C++. A binding of each on every slot was made
// with the slot, and a week makes a slot for each of its hundred items and more at every visit.
class CalendarItemGrid : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* theme READ Theme WRITE SetTheme NOTIFY themeChanged FINAL)
    Q_PROPERTY(
        vellora::Thickness* groupMargin READ GroupMargin WRITE SetGroupMargin NOTIFY placingChanged FINAL)
    Q_PROPERTY(vellora::Thickness* itemMargin READ ItemMargin WRITE SetItemMargin NOTIFY placingChanged FINAL)
    Q_PROPERTY(qreal dayWidth READ DayWidth WRITE SetDayWidth NOTIFY placingChanged FINAL)
    Q_PROPERTY(qreal gridHeight READ GridHeight WRITE SetGridHeight NOTIFY placingChanged FINAL)
    Q_PROPERTY(
        QQmlComponent* itemTemplate READ ItemTemplate WRITE SetItemTemplate NOTIFY itemTemplateChanged FINAL)

public:
    explicit CalendarItemGrid(QQuickItem* parent = nullptr);

    QObject* Theme() const { return m_theme; }
    void SetTheme(QObject* theme);
    Thickness* GroupMargin() const { return m_groupMargin; }
    void SetGroupMargin(Thickness* margin);
    Thickness* ItemMargin() const { return m_itemMargin; }
    void SetItemMargin(Thickness* margin);
    qreal DayWidth() const { return m_dayWidth; }
    void SetDayWidth(qreal width);
    qreal GridHeight() const { return m_gridHeight; }
    void SetGridHeight(qreal height);
    QQmlComponent* ItemTemplate() const { return m_itemTemplate; }
    void SetItemTemplate(QQmlComponent* itemTemplate);

signals:
    void themeChanged();
    // The margins (also a change of their sides), the day width or the grid height.
    void placingChanged();
    void itemTemplateChanged();
    // A click on the slot of an item (CalendarItemSlot::clicked).
    void itemClicked(vellora::CalendarItemSlot* slot);

private:
    void SetMargin(QPointer<Thickness>& member, Thickness* margin);

    QPointer<QObject> m_theme;
    QPointer<Thickness> m_groupMargin;
    QPointer<Thickness> m_itemMargin;
    qreal m_dayWidth = 0;
    qreal m_gridHeight = 0;
    QPointer<QQmlComponent> m_itemTemplate;
};

} // namespace vellora
