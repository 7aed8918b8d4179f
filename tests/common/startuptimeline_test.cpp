#include "common/startuptimeline.h"

#include <gtest/gtest.h>

#include <thread>

namespace vellora {
namespace {

// The start-up benchmark draws the start's critical path from these marks: a mark of the wrong
// thread, or marks left from an earlier timeline, would draw a path the program never took.
TEST(StartupTimeline, NamesEachThreadAndForgetsWhatWasFinished)
{
    QElapsedTimer started;
    started.start();
    StartupTimeline::Mark("before the switch");
    StartupTimeline::SwitchOn(started);
    StartupTimeline::Mark("on the first thread");
    // The third starts while the second still runs: the system may give an ended thread's id anew.
    std::thread([] {
        StartupTimeline::Mark("on a second thread");
        std::thread([] { StartupTimeline::Mark(QStringLiteral("on a third thread")); }).join();
    }).join();
    StartupTimeline::Mark("on the first thread again");
    const std::vector<StartupTimeline::Moment> moments = StartupTimeline::Finish();
    StartupTimeline::Mark("after the finish");

    struct Expected
    {
        const char* what;
        const char* thread;
    };
    const Expected expected[] = {
        {"on the first thread", "gui"},
        {"on a second thread", "worker 1"},
        {"on a third thread", "worker 2"},
        {"on the first thread again", "gui"},
    };
    ASSERT_EQ(moments.size(), std::size(expected));
    qint64 previous = 0;
    for (std::size_t i = 0; i < moments.size(); ++i) {
        EXPECT_EQ(moments[i].what, QString::fromUtf8(expected[i].what));
        EXPECT_EQ(moments[i].thread, QString::fromUtf8(expected[i].thread)) << expected[i].what;
        EXPECT_GE(moments[i].milliseconds, previous);
        previous = moments[i].milliseconds;
    }
    EXPECT_FALSE(StartupTimeline::IsOn());
    EXPECT_TRUE(StartupTimeline::Finish().empty());

    // A second timeline counts its threads anew.
    StartupTimeline::SwitchOn(started);
    std::thread([] { StartupTimeline::Mark("on a fourth thread"); }).join();
    const std::vector<StartupTimeline::Moment> again = StartupTimeline::Finish();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].thread, QStringLiteral("worker 1"));
}

} // namespace
} // namespace vellora
