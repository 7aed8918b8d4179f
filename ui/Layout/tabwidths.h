#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vellora {

// The widths of a tab bar's tabs. A bar gave every tab the same width, so a long title was cut
// ("Unterrichtsplan-ung" broken in two lines, "Gradin…") beside short ones with room to spare.
// While every title fits the same width, the tabs keep it; otherwise a tab whose title fits a fair
// share of the row gets the width its title needs, and the longer ones share the rest equally,
// with what is left over given to all alike. A tab's need is its implicit width.
class TabWidths : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The tab bar (a container of tabs with `count`, `itemAt`, `spacing` and `availableWidth`).
    Q_PROPERTY(QQuickItem* bar READ Bar WRITE SetBar NOTIFY barChanged)
    // What the tabs need side by side, spacing included: the bar's own width follows the widths
    // given to the tabs, which follow the bar's width.
    Q_PROPERTY(qreal neededWidth READ NeededWidth NOTIFY neededWidthChanged)

public:
    using QObject::QObject;

    QQuickItem* Bar() const { return m_bar; }
    void SetBar(QQuickItem* bar);
    qreal NeededWidth() const { return m_neededWidth; }

    // The widths of tabs that need `needs` in a row of `available` pixels with `spacing` between
    // them.
    static QList<qreal> Share(const QList<qreal>& needs, qreal available, qreal spacing);

Q_SIGNALS:
    void barChanged();
    void neededWidthChanged();

private Q_SLOTS:
    // A tab came or went: its need is watched, and the row laid anew.
    void WatchTabs();
    void Lay();

private:
    QList<QQuickItem*> Tabs() const;

    QPointer<QQuickItem> m_bar;
    QList<QMetaObject::Connection> m_watches;
    qreal m_neededWidth = 0;
    bool m_laying = false;
};

} // namespace vellora
