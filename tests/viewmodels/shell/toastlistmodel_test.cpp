/*
 * Checks that the toast list appends toasts, runs a click action once, and drops toasts when they
 * are activated, closed or timed out.
 */
#include "viewmodels/shell/toastlistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

TEST(ToastList, StacksToastsAndRunsTheClickActionOnce)
{
    ToastListModel model;
    QAbstractItemModelTester tester(&model);
    int clicks = 0;
    model.Add(u"Backup"_s, u"Saved"_s, ToastDuration::Short, [&] { ++clicks; });
    model.Add(QString(), u"Second"_s, ToastDuration::Long, {});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1), ToastListModel::MessageRole).toString(), u"Second"_s);

    model.activate(0);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0), ToastListModel::MessageRole).toString(), u"Second"_s);
    model.close(0);
    EXPECT_EQ(model.rowCount(), 0);
    // The list is empty by now, so a late click on a row that is gone has to be ignored.
    model.activate(3);
}

TEST(ToastList, ShortAndLongToastsLeaveByThemselvesOthersStay)
{
    ToastListModel model;
    model.Add(QString(), u"short"_s, ToastDuration::Short, {});
    model.Add(QString(), u"long"_s, ToastDuration::Long, {});
    model.Add(QString(), u"stays"_s, static_cast<ToastDuration>(2), {});
    const QList<QTimer*> timers = model.findChildren<QTimer*>();
    // Only the short and the long toast own a timer; the third has none and therefore stays.
    ASSERT_EQ(timers.size(), 2);
    QList<int> intervals{timers.at(0)->interval(), timers.at(1)->interval()};
    // Sorted so that the check does not depend on the order in which the timers are found.
    std::sort(intervals.begin(), intervals.end());
    EXPECT_EQ(intervals, (QList<int>{5000, 9000}));

    for (QTimer* timer : timers) {
        // Restarting with 0 fires each timer at the next turn of the event loop, which spares the
        // test waiting 5 and 9 seconds.
        timer->start(0);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 1; }));
    EXPECT_EQ(model.data(model.index(0), ToastListModel::MessageRole).toString(), u"stays"_s);
}

} // namespace
} // namespace vellora
