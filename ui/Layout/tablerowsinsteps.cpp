#include "tablerowsinsteps.h"

#include "common/stepbudget.h"

#include <algorithm>

namespace vellora {

TableRowsInSteps::TableRowsInSteps(QObject* parent)
    : QObject(parent)
{}

void TableRowsInSteps::SetView(QQuickItem* view)
{
    if (view == m_view) {
        return;
    }
    m_view = view;
    Q_EMIT viewChanged();
    if (!m_complete) {
        m_nextStep.Queue();
    }
}

void TableRowsInSteps::SetWanted(int wanted)
{
    wanted = std::max(0, wanted);
    if (wanted == m_wanted) {
        return;
    }
    m_wanted = wanted;
    Q_EMIT wantedChanged();
    // A view not laid out yet wants no rows: its steps wait for its height.
    if (!m_complete) {
        m_nextStep.Queue();
    }
}

void TableRowsInSteps::restart()
{
    const bool changes = m_complete || m_shown != 0;
    m_complete = false;
    m_shown = 0;
    if (changes) {
        Q_EMIT shownChanged();
    }
    m_nextStep.Queue();
}

void TableRowsInSteps::ShowSome()
{
    if (m_complete) {
        return;
    }
    if (m_view == nullptr || m_shown >= m_wanted) {
        // Without a view, or with room for every row it wants, the view takes its height. A view
        // that wants none (of no height, or over no rows yet) waits until it wants some.
        if (m_view == nullptr || m_wanted > 0) {
            m_complete = true;
            Q_EMIT shownChanged();
        }
        return;
    }
    const StepBudget step(StepNs);
    // At least one row a step, so that the rows always come; a row more only while the step has
    // room for one as costly as the last (the first makes the headers too, and costs the most).
    qint64 lastRowNs = 0;
    do {
        const qint64 before = step.Used();
        ++m_shown;
        m_complete = m_shown >= m_wanted;
        Q_EMIT shownChanged();
        QMetaObject::invokeMethod(m_view, "forceLayout");
        lastRowNs = step.Used() - before;
    } while (!m_complete && step.Used() + lastRowNs <= StepNs);
    if (!m_complete) {
        m_nextStep.Queue();
    }
}

} // namespace vellora
