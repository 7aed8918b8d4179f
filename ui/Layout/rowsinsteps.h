#pragma once

#include "common/queuedstep.h"
#include "common/stepbudget.h"

#include <QAbstractListModel>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vellora {

// The rows of a list model or of a list of objects, handed to a list view a few at a time: the
// first rows at once, then more in steps of their own of about ten milliseconds of the GUI
// thread's processor time each, until every row is there. A view makes the delegates of the rows
// it shows in the step that brings them; a lesson's list of thirty students, each a card of a
// dozen controls, took some 50 ms in one step and kept the window from drawing or answering.
// Each step lays the view out (`forceLayout`) after every row it adds, so that it counts the
// making of the row's delegate; once the rows reach past the view's bottom, the rest come at once,
// as the view makes no delegates for them (a vertical list that makes none ahead: `cacheBuffer: 0`).
//
// The rows shown are always the first rows of the source, in its order; a change of the source
// within them reaches the view as that change, and rows the source adds past them come with the
// next steps. A source replaced or reset shows its rows in steps again.
class RowsInSteps : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // A list model (its roles pass through) or a list of objects (each the role `modelData`).
    Q_PROPERTY(QVariant source READ Source WRITE SetSource NOTIFY sourceChanged)
    // The list view the rows are for; without it every row comes at once.
    Q_PROPERTY(QQuickItem* view READ View WRITE SetView NOTIFY viewChanged)
    // Whether every row of the source is a row here.
    Q_PROPERTY(bool complete READ Complete NOTIFY completeChanged)
    // Whether a step that comes in a pass of the event loop spent much already adds no row and
    // waits for the next pass (a few passes at most), rather than add one: for a list whose first
    // step comes in the pass that frees the page left.
    Q_PROPERTY(bool yieldsToABusyPass MEMBER m_yieldsToABusyPass NOTIFY yieldsToABusyPassChanged)

public:
    explicit RowsInSteps(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariant Source() const { return m_source; }
    void SetSource(const QVariant& source);
    QQuickItem* View() const { return m_view; }
    void SetView(QQuickItem* view);
    bool Complete() const { return m_shown == SourceCount(); }

    // A step's budget of the GUI thread's processor time.
    static constexpr qint64 StepNs = 10'000'000;
    // What a pass spent before a step that yields to a busy pass (the left page's freeing runs in
    // the pass after the click) for it to wait for the next pass.
    static constexpr qint64 WaitAfterNs = StepNs / 2;
    static constexpr int MaxWaits = 3;

Q_SIGNALS:
    void sourceChanged();
    void viewChanged();
    void completeChanged();
    void yieldsToABusyPassChanged();

private:
    int SourceCount() const;
    void Connect();
    void Restart();
    void ShowSome();
    void SetShown(int shown);
    bool ReachesPastView() const;

    QVariant m_source;
    QPointer<QAbstractItemModel> m_model;
    QVariantList m_list;
    QPointer<QQuickItem> m_view;
    QList<QMetaObject::Connection> m_connections;
    int m_shown = 0;
    bool m_yieldsToABusyPass = false;
    BusyPassWait m_busyPass{WaitAfterNs, MaxWaits};
    QueuedStep<RowsInSteps> m_nextStep{this, &RowsInSteps::ShowSome};
    // The source rows a pending insertion or removal covers within the rows shown.
    int m_pendingFirst = -1;
    int m_pendingLast = -1;
};

} // namespace vellora
