#include "core/autosyncservice.h"

#include "core/syncservice.h"
#include "core/syncstate.h"
#include "localization/localizedstrings.h"
#include "platform/await.h"

#include "syncfakes.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::Await;

DateTime g_now = DateTime(2024, 3, 15, 11, 0, 0).SpecifyKind(DateTimeKind::Utc);

class AutoSyncServiceTest : public ::testing::Test, protected test::SyncWorld
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LocalizedStrings::SetLanguage(u"en"_s);
        g_now = DateTime(2024, 3, 15, 11, 0, 0).SpecifyKind(DateTimeKind::Utc);
        DateTime::SetClock([] { return g_now; });
        settings.m_SyncPassword = u"secret"_s;
        settings.m_RefreshToken = u"refresh"_s;
        settings.m_IsAutoSyncActive = true;
        settings.m_IsAutoSyncSetup = true;
        settings.m_LastSyncDate = g_now.AddHours(-1);
        sync = std::make_unique<SyncService>(Services({}, &log));
        autoSync =
            std::make_unique<AutoSyncService>(AutoSyncServices{settings, *sync, toasts, state, files, dialogs,
                                                               [this] {
                                                                   ++timersMade;
                                                                   auto timer =
                                                                       std::make_unique<test::ManualTimer>();
                                                                   this->timer = timer.get();
                                                                   return timer;
                                                               },
                                                               nullptr});
        autoSync->SetCloseWaitStep(std::chrono::milliseconds(5));
        QObject::connect(autoSync.get(), &AutoSyncService::UpdateAutoSync, [this] { ++published; });
    }
    void TearDown() override { DateTime::SetClock({}); }

    // A local change the given seconds before now.
    void ChangedSecondsAgo(int seconds) { settings.m_LastLocalDataChange = g_now.AddSeconds(-seconds); }
    // Lets the ticks' work, which nobody awaits, run to its end.
    void Settle()
    {
        QDeadlineTimer deadline(5000);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        } while (state.IsSyncInProgress() && !deadline.hasExpired());
    }

    test::RecordingLogger log;
    std::unique_ptr<SyncService> sync;
    std::unique_ptr<AutoSyncService> autoSync;
    test::ManualTimer* timer = nullptr;
    int timersMade = 0;
    int published = 0;
};

TEST_F(AutoSyncServiceTest, WithoutSignInNoTimerStarts)
{
    settings.m_RefreshToken.clear();
    oauth.loginSucceeds = false;
    Await(autoSync->Activate());
    EXPECT_EQ(timersMade, 0);
    EXPECT_TRUE(settings.m_IsAutoSyncActive);
    EXPECT_EQ(published, 1);
}

TEST_F(AutoSyncServiceTest, UploadsOnceTheLastChangeIsQuietFor30Seconds)
{
    ChangedSecondsAgo(10);
    Await(autoSync->Activate());
    Settle();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval, std::chrono::milliseconds(30000));
    EXPECT_TRUE(oneDrive.uploads.isEmpty());

    // The change is still pending at the next tick, now 31 s old.
    g_now = g_now.AddSeconds(21);
    timer->Fire();
    Settle();
    EXPECT_EQ(oneDrive.uploads.size(), 1);
    EXPECT_EQ(settings.m_LastSyncDate, g_now);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(dialogs.open.empty());

    // Nothing changed since: the next tick uploads nothing.
    g_now = g_now.AddSeconds(30);
    timer->Fire();
    Settle();
    EXPECT_EQ(oneDrive.uploads.size(), 1);
}

TEST_F(AutoSyncServiceTest, OneTimerAndNoneAfterDeactivate)
{
    Await(autoSync->Activate());
    Await(autoSync->Activate());
    EXPECT_EQ(timersMade, 1);
    ASSERT_TRUE(timer->running);

    autoSync->Deactivate();
    EXPECT_FALSE(timer->running);
    EXPECT_FALSE(settings.m_IsAutoSyncActive);
    EXPECT_FALSE(settings.m_IsAutoSyncSetup);
    EXPECT_EQ(toasts.shown, QStringList{u"|The automatic synchronization has been disabled."_s});

    // Already off: no toast, but the change is told.
    const int before = published;
    autoSync->Deactivate();
    EXPECT_EQ(toasts.shown.size(), 1);
    EXPECT_EQ(published, before + 1);
}

