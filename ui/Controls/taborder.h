#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration>

namespace vellora {

// Keeps a list's rows in the keyboard's Tab order as they stand on screen. Tab follows the items'
// order among their parent's children, and a list view adds the item of a row made while it is
// shown (a row added, or one scrolled into view) after all the others: Tab then jumped from an
// older row to another and reached the new one last, or not at all. A row's delegate sets
// `TabOrder.row: index`; the rows of one parent are then restacked by that number each time one of
// them is made, moves to another parent or changes its number. A negative number (a row being
// removed) takes no part.
//
// A list view makes the rows near its view only (none ahead with `cacheBuffer: 0`) and frees those
// scrolled away. Tab (or Shift+Tab) that leaves a row of a list view goes on to the next (or
// previous) row that has a stop of the keys, scrolled into view, down to the list's last (or up to
// its first) row; and the row with the keys is kept while the teacher scrolls away from it.
class TabOrder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TabOrder is an attached property")
    // Qualified: the QML tools look the attached type up by its full name.
    QML_ATTACHED(vellora::TabOrder)
    Q_PROPERTY(int row READ Row WRITE SetRow NOTIFY rowChanged FINAL)

public:
    explicit TabOrder(QObject* parent = nullptr);

    static TabOrder* qmlAttachedProperties(QObject* object);

    int Row() const { return m_row; }
    void SetRow(int row);

signals:
    void rowChanged();

private:
    void Restack();

    QPointer<QQuickItem> m_item;
    int m_row = -1;
};

} // namespace vellora
