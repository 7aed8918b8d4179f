/*
 * Exercises Command and LazyCommand: how a test function gates a run, what execute and
 * ExecuteAsync hand on, and what a second, failing or orphaned run leaves behind. Tests that need
 * a run in progress hold its action on a Gate and keep the task from ExecuteAsync; test::WaitFor
 * then brings that task to its end and yields its bool. State during a run is therefore checked
 * before Gate::Open, the result after it.
 */
#include "viewmodels/common/command.h"
#include "viewmodels/common/lazycommand.h"

#include "common/error.h"
#include "waitfor.h"

#include <QSignalSpy>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vellora {
namespace {

// An action that waits until the test releases it, so the test can act while it runs.
struct Gate
{
    QTimer timer;
    Gate()
    {
        timer.setSingleShot(true);
        // The timer must be active before Wait, because awaiting an idle timer would not suspend.
        // The hour is only a bound that no test reaches.
        timer.start(std::chrono::hours(1));
    }
    QCoro::Task<void> Wait() { co_await qCoro(timer).waitForTimeout(); }
    // Restarting replaces the hour with a zero interval. The timeout comes from the event loop,
    // not from inside this call, so the action resumes only once the test waits.
    void Open() { timer.start(0); }
};

TEST(Command, RunsTheActionWithItsParameterInEveryForm)
{
    QVariant seen;
    int plainRuns = 0;
    Command withParameter([&](const QVariant& parameter) { seen = parameter; });
    Command plain([&] { ++plainRuns; });
    Command asyncWithParameter([&](QVariant parameter) -> QCoro::Task<void> {
        seen = parameter;
        co_return;
    });

    withParameter.execute(42);
    EXPECT_EQ(seen, QVariant(42));
    plain.execute();
    EXPECT_EQ(plainRuns, 1);
    EXPECT_TRUE(test::WaitFor(asyncWithParameter.ExecuteAsync(u"x"_s)));
    EXPECT_EQ(seen, QVariant(u"x"_s));
}

TEST(Command, FollowsItsTestAndAnnouncesWhenToReadItAgain)
{
    bool allowed = false;
    int runs = 0;
    Command command([&] { ++runs; }, [&] { return allowed; });
    QSignalSpy changed(&command, &Command::canExecuteChanged);

    EXPECT_FALSE(command.canExecute());
    command.execute();
    EXPECT_EQ(runs, 0);

    allowed = true;
    // The command cannot notice that a captured bool changed, so the code that changes it has to
    // raise the signal.
    command.raiseCanExecuteChanged();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(command.canExecute());
    command.execute();
    EXPECT_EQ(runs, 1);
}

TEST(Command, ASecondRunWhileTheFirstIsRunningDoesNothing)
{
    Gate gate;
    int started = 0;
    Command command([&]() -> QCoro::Task<void> {
        ++started;
        co_await gate.Wait();
    });
    QSignalSpy running(&command, &Command::runningChanged);

    auto first = command.ExecuteAsync();
    EXPECT_TRUE(command.running());
    EXPECT_FALSE(command.canExecute());
    command.execute();
    // A refused run is not queued: its task ends with false, and started stays at 1.
    EXPECT_FALSE(test::WaitFor(command.ExecuteAsync()));
    EXPECT_EQ(started, 1);

    gate.Open();
    EXPECT_TRUE(test::WaitFor(std::move(first)));
    EXPECT_FALSE(command.running());
    EXPECT_TRUE(command.canExecute());
    // One change for the start and one for the end; the two refused attempts add none.
    EXPECT_EQ(running.count(), 2);
}

TEST(Command, AFailedRunKeepsItsMessageUntilTheNextRun)
{
    bool fail = true;
    Command command([&]() -> QCoro::Task<void> {
        if (fail) {
            throw IoError(u"The disk is full."_s);
        }
        co_return;
    });
    QSignalSpy failed(&command, &Command::failed);

    // The action's exception stops at the command: the awaited result is false, and the text
    // arrives through errorMessage and the signal's argument.
    EXPECT_FALSE(test::WaitFor(command.ExecuteAsync()));
    EXPECT_EQ(command.errorMessage(), u"The disk is full."_s);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), u"The disk is full."_s);
    EXPECT_FALSE(command.running());

    fail = false;
    EXPECT_TRUE(test::WaitFor(command.ExecuteAsync()));
    EXPECT_TRUE(command.errorMessage().isEmpty());
}

TEST(Command, ARunOutlivesItsCommandWithoutTouchingIt)
{
    Gate gate;
    auto finished = std::make_shared<bool>(false);
    auto command = std::make_unique<Command>([&gate, finished]() -> QCoro::Task<void> {
        co_await gate.Wait();
        *finished = true;
    });
    // The captures of a coroutine lambda live in the lambda object, not in the coroutine frame.
    // The run must therefore keep the action alive after the reset, or gate and finished would
    // dangle on resuming.
    auto run = command->ExecuteAsync();
    command.reset();
    gate.Open();
    // False although the action completed, since its command is gone.
    EXPECT_FALSE(test::WaitFor(std::move(run)));
    EXPECT_TRUE(*finished);
}

TEST(LazyCommand, MakesTheCommandOnceAsAChildOfItsOwner)
{
    QObject owner;
    Command* slot = nullptr;
    int firstRuns = 0;
    int laterRuns = 0;
    bool allowed = false;

    Command* made = LazyCommand(
        slot, &owner, [&] { ++firstRuns; }, [&] { return allowed; });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(slot, made);
    EXPECT_EQ(made->parent(), &owner);
    EXPECT_FALSE(made->canExecute());

    // A later call hands back the first command, with its own action and test.
    EXPECT_EQ(LazyCommand(slot, &owner, [&] { ++laterRuns; }), made);
    allowed = true;
    made->execute();
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(laterRuns, 0);
    // A single child shows that the second call made no spare command under the owner.
    EXPECT_EQ(owner.findChildren<Command*>().size(), 1);
}

} // namespace
} // namespace vellora
