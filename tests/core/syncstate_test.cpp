/*
 * Runs SyncState on real settings kept in a temporary folder, with a fake navigation and a message
 * box that a test closes by hand. Each test gets its own fixture, changes the state through its
 * public calls, and then checks flags, signals, stored settings and the page stack. Calls that
 * finish by themselves go straight into test::Await. Where the waiting itself is tested, the task
 * is started first, checked while suspended, released, and only then awaited.
 */
#include "core/syncstate.h"

#include "platform/await.h"

#include "common/awaitsignal.h"
#include "contracts/imessageboxservice.h"
#include "fakenavigation.h"
#include "platform/secretprotector.h"
#include "platform/settingsservice.h"
#include "platform/vellorasettingsservice.h"

#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The test's hand that closes the open message boxes. A signal of its own: awaiting a private
// signal such as QTimer::timeout binds a reference to the null pointer Qt passes for it.
class Closer : public QObject
{
    Q_OBJECT
public:
    // The queued call emits the signal from the event loop, not inside Close(), so a waiting
    // coroutine resumes only once the test runs the loop, as test::Await does. The emission is not
    // stored: a box opened after it stays open until the next Close().
    void Close() { QMetaObject::invokeMethod(this, &Closer::closed, Qt::QueuedConnection); }
Q_SIGNALS:
    void closed();
};

// Message boxes that stay open until the test closes them.
class ClosableMessageBox final : public IMessageBoxService
{
public:
    QStringList shown; // "title: message"

    void Close() { m_closer.Close(); }

    QCoro::Task<void> ShowAsync(QString message, QString title) override
    {
        // Recorded before the wait, so a test can check the text while the box is still open.
        shown << title + u": "_s + message;
        co_await AwaitSignal(&m_closer, &Closer::closed);
    }
    QCoro::Task<MessagingResult> ShowAsync(QString message, QString title, MessageBoxButtons) override
    {
        shown << title + u": "_s + message;
        co_await AwaitSignal(&m_closer, &Closer::closed);
        co_return MessagingResult::OK;
    }

private:
    Closer m_closer;
};

class SyncStateTest : public ::testing::Test
{
protected:
    // Member order matters. The folder must exist before the store and the protector take its
    // path, both must exist before the settings, and the state comes last because it is built on
    // the navigation, the message box and the settings. Destruction runs the other way round, so
    // the state goes first and the folder last.
    SyncStateTest()
        : store(folder.path())
        , protector(folder.path())
        , settings(store, protector)
    {}
    // The clock is set through a static function and would otherwise keep one test's fixed time
    // for the tests that follow.
    ~SyncStateTest() override { DateTime::SetClock(nullptr); }

    QTemporaryDir folder;
    SettingsService store;
    SecretProtector protector;
    VelloraSettingsService settings;
    test::FakeNavigation navigation;
    ClosableMessageBox messageBox;
    SyncState state{navigation, messageBox, settings};
};

TEST_F(SyncStateTest, LocalDataChangedStoresTheTimeAndPublishes)
{
    const DateTime now(2024, 3, 31, 1, 30, 0, 0, DateTimeKind::Utc);
    DateTime::SetClock([now] { return now; });
    int published = 0;
    QObject::connect(&state, &SyncState::UpdateSyncStatus, &state, [&] { ++published; });
    state.LocalDataChanged();
    EXPECT_EQ(settings.LastLocalDataChange().Ticks(), now.Ticks());
    EXPECT_EQ(published, 1);
}

TEST_F(SyncStateTest, StartingTwiceKeepsTheRunGoingUntilBothRunsFinished)
{
    // A step text left from before makes the empty SyncStep() below a result of StartSync() and
    // not just the initial value.
    state.SetSyncStep(u"Upload..."_s);
    test::Await(state.StartSync());
    test::Await(state.StartSync());
    EXPECT_TRUE(state.IsSyncInProgress());
    EXPECT_TRUE(state.SyncStep().isEmpty());
    // The end of the first run must not clear the flag of the second, which still runs.
    state.FinishSync();
    EXPECT_TRUE(state.IsSyncInProgress());
    state.FinishSync();
    EXPECT_FALSE(state.IsSyncInProgress());
    // The count goes 2, 1, 0 and stays 0. If this extra end took it to -1, the next StartSync()
    // would only bring it back to 0 and the running sync would not show.
    state.FinishSync();
    EXPECT_FALSE(state.IsSyncInProgress()) << "an unmatched end leaves the count at zero";
    test::Await(state.StartSync());
    EXPECT_TRUE(state.IsSyncInProgress());
}

