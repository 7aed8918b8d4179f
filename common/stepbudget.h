#pragma once

#include <QtGlobal>

namespace vellora {

// A step of work on the GUI thread that ends once it has used its budget of the thread's own
// processor time, so that the window can draw and answer before the next step. Processor time, not
// wall time: a busy machine stretches a step's wall time, and counting that would cut the work into
// more steps, each of which waits for a frame of its own.
//
// On the application's thread the budget counts from the start of the event loop's pass under way,
// not from the step's: the window answers and draws only between passes, and a pass runs one after
// another all that was due when it began (two lists' steps, a left page's freeing, a worker's
// result). A step that comes after others in its pass does its least and leaves the rest to the next.
class StepBudget
{
public:
    explicit StepBudget(qint64 budgetNs)
        : m_budgetNs(budgetNs)
        , m_start(StartNs())
    {}

    bool Spent() const { return Used() >= m_budgetNs; }
    qint64 Used() const { return ThreadTimeNs() - m_start; }
    // After the thread let the window draw: the budget counts anew from the pass under way.
    void Restart() { m_start = StartNs(); }

    // The calling thread's processor time so far, in nanoseconds.
    static qint64 ThreadTimeNs();

private:
    // Where a step's budget counts from: the start of the pass under way on the application's thread,
    // now on any other.
    static qint64 StartNs();

    qint64 m_budgetNs;
    qint64 m_start;
};

// A step that goes ahead only in a pass of the event loop that has spent less than its threshold
// (a left page's freeing runs in the pass after the click); in a busier pass it waits for the
// next, a few passes at most, so that it never waits for good.
class BusyPassWait
{
public:
    BusyPassWait(qint64 spentNs, int mostWaits)
        : m_spentNs(spentNs)
        , m_mostWaits(mostWaits)
    {}

    // Whether the step waits for the next pass; the count of waits starts again once it goes ahead.
    bool Waits()
    {
        if (m_waits < m_mostWaits && StepBudget(m_spentNs).Spent()) {
            ++m_waits;
            return true;
        }
        m_waits = 0;
        return false;
    }

private:
    qint64 m_spentNs;
    int m_mostWaits;
    int m_waits = 0;
};

} // namespace vellora
