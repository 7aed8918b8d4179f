#pragma once

#include <QtGlobal>

namespace vellora {

// A step of work on the GUI thread that ends once it has used its budget of the thread's own
// processor time, so that the window can draw and answer before the next step. Processor time, not
// wall time: a busy machine stretches a step's wall time, and counting that would cut the work into
// more steps, each of which waits for a frame of its own.
class StepBudget
{
public:
    explicit StepBudget(qint64 budgetNs)
        : m_budgetNs(budgetNs)
        , m_start(ThreadTimeNs())
    {}

    bool Spent() const { return Used() >= m_budgetNs; }
    qint64 Used() const { return ThreadTimeNs() - m_start; }
    void Restart() { m_start = ThreadTimeNs(); }

    // The calling thread's processor time so far, in nanoseconds.
    static qint64 ThreadTimeNs();

private:
    qint64 m_budgetNs;
    qint64 m_start;
};

} // namespace vellora
