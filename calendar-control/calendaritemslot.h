#pragma once

#include "calendaritemmodel.h"
#include "thickness.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration>

class QQmlComponent;
class QQmlContext;
class QQmlEngine;

namespace vellora {

class CalendarItemGrid;

// The place of one timed item in the week. The calendar makes a slot for each row of its layout: the
// row's item, state and placing (fractions of a day and of the item's overlap group) come to the
// slot as one value from the calendar's item model, the slot turns them into its box with the
// day width, grid height and margins the calendar gives, and makes the item's control from the
// calendar's template, sized with the slot, in a later step than the slot itself (those in sight
// first). The control (an AppointmentControl, TimedItemControl) shows the item and its state from
// its slot. A slot in a CalendarItemGrid takes what the calendar gives from the grid and tells the
// grid of its clicks.
// In C++ rather than a Loader with script bindings: a page turn gives each of a week's hundred
// items and more its next occurrence, and the placing and every binding on the slot's members ran
// again in the script engine; typed members let the controls' bindings compile ahead of time.
class CalendarItemSlot : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The row of the calendar's item model, set as one value (CalendarItemModel::RowState): the
    // values below follow it, each with its own notification, sent only when the value changed.
    Q_PROPERTY(QVariant rowState READ RowState WRITE SetRowState NOTIFY rowStateChanged REQUIRED FINAL)
    Q_PROPERTY(QVariant modelData READ ModelData NOTIFY modelDataChanged FINAL)
    Q_PROPERTY(int itemIndex READ ItemIndex NOTIFY itemIndexChanged FINAL)
    Q_PROPERTY(bool selected READ Selected NOTIFY selectedChanged FINAL)
    Q_PROPERTY(QDateTime begin READ Begin NOTIFY beginChanged FINAL)
    Q_PROPERTY(QDateTime end READ End NOTIFY endChanged FINAL)
    Q_PROPERTY(QString beginText READ BeginText NOTIFY beginTextChanged FINAL)
    Q_PROPERTY(QString text READ Text NOTIFY textChanged FINAL)
    Q_PROPERTY(QColor color READ Color NOTIFY colorChanged FINAL)
    // The placing: the day column, the item's and its group's top and height as fractions of the
    // day, and the item's column among its group's.
    Q_PROPERTY(int day MEMBER m_day NOTIFY placingChanged FINAL)
    Q_PROPERTY(qreal itemTop MEMBER m_itemTop NOTIFY placingChanged FINAL)
    Q_PROPERTY(qreal itemHeight MEMBER m_itemHeight NOTIFY placingChanged FINAL)
    Q_PROPERTY(qreal groupTop MEMBER m_groupTop NOTIFY placingChanged FINAL)
    Q_PROPERTY(qreal groupHeight MEMBER m_groupHeight NOTIFY placingChanged FINAL)
    Q_PROPERTY(int column MEMBER m_column NOTIFY placingChanged FINAL)
    Q_PROPERTY(int columnCount MEMBER m_columnCount NOTIFY placingChanged FINAL)
    // Given by the calendar, or by the grid the slot stands in.
    Q_PROPERTY(QObject* theme READ Theme WRITE SetTheme NOTIFY themeChanged FINAL)
    Q_PROPERTY(
        vellora::Thickness* groupMargin READ GroupMargin WRITE SetGroupMargin NOTIFY placingChanged FINAL)
    Q_PROPERTY(vellora::Thickness* itemMargin READ ItemMargin WRITE SetItemMargin NOTIFY placingChanged FINAL)
    Q_PROPERTY(qreal dayWidth MEMBER m_dayWidth NOTIFY placingChanged FINAL)
    Q_PROPERTY(qreal gridHeight MEMBER m_gridHeight NOTIFY placingChanged FINAL)
    Q_PROPERTY(
        QQmlComponent* itemTemplate READ ItemTemplate WRITE SetItemTemplate NOTIFY itemTemplateChanged FINAL)
    // The control made from the template.
    Q_PROPERTY(QQuickItem* item READ Item NOTIFY itemChanged FINAL)

public:
    explicit CalendarItemSlot(QQuickItem* parent = nullptr);
    ~CalendarItemSlot() override;

    const QVariant& RowState() const { return m_rowState; }
    void SetRowState(const QVariant& state);
    const QVariant& ModelData() const { return m_modelData; }
    int ItemIndex() const { return m_itemIndex; }
    bool Selected() const { return m_selected; }
    const QDateTime& Begin() const { return m_begin; }
    const QDateTime& End() const { return m_end; }
    const QString& BeginText() const { return m_beginText; }
    const QString& Text() const { return m_text; }
    const QColor& Color() const { return m_color; }
    QObject* Theme() const { return m_theme; }
    void SetTheme(QObject* theme);
    Thickness* GroupMargin() const { return m_groupMargin; }
    void SetGroupMargin(Thickness* margin);
    Thickness* ItemMargin() const { return m_itemMargin; }
    void SetItemMargin(Thickness* margin);
    QQmlComponent* ItemTemplate() const { return m_itemTemplate; }
    void SetItemTemplate(QQmlComponent* itemTemplate);
    QQuickItem* Item() const { return m_item; }
    // Makes the control that componentComplete left to a later step, unless it is made already.
    void MakePendingItem();

signals:
    void rowStateChanged();
    void modelDataChanged();
    void itemIndexChanged();
    void selectedChanged();
    void beginChanged();
    void endChanged();
    void beginTextChanged();
    void textChanged();
    void colorChanged();
    void placingChanged();
    void themeChanged();
    void itemTemplateChanged();
    void itemChanged();
    // A left click that pressed and released on the slot (or its control, where that takes no click).
    void clicked();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void Place();
    void MakeItem();
    void DropItem();
    void SetMargin(QPointer<Thickness>& member, Thickness* margin);
    // Takes the grid's shared values from now on, and leaves a grid it stood in before.
    void FollowGrid(CalendarItemGrid* grid);
    // The grid followed; called only while it is whole, from its signals or once it is followed.
    CalendarItemGrid* Grid() const;
    void TakeGridPlacing();
    void TakeGridTheme();
    void TakeGridTemplate();

    QVariant m_rowState;
    QVariant m_modelData;
    int m_itemIndex = -1;
    bool m_selected = false;
    QDateTime m_begin;
    QDateTime m_end;
    QString m_beginText;
    QString m_text;
    QColor m_color;
    int m_day = 0;
    qreal m_itemTop = 0;
    qreal m_itemHeight = 0;
    qreal m_groupTop = 0;
    qreal m_groupHeight = 0;
    int m_column = 0;
    int m_columnCount = 1;
    QPointer<QObject> m_theme;
    QPointer<Thickness> m_groupMargin;
    QPointer<Thickness> m_itemMargin;
    qreal m_dayWidth = 0;
    qreal m_gridHeight = 0;
    QPointer<QQmlComponent> m_itemTemplate;
    // The grid as an item: a grid being destroyed tells its slots their parent went once its own part
    // is gone, and may then be seen as an item only.
    QPointer<QQuickItem> m_grid;
    QPointer<QQuickItem> m_item;
    QPointer<QQmlContext> m_itemContext;
    // The engine that made the control, which frees it after the slot.
    QPointer<QQmlEngine> m_engine;
    bool m_makePending = false;
    bool m_pressed = false;
};

} // namespace vellora