TEST_F(AutoSyncServiceTest, NoUploadWithoutAChangeSinceTheLastSync)
{
    settings.m_LastLocalDataChange = settings.m_LastSyncDate;
    Await(autoSync->ForceAutoSync());
    Await(autoSync->EnsureAutoSyncUploadOnClose(true));
    EXPECT_TRUE(oneDrive.uploads.isEmpty());
}

// Both are asked for by the teacher (the pane's "Synchronize now", closing the window): each
// uploads a change at once, however recent.
TEST_F(AutoSyncServiceTest, ForceAndCloseUploadWithoutWaitingForTheQuietPeriod)
{
    struct Case
    {
        const char* name;
        bool active;
        bool close;
        int uploads;
    };
    const Case cases[] = {
        {"force with automatic sync off: nothing", false, false, 0},
        {"force with a change 5 s old: uploaded at once", true, false, 1},
        {"close with a change 5 s old: uploaded at once", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty drive: an upload of the case before would count as newer data online.
        oneDrive.files.clear();
        oneDrive.uploads.clear();
        oauth.refreshes = 0;
        settings.m_IsAutoSyncActive = c.active;
        settings.m_LastSyncDate = g_now.AddHours(-1);
        ChangedSecondsAgo(5);
        if (c.close) {
            Await(autoSync->EnsureAutoSyncUploadOnClose(true));
        } else {
            Await(autoSync->ForceAutoSync());
        }
        EXPECT_EQ(oneDrive.uploads.size(), c.uploads);
        EXPECT_EQ(oauth.refreshes > 0, c.active);
    }
}

TEST_F(AutoSyncServiceTest, ClosingDuringAnUploadWaitsForItAndStartsNone)
{
    ChangedSecondsAgo(60);
    Await(state.StartSync());
    QTimer::singleShot(50, [this] { state.FinishSync(); });
    Await(autoSync->EnsureAutoSyncUploadOnClose(true));
    EXPECT_FALSE(state.IsSyncInProgress());
    EXPECT_TRUE(oneDrive.uploads.isEmpty());
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_TRUE(dialogs.open.empty());
}

// The changes a close could not upload are told at the next start.
TEST_F(AutoSyncServiceTest, AnUploadMissedAtCloseIsToldAtTheNextStart)
{
    const QString told = u"Automatic Synchronization|The last changes were not uploaded when Vellora closed. "
                         u"The next synchronization uploads them."_s;
    struct Case
    {
        const char* name;
        std::uint64_t quota;
        bool activeAtStart;
        QStringList toasts;
    };
    const Case cases[] = {
        {"the upload at close failed", 0, true, {told}},
        {"the upload at close went up", 1'000'000'000, true, {}},
        {"failed, but automatic sync was switched off since", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        oneDrive.quota = c.quota;
        settings.m_IsAutoSyncActive = true;
        settings.m_LastSyncDate = g_now.AddHours(-1);
        ChangedSecondsAgo(5);
        Await(autoSync->EnsureAutoSyncUploadOnClose(true));
        // What the close itself told ("Upload successful") is gone with its window.
        toasts.shown.clear();
        settings.m_IsAutoSyncActive = c.activeAtStart;
        autoSync->TellUploadMissedAtClose();
        EXPECT_EQ(toasts.shown, c.toasts);
    }
}

TEST_F(AutoSyncServiceTest, ATickDuringASyncDoesNothing)
{
    ChangedSecondsAgo(60);
    Await(autoSync->Activate());
    Settle();
    const qsizetype uploads = oneDrive.uploads.size();
    // A change after that upload, older than the quiet period: the next tick's upload is due.
    g_now = g_now.AddMinutes(10);
    ChangedSecondsAgo(60);
    Await(state.StartSync());
    timer->Fire();
    // Settle waits for the end of the sync held here: give the tick's work time of its own.
    for (QDeadlineTimer deadline(300); !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(oneDrive.uploads.size(), uploads) << "a tick uploaded while a sync ran";
    state.FinishSync();
    // Once the sync has ended the same tick uploads.
    timer->Fire();
    Settle();
    EXPECT_EQ(oneDrive.uploads.size(), uploads + 1);
}

} // namespace
} // namespace vellora
