/*
 * Drives StartupRescueViewModel through a Recorder whose lambdas stand in for its services. The
 * task-returning ones append to a single call list, so a test can check the order of steps as well
 * as their outcome. A test fills the Recorder, builds the view model from Services(), awaits
 * Load() and then reads the list or restores a row. The lambdas read the Recorder when they are
 * called, so backups added later show up at the next Load().
 */
#include "viewmodels/shell/startuprescueviewmodel.h"

#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "waitfor.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// What the rescue asked of the files, in order.
struct Recorder
{
    // Read on each find, not when Services() is called, so a test can change the folder between
    // two loads.
    StartupRescueServices::Found found;
    bool password = true;
    // The password the dialog sets when asked; false: the teacher cancels it.
    bool dialogSetsPassword = true;
    // The answer of both restore services. False stands for a restore that did not replace the
    // data.
    bool restores = true;
    QStringList calls;

    StartupRescueServices Services()
    {
        // The lambdas hold a pointer to this Recorder, so it has to outlive the view model and
        // stay at its address. Assigning a new Recorder to the fixture's member keeps the address
        // and is therefore fine.
        StartupRescueServices services;
        services.findBackups = [this]() -> QCoro::Task<StartupRescueServices::Found> {
            calls << u"find"_s;
            // A copy: the task takes what it is handed.
            StartupRescueServices::Found listed = found;
            co_return listed;
        };
        services.keepAside = [this]() -> QCoro::Task<QString> {
            calls << u"keep aside"_s;
            co_return u"/home/local/db-damaged-20261219-101500"_s;
        };
        services.restore = [this](QString path) -> QCoro::Task<bool> {
            calls << u"restore "_s + path;
            co_return restores;
        };
        services.restorePicked = [this]() -> QCoro::Task<bool> {
            calls << u"restore picked"_s;
            co_return restores;
        };
        // Not recorded, so the expected call lists say nothing about how often the password is
        // asked after.
        services.hasPassword = [this] { return password; };
        services.changePassword = [this]() -> QCoro::Task<void> {
            calls << u"password"_s;
            // An existing password stays. Without one, the dialog decides: if it sets none,
            // hasPassword goes on answering false and no restore may follow.
            password = password || dialogSetsPassword;
            co_return;
        };
        services.startAgain = [this]() -> QCoro::Task<void> {
            calls << u"start again"_s;
            co_return;
        };
        return services;
    }
};

// The date comes from the day argument and not from the name, so a new entry has to keep the two
// in step by hand.
StartupBackupListModel::Entry Backup(const char* name, int day)
{
    // For "20261218_daily.vellora" this gives "/backups/20261218_daily.vellora", the path the
    // restore tests expect to be handed to the restore service.
    const QString path = u"/backups/"_s + QString::fromLatin1(name);
    return {QString::fromLatin1(name), path, DateTime(2026, 12, day, 7, 0, 0, 0, DateTimeKind::Local)};
}

// Reads through rowCount and data as a view would, so the order returned is the order shown.
QStringList FileNames(StartupBackupListModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        names << model.data(model.index(row), StartupBackupListModel::FileNameRole).toString();
    }
    return names;
}

class StartupRescue : public ::testing::Test
{
protected:
    // The expected texts are English literals, and the language is a setting shared by the whole
    // program.
    StartupRescue() { LocalizedStrings::SetLanguage(u"en"_s); }

    Recorder files;
};

