#pragma once

#include "common/queuedstep.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vellora {

// The rows of a table view made a few at a time: the view is given room for `shown` rows (its
// height follows them), and `shown` grows by a row at a time in steps of their own of about ten
// milliseconds of the GUI thread's processor time each, until it reaches `wanted`; then the view
// takes its whole height. A table view makes the cells of every row in its room in one step: a
// course's grid of a screen of students, some fourteen cells of a row, took 25 to 40 ms in one.
// Each step lays the view out (`forceLayout`) after every row it makes room for, so that it counts
// the making of the row's cells, and takes a row more only while the step has room for one as
// costly as the last; a view that grows loads only the rows it newly shows.
//
// The rows are not a model of their own: the view keeps its model, and a change of it within the
// rows shown reaches the view as that change.
class TableRowsInSteps : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The table view laid out after each row; without it every row comes at once.
    Q_PROPERTY(QQuickItem* view READ View WRITE SetView NOTIFY viewChanged)
    // How many rows the view needs room for to fill its whole height.
    Q_PROPERTY(int wanted READ Wanted WRITE SetWanted NOTIFY wantedChanged)
    // How many rows the view has room for so far.
    Q_PROPERTY(int shown READ Shown NOTIFY shownChanged)
    // Whether the view takes its whole height.
    Q_PROPERTY(bool complete READ Complete NOTIFY shownChanged)

public:
    explicit TableRowsInSteps(QObject* parent = nullptr);

    QQuickItem* View() const { return m_view; }
    void SetView(QQuickItem* view);
    int Wanted() const { return m_wanted; }
    void SetWanted(int wanted);
    int Shown() const { return m_shown; }
    bool Complete() const { return m_complete; }

    // A new table: its rows come in steps again, starting with none.
    Q_INVOKABLE void restart();

    // A step's budget of the GUI thread's processor time.
    static constexpr qint64 StepNs = 10'000'000;

Q_SIGNALS:
    void viewChanged();
    void wantedChanged();
    void shownChanged();

private:
    void ShowSome();

    QPointer<QQuickItem> m_view;
    int m_wanted = 0;
    int m_shown = 0;
    bool m_complete = true;
    QueuedStep<TableRowsInSteps> m_nextStep{this, &TableRowsInSteps::ShowSome};
};

} // namespace vellora
