#include "common/stepbudget.h"

#include <QEventLoop>
#include <QMetaObject>

#include <gtest/gtest.h>

namespace vellora {
namespace {

constexpr qint64 BudgetNs = 5'000'000;

void Spend(const StepBudget& step)
{
    while (!step.Spent()) {
    }
}

// The window draws only between the passes of the event loop, and a pass runs one after another
// all the steps that were due when it began: two lists' steps queued in one turn share the pass's
// budget, and a step in a later pass has its own.
TEST(StepBudget, StepsInOnePassShareItsBudget)
{
    // The budget watches the loop's passes from its first use.
    Spend(StepBudget(0));
    bool secondSpent = false;
    bool laterSpent = true;
    QEventLoop loop;
    QMetaObject::invokeMethod(
        &loop, [] { Spend(StepBudget(BudgetNs)); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &loop,
        [&] {
            secondSpent = StepBudget(BudgetNs).Spent();
            QMetaObject::invokeMethod(
                &loop,
                [&] {
                    laterSpent = StepBudget(BudgetNs).Spent();
                    loop.quit();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    loop.exec();
    EXPECT_TRUE(secondSpent) << "the second step of the pass had a budget of its own";
    EXPECT_FALSE(laterSpent) << "a step of a later pass found the earlier pass's work counted";
}

} // namespace
} // namespace vellora