TEST_F(StartupRescue, ListsTheNewestFirstBelowAFileHandedToTheProgram)
{
    // Days 1, 18 and 10 are neither in the expected order nor in its reverse, so the test fails
    // unless the model really sorts. The sync file in the middle shows that both kinds are sorted
    // together.
    files.found = {u"/backups"_s,
                   {Backup("20261201_daily.vellora", 1), Backup("20261218_daily.vellora", 18),
                    Backup("vellora-sync-20261210___ab.vlsync", 10)}};
    StartupRescueViewModel rescue(files.Services());
    // Attached before the first load, so the row changes of both loads are checked against the
    // rules of Qt models; a breach ends the test program.
    QAbstractItemModelTester tester(rescue.Backups(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&rescue, &StartupRescueViewModel::backupsChanged);
    test::WaitFor(rescue.Load());
    EXPECT_EQ(FileNames(*rescue.Backups()),
              (QStringList{u"20261218_daily.vellora"_s, u"vellora-sync-20261210___ab.vlsync"_s,
                           u"20261201_daily.vellora"_s}));
    EXPECT_TRUE(rescue.HasBackups());
    EXPECT_EQ(rescue.FolderText(), u"Backups in /backups, the newest first:"_s);
    EXPECT_TRUE(rescue.EmptyText().isEmpty());
    // One load announces itself once, however many rows it brings. This is checked before the
    // handed file is added, as that may announce a change too.
    EXPECT_EQ(changed.count(), 1);

    rescue.AddHandedFile(u"/home/teacher/Vellora_Backup19_12_2026.vlsync"_s);
    rescue.AddHandedFile(u"/home/teacher/Vellora_Backup19_12_2026.vlsync"_s);
    // Listed again (after a restore that did not help): the handed file stays on top, once.
    files.found.backups.push_back(Backup("20261219_restore.vellora", 19));
    test::WaitFor(rescue.Load());
    EXPECT_EQ(FileNames(*rescue.Backups()),
              (QStringList{u"Vellora_Backup19_12_2026.vlsync"_s, u"20261219_restore.vellora"_s,
                           u"20261218_daily.vellora"_s, u"vellora-sync-20261210___ab.vlsync"_s,
                           u"20261201_daily.vellora"_s}));
    EXPECT_EQ(
        rescue.Backups()->data(rescue.Backups()->index(0), StartupBackupListModel::TitleRole).toString(),
        u"Vellora_Backup19_12_2026.vlsync (handed to the program)"_s);
}

TEST_F(StartupRescue, SaysWhereNoBackupWasFound)
{
    struct Case
    {
        const char* name;
        QString folder;
        std::vector<StartupBackupListModel::Entry> backups;
        QString emptyText;
    };
    const Case cases[] = {
        {"an empty folder",
         u"/backups"_s,
         {},
         u"No backups were found in /backups. Choose a backup or sync file instead."_s},
        {"no folder", QString(), {}, Resources::NoAutomaticBackupsFoundMessage()},
        {"backups", u"/backups"_s, {Backup("20261218_daily.vellora", 18)}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.found = {c.folder, c.backups};
        // Built anew for each case, so that the first check below sees a view model which has not
        // read any folder.
        StartupRescueViewModel rescue(files.Services());
        EXPECT_TRUE(rescue.EmptyText().isEmpty()) << "nothing said before the folder was read";
        test::WaitFor(rescue.Load());
        EXPECT_EQ(rescue.EmptyText(), c.emptyText);
        EXPECT_EQ(rescue.HasBackups(), !c.backups.empty());
    }
}

// The damaged file is copied aside once, before the first restore; the start runs again only when
// a restore replaced the data; without a password the settings' dialog asks for it first.
TEST_F(StartupRescue, KeepsTheDamageAsideOnceAndStartsAgainOnlyOnARestore)
{
    struct Case
    {
        const char* name;
        bool password;
        bool dialogSetsPassword;
        bool restores;
        // What follows Load(), in order. Each list ends with "find", as the folder is read again
        // even when nothing was restored.
        QStringList calls;
    };
    const QString restore = u"restore /backups/20261218_daily.vellora"_s;
    const Case cases[] = {
        {"restored", true, true, true, {u"keep aside"_s, restore, u"start again"_s, u"find"_s}},
        {"declined", true, true, false, {u"keep aside"_s, restore, u"find"_s}},
        {"password asked",
         false,
         true,
         true,
         {u"password"_s, u"keep aside"_s, restore, u"start again"_s, u"find"_s}},
        {"password not given", false, false, true, {u"password"_s, u"find"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the calls and answers of the case before. That case's view model is already gone
        // at this point.
        files = Recorder{};
        files.found = {u"/backups"_s, {Backup("20261218_daily.vellora", 18)}};
        files.password = c.password;
        files.dialogSetsPassword = c.dialogSetsPassword;
        files.restores = c.restores;
        StartupRescueViewModel rescue(files.Services());
        test::WaitFor(rescue.Load());
        // Load() has recorded a "find" of its own; without clearing, each comparison would be off
        // by that entry.
        files.calls.clear();
        test::WaitFor(rescue.RestoreRow(0));
        EXPECT_EQ(files.calls, c.calls);
        EXPECT_FALSE(rescue.IsBusy());
        // The text about the kept copy appears only if a copy was made: in the "password not
        // given" case it has to stay empty.
        EXPECT_EQ(rescue.KeptAsideText().isEmpty(), !c.calls.contains(u"keep aside"_s));
    }
    // A second restore does not copy the damaged file again: the first copy is the damaged one.
    files = Recorder{};
    // A declined restore leaves the rescue open for another try, which is the situation in which a
    // second copy could be made.
    files.restores = false;
    files.found = {u"/backups"_s, {Backup("20261218_daily.vellora", 18)}};
    StartupRescueViewModel rescue(files.Services());
    test::WaitFor(rescue.Load());
    test::WaitFor(rescue.RestoreRow(0));
    test::WaitFor(rescue.RestorePicked());
    // Counted over both ways to restore, a listed row and a picked file, so the two have to share
    // the knowledge that a copy exists.
    EXPECT_EQ(files.calls.count(u"keep aside"_s), 1) << files.calls.join(u", "_s).toStdString();
    EXPECT_TRUE(files.calls.contains(u"restore picked"_s));
    EXPECT_EQ(rescue.KeptAsideText(),
              u"The damaged database has been kept as /home/local/db-damaged-20261219-101500."_s);
}

} // namespace
} // namespace vellora
