/*
 * Checks how the sync line derives its text, colour and last-sync label from the settings, and how
 * its start command follows a running sync. The static functions need only a FakeSettings and are
 * tested with tables of cases. The command also needs a SyncState, whose announcements wait in a
 * QueuedDispatcher: a test changes the state, calls RunAll() and only then reads the line.
 */
#include "viewmodels/shell/syncstatusline.h"

#include "fakedispatcher.h"
#include "fakenavigation.h"
#include "fakesettings.h"
#include "localization/localizedstrings.h"
#include "mainfakes.h"

#include "contracts/iautosyncservice.h"
#include "core/syncstate.h"
#include "viewmodels/common/command.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vellora::test {
namespace {

// Marks a date that was never set. On either side of the comparison it leads to the colour
// #FFFFFF.
const DateTime Never = DateTime::MinValue();
const DateTime Earlier(2026, 12, 14, 9, 0, 0, 0, DateTimeKind::Utc);
const DateTime Later(2026, 12, 14, 10, 30, 0, 0, DateTimeKind::Utc);

struct LineCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within the table.
    const char* name;
    bool inProgress;
    bool autoSync;
    DateTime lastChange;
    DateTime lastSync;
    const char* text;
    const char* colour;
};

class SyncStatusLineTest : public ::testing::TestWithParam<LineCase>
{
protected:
    void SetUp() override { LocalizedStrings::SetLanguage(QStringLiteral("en")); }
};

TEST_P(SyncStatusLineTest, ShowsTextAndColourOfTheState)
{
    const LineCase& c = GetParam();
    FakeSettings settings;
    settings.m_IsAutoSyncActive = c.autoSync;
    settings.m_LastLocalDataChange = c.lastChange;
    settings.m_LastSyncDate = c.lastSync;
    // Only Text is told whether a sync runs. TextColor sees nothing but the settings, so a running
    // sync cannot change the colour.
    EXPECT_EQ(SyncStatusLine::Text(c.inProgress, settings), QString::fromUtf8(c.text));
    EXPECT_EQ(SyncStatusLine::TextColor(settings), QString::fromUtf8(c.colour));
}