TEST_F(SyncStateTest, ASecondSignInWaitsForTheFirstToFinish)
{
    QList<int> signIn;
    QObject::connect(&state, &SyncState::UpdateSignInStatus, &state,
                     [&](int cause) { signIn.append(cause); });
    test::Await(state.StartSignIn(LoginCause::Sync));
    // Set by hand so that the second sign-in has something to reset: the flag stays true while
    // that one waits and turns false once it really starts.
    state.SetIsSignedIn(true);
    bool secondStarted = false;
    // The captures of a coroutine lambda live in the closure, not in the coroutine: the closure must
    // outlive the task.
    auto startSecond = [&]() -> QCoro::Task<void> {
        co_await state.StartSignIn(LoginCause::Calendar);
        secondStarted = true;
    };
    // A QCoro task runs at once up to its first suspension, so the second sign-in is already
    // waiting when this line returns.
    auto second = startSecond();
    EXPECT_FALSE(secondStarted);
    EXPECT_TRUE(state.IsSignedIn());
    state.FinishSignIn(LoginCause::Sync);
    test::Await(std::move(second));
    EXPECT_TRUE(secondStarted);
    EXPECT_FALSE(state.IsSignedIn());
    EXPECT_TRUE(state.IsSignedInChecking());
    // The order counts: the 2 of the calendar sign-in comes after both 0s, so nothing was
    // announced for it while it waited.
    EXPECT_EQ(signIn, (QList<int>{0, 0, 2}));
}

TEST_F(SyncStateTest, FileRestoreMarksTheChangeTellsThePagesAndLeavesOnlyTheHomePage)
{
    const DateTime now(2024, 3, 31, 1, 30, 0, 0, DateTimeKind::Utc);
    DateTime::SetClock([now] { return now; });
    navigation.stack = {{u"Views.HomeView"_s, {}}, {u"Views.CourseView"_s, 7}, {u"Views.StudentView"_s, 3}};
    QStringList told;
    QObject::connect(&state, &SyncState::SyncFinished, &state, [&] { told << u"SyncFinished"_s; });
    QObject::connect(&state, &SyncState::UpdateSchedule, &state, [&] { told << u"UpdateSchedule"_s; });
    // Stores the navigation calls made up to this moment. The one string thus shows that the
    // signal came after the navigation to the home page, and that this was the only call.
    QObject::connect(&state, &SyncState::UpdateSyncStatus, &state,
                     [&] { told << u"UpdateSyncStatus after "_s + navigation.calls.join(u','); });
    test::Await(state.FileRestore());
    EXPECT_EQ(settings.LastLocalDataChange().Ticks(), now.Ticks());
    EXPECT_EQ(told, (QStringList{u"SyncFinished"_s, u"UpdateSchedule"_s,
                                 u"UpdateSyncStatus after NavigateTo Views.HomeView"_s}));
    EXPECT_EQ(navigation.Keys(), QStringList{u"Views.HomeView"_s});
    EXPECT_FALSE(navigation.stack.front().parameter.isValid());
}

TEST_F(SyncStateTest, DecryptionFailedOpensTheSyncSettingsUnlessTheSettingsAreShown)
{
    struct Case
    {
        const char* name;
        QStringList before;
        QStringList after;
    };
    const Case cases[] = {
        {"settings shown: stays",
         {u"Views.HomeView"_s, u"Views.SettingsView"_s},
         {u"Views.HomeView"_s, u"Views.SettingsView"_s}},
        {"elsewhere: on top",
         {u"Views.HomeView"_s, u"Views.CourseView"_s},
         {u"Views.HomeView"_s, u"Views.CourseView"_s, u"Views.SettingsView"_s}},
        {"no page yet", {}, {u"Views.SettingsView"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture, so the pages of the previous row have to go first.
        navigation.stack.clear();
        for (const QString& key : c.before) {
            navigation.stack.push_back({key, {}});
        }
        test::Await(state.DecryptionFailed());
        EXPECT_EQ(navigation.Keys(), c.after);
        // Only a newly opened settings page has a parameter to check. The first row stays at two
        // pages and is skipped, the second grows from two to three, the last from none to one.
        if (c.after.size() > c.before.size()) {
            EXPECT_EQ(navigation.stack.back().parameter, QVariant(u"Views.SyncView"_s)) << "the sync tab";
        }
    }
}

// A restore that rescues a start runs before the main view: the navigation has no pages to clear
// and no settings to open, and a navigation tried anyway would fail the restore after it replaced
// the data.
TEST_F(SyncStateTest, ARestoreBeforeTheMainViewNavigatesNowhere)
{
    navigation.hasHost = false;
    navigation.fail = true;
    int finished = 0;
    QObject::connect(&state, &SyncState::SyncFinished, &state, [&] { ++finished; });
    EXPECT_NO_THROW(test::Await(state.FileRestore()));
    EXPECT_NO_THROW(test::Await(state.DecryptionFailed()));
    // The signal still arrives without a main view, and only from the restore: the failed
    // decryption adds none.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(navigation.calls.isEmpty()) << navigation.calls.join(u", "_s).toStdString();
}

TEST_F(SyncStateTest, SignInFailedSignsOutAndEndsWhenTheMessageIsClosed)
{
    state.SetIsSignedIn(true);
    bool ended = false;
    auto fail = [&]() -> QCoro::Task<void> {
        co_await state.SignInFailed(u"invalid_grant"_s);
        ended = true;
    };
    // Runs up to the open message box, so the sign-out and the text can be checked before any
    // event is processed.
    auto failing = fail();
    EXPECT_FALSE(state.IsSignedIn());
    EXPECT_EQ(messageBox.shown, QStringList{u"Login failed: invalid_grant"_s});
    EXPECT_FALSE(ended) << "the message is still open";
    messageBox.Close();
    test::Await(std::move(failing));
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace vellora

#include "syncstate_test.moc"