// A change at 10:30 after a sync at 9:00 gives #FF8B00, the reverse #018c01. Equal dates count as
// up to date, so the change has to be strictly later. With automatic sync off the text for changed
// data is empty while the colour stays.
INSTANTIATE_TEST_SUITE_P(
    States, SyncStatusLineTest,
    ::testing::Values(
        LineCase{"ChangedWithAutoSync", false, true, Later, Earlier, "Data changed...", "#FF8B00"},
        // The colour does not look at the switch.
        LineCase{"ChangedWithoutAutoSync", false, false, Later, Earlier, "", "#FF8B00"},
        LineCase{"UpToDate", false, true, Earlier, Later, "Data up to date", "#018c01"},
        LineCase{"SyncedAtTheChange", false, true, Earlier, Earlier, "Data up to date", "#018c01"},
        // A running sync wins over every other text, but not over the colour.
        LineCase{"Running", true, false, Later, Earlier, "Sync running...", "#FF8B00"},
        LineCase{"RunningNeverSynced", true, true, Later, Never, "Sync running...", "#FFFFFF"},
        LineCase{"NeverSynced", false, true, Later, Never, "", "#FFFFFF"},
        LineCase{"NeverChanged", false, true, Never, Later, "", "#FFFFFF"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(SyncStatusLine, ComparesDatesByTicksWhateverTheirKind)
{
    FakeSettings settings;
    settings.m_IsAutoSyncActive = true;
    // 10:00 in Berlin is 09:00 UTC, before 09:30 UTC; the ticks are compared as they stand.
    settings.m_LastLocalDataChange = DateTime(2026, 12, 14, 10, 0, 0, 0, DateTimeKind::Local);
    settings.m_LastSyncDate = DateTime(2026, 12, 14, 9, 30, 0, 0, DateTimeKind::Utc);
    // By ticks the change at 10:00 is later than the sync at 9:30, hence the colour for changed
    // data. Comparing the real instants would give #018c01.
    EXPECT_EQ(SyncStatusLine::TextColor(settings), QStringLiteral("#FF8B00"));
}

TEST(SyncStatusLine, LastSyncIsEmptyBeforeTheFirstSync)
{
    FakeSettings settings;
    // The heading is left out as well, so the pane does not show "Last sync:" with nothing below
    // it.
    EXPECT_EQ(SyncStatusLine::LastSyncText(settings), QString());
}

struct LastSyncCase
{
    const char* name;
    QString language;
    QLocale locale;
    QString summer;
    QString winter;
};

class LastSyncLine : public ::testing::TestWithParam<LastSyncCase>
{
protected:
    void TearDown() override
    {
        // Language and default locale belong to the whole process and would otherwise carry over
        // into the tests that run next.
        LocalizedStrings::SetLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

// The heading is in the program's language like the rest of the pane, the date and time in its
// formats.
TEST_P(LastSyncLine, ShowsTheLocalTimeUnderTheHeadingOfTheLanguage)
{
    LocalizedStrings::SetLanguage(GetParam().language);
    // Set apart from the language because the two act on different parts: the heading follows the
    // language, the order and separators of the date follow the locale.
    QLocale::setDefault(GetParam().locale);
    FakeSettings settings;
    // Stored without a kind, the date counts as UTC: 22:15 UTC in summer is 00:15 the next day in Berlin.
    settings.m_LastSyncDate = DateTime(2026, 7, 3, 22, 15, 7);
    // The expected times hold only if the process runs in the Berlin time zone. In July that adds
    // two hours, which moves the date from the 3rd to the 4th; the seconds are not shown.
    EXPECT_EQ(SyncStatusLine::LastSyncText(settings), GetParam().summer);
    settings.m_LastSyncDate = DateTime(2026, 12, 14, 8, 5, 0, 0, DateTimeKind::Utc);
    // In December the offset is one hour, so 08:05 UTC becomes 09:05. Having both seasons catches
    // a fixed offset.
    EXPECT_EQ(SyncStatusLine::LastSyncText(settings), GetParam().winter);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LastSyncLine,
    ::testing::Values(LastSyncCase{"en", QStringLiteral("en"),
                                   QLocale(QLocale::English, QLocale::UnitedStates),
                                   QStringLiteral("Last sync:\n7/4/2026 00:15"),
                                   QStringLiteral("Last sync:\n12/14/2026 09:05")},
                      LastSyncCase{"de", QStringLiteral("de"), QLocale(QLocale::German, QLocale::Germany),
                                   QStringLiteral("Letzte Synchronisierung:\n04.07.2026 00:15"),
                                   QStringLiteral("Letzte Synchronisierung:\n14.12.2026 09:05")}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts the forced syncs.
class FakeAutoSync final : public IAutoSyncService
{
public:
    // Raised only in ForceAutoSync, so it tells how many syncs the command really started.
    int forced = 0;
    QCoro::Task<void> Activate() override { co_return; }
    void Deactivate() override {}
    QCoro::Task<void> ForceAutoSync() override
    {
        ++forced;
        co_return;
    }
    QCoro::Task<void> EnsureAutoSyncUploadOnClose(bool) override { co_return; }
    void TellUploadMissedAtClose() override {}
};

// The line over a sync state whose announcements reach it through a queue, as from background work.
class SyncStatusLineStateTest : public ::testing::Test
{
protected:
    void SetUp() override { LocalizedStrings::SetLanguage(QStringLiteral("en")); }

    FakeSettings settings;
    FakeNavigation navigation;
    FakeOutside outside;
    QueuedDispatcher dispatcher;
    FakeAutoSync autoSync;
    SyncState syncState{navigation, outside, settings};
    // Declared last and so destroyed first, while the settings, state and dispatcher it was given
    // still exist. It is held by pointer so that a test can end it early.
    std::unique_ptr<SyncStatusLine> line =
        std::make_unique<SyncStatusLine>(settings, syncState, dispatcher, &autoSync);
};

// A second sync must not start over a running one: the button follows the sync state once the
// GUI thread has taken its announcement.
TEST_F(SyncStatusLineStateTest, StartsASyncOnlyWhileNoneRuns)
{
    Command* start = line->StartAutoSyncCommand();
    ASSERT_TRUE(start->canExecute());
    EXPECT_TRUE(Await(start->ExecuteAsync()));
    // The fake only counts and leaves syncState alone, so the test has to start the running sync
    // itself below.
    EXPECT_EQ(autoSync.forced, 1);

    QSignalSpy canExecute(start, &Command::canExecuteChanged);
    Await(syncState.StartSync());
    // The announcement is still in the queue here; the command and the text change when it is
    // taken out.
    dispatcher.RunAll();
    // At least one signal is asked for, as the exact number does not matter to a button.
    EXPECT_GE(canExecute.size(), 1);
    EXPECT_FALSE(start->canExecute());
    EXPECT_EQ(line->Text(), QStringLiteral("Sync running..."));
    // The command refuses by itself even when called directly, and the unchanged count shows that
    // nothing was started.
    EXPECT_FALSE(Await(start->ExecuteAsync()));
    EXPECT_EQ(autoSync.forced, 1);

    syncState.SetIsSyncInProgress(false);
    // The flag is changed first, so that the queued announcement finds the sync already ended.
    syncState.PublishSyncChange();
    dispatcher.RunAll();
    EXPECT_TRUE(start->canExecute());
}

TEST_F(SyncStatusLineStateTest, AStatusPostedBeforeTheLineWentDoesNothing)
{
    syncState.PublishSyncChange();
    // Without a waiting call the rest would pass without testing anything.
    ASSERT_FALSE(dispatcher.queue.empty());
    // The queued call now outlives the line. The test passes if RunAll() gets through without
    // touching the deleted object.
    line.reset();
    dispatcher.RunAll();
}

} // namespace
} // namespace vellora::test
