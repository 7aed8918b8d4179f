/*
 * Drives the WebDAV log-in dialog, the pane's Sync menu and the online backups page through a real
 * SyncService, with the settings, drives and messages taken from SyncWorld. A test sets these up,
 * builds the service with MakeSync or MakeSettings, runs a command or a load, and then reads the
 * settings, the recorded calls and the page's properties. Dialogs are answered by PressingDialogs,
 * so filling in, pressing the button and closing happen within one awaited call. Clock, language
 * and locale are fixed before each test, and the clock is released after it.
 */
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/sync/changepasswordviewmodel.h"
#include "viewmodels/sync/manageonlinebackupsviewmodel.h"
#include "viewmodels/sync/shellsyncsettingsviewmodel.h"
#include "viewmodels/sync/syncdialogs.h"
#include "viewmodels/sync/syncsettingsviewmodel.h"
#include "viewmodels/sync/webdavloginviewmodel.h"

#include "common/datetimeextensions.h"
#include "common/stringextensions.h"
#include "core/autosyncservice.h"
#include "core/syncservice.h"
#include "core/syncstate.h"
#include "localization/localizedstrings.h"
#include "platform/await.h"
#include "platform/encryptionservice.h"
#include "platform/filestorageservice.h"

#include "dialogservicestub.h"
#include "nullshellservices.h"
#include "syncfakes.h"

#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::Await;

// The fixed answer of the clock. It is in UTC, so results do not shift with the time zone of the
// machine.
const DateTime Now = DateTime(2024, 3, 15, 17, 0, 0).SpecifyKind(DateTimeKind::Utc);

// Dialogs that let the test fill the content, press the primary button when asked (running its
// command to the end) and answer with what the content finished its dialog with, else `result`.
class PressingDialogs final : public test::DialogServiceStub
{
public:
    // The answer when the content has not finished its dialog itself; CancellingTheWebDavLogin
    // relies on this default.
    int result = 2;
    bool pressPrimary = true;
    // With 1 the deletion of a backup goes ahead, with 2 the backup stays.
    int confirmation = 1;
    // Gets the view model behind the dialog before the button is pressed. It may be left empty
    // when a test has nothing to enter.
    std::function<void(QObject*)> fill;
    QStringList titles;
    QStringList confirmations;

    // The order matters: the old answer is dropped, the entries are filled in, and then the
    // command runs on them. While it runs, the content may call FinishDialogOf, and that value
    // wins over `result` at the end. The request is taken by value, so it stays alive in the
    // coroutine while the command is awaited.
    QCoro::Task<int> ShowRequest(DialogRequest request) override
    {
        titles << request.Title;
        // Without this, a dialog that finishes nothing would answer with the value of the one
        // before it.
        m_finished.reset();
        if (fill) {
            fill(request.DataContext.data());
        }
        if (pressPrimary && request.PrimaryCommand) {
            QCoro::Task<bool> pressing = request.PrimaryCommand->ExecuteAsync();
            co_await std::move(pressing);
        }
        co_return m_finished.value_or(result);
    }
    // Does not look at which content is finished, so it fits tests with one dialog open at a time.
    // The value is picked up when ShowRequest returns.
    void FinishDialogOf(QObject*, int finished) override { m_finished = finished; }
    QCoro::Task<int> ShowConfirmationDialog(QString title, QString message, QString, QString) override
    {
        confirmations << title + u": "_s + message;
        co_return confirmation;
    }

private:
    // Empty as long as the content has not finished its dialog, which keeps "not finished" apart
    // from any number.
    std::optional<int> m_finished;
};

// A WebDAV server whose log-in answers only once the test lets it.
class HeldWebDav final : public IWebDavService
{
public:
    // May be changed while a log-in is under way; the waiting coroutine looks at it again every 2
    // ms.
    bool held = false;
    QStringList urls;
    // Refuses by default. It is read after the wait, so a test can still change the answer while
    // the log-in is held.
    WebDavLoginResult answer{false, u"401 Unauthorized"_s};

    QCoro::Task<WebDavLoginResult> PerformWebDavLogin(QString url, QString, QString, bool) override
    {
        // Noted before the wait, so an attempt is on record even while its answer is held back.
        urls << url;
        while (held) {
            // Sleeps through the event loop instead of blocking, so the test goes on at once and
            // has to let the loop run before a release is noticed.
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        }
        co_return answer;
    }
    // The rest of the interface answers at once with an empty or negative result; these tests use
    // the log-in.
    QCoro::Task<QString> CreateFolder(QString) override { co_return QString(); }
    QCoro::Task<bool> ExistsAsync(QString) override { co_return false; }
    QCoro::Task<std::optional<CloudFile>> GetNewestFile(QString, QString, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<CloudFile>> HasNewerFile(QString, QString, DateTime) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<bool> UploadFile(QString, IStorageFileWrapper&, QString) override { co_return false; }
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    DownloadFile(StorageFolderKind, QString, QString, QString, std::int64_t, CancellationToken) override
    {
        co_return std::unique_ptr<IStorageFileWrapper>();
    }
};

class SyncPagesTest : public ::testing::Test, protected test::SyncWorld
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its directory.
        ASSERT_TRUE(dir.isValid());
        LocalizedStrings::SetLanguage(u"en"_s);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        DateTime::SetClock([] { return Now; });
        settings.m_SyncPassword = u"secret"_s;
        settings.m_RefreshToken = u"refresh"_s;
        // With the clock at 17:00 the last sync was at 16:00 and the last local change at 16:55,
        // so there is a change that the last sync has not seen.
        settings.m_LastSyncDate = Now.AddHours(-1);
        settings.m_LastLocalDataChange = Now.AddMinutes(-5);
    }
    // The clock is static and would otherwise keep answering with the fixed time in tests of other
    // fixtures.
    void TearDown() override { DateTime::SetClock({}); }

    // The dialogs are a parameter so that the log-in tests can put in a real SyncDialogs that
    // leads to contentDialogs, while the other tests pass the plain ones of SyncWorld.
    void MakeSync(ISyncDialogs& syncDialogs)
    {
        sync = std::make_unique<SyncService>(
            SyncServiceServices{state,
                                settings,
                                messages,
                                syncDialogs,
                                network,
                                files,
                                toasts,
                                oauth,
                                webDav,
                                {&oneDrive, &googleLegacy, &google, &webDavProvider},
                                {},
                                nullptr});
    }

    // Builds from the inside out, since the automatic sync takes the service and the page takes
    // both. Meant for one call per test: a second one would replace the service while the earlier
    // page still refers to it. The sync itself asks through `dialogs`, the page through
    // contentDialogs.
    SyncSettingsViewModel& MakeSettings()
    {
        MakeSync(dialogs);
        autoSync = std::make_unique<AutoSyncService>(
            AutoSyncServices{settings, *sync, toasts, state, files, dialogs,
                             [] { return std::make_unique<test::ManualTimer>(); }, nullptr});
        syncSettings = std::make_unique<SyncSettingsViewModel>(
            SyncSettingsServices{settings, state, *sync, files, *autoSync, encryption, contentDialogs,
                                 messages, dispatcher, navigation, folderPicker, launcher, storage,
                                 []() -> QCoro::Task<QString> { co_return QString(); },
                                 [] { return std::make_unique<ChangePasswordViewModel>(); },
                                 u"/home/teacher/Downloads/Vellora"_s, nullptr});
        return *syncSettings;
    }

    // Needs MakeSync first, because the service is dereferenced here. Each call gives a separate
    // page with rows of its own, but all of them share one messenger.
    std::unique_ptr<ManageOnlineBackupsViewModel> MakeOnlineBackups()
    {
        return std::make_unique<ManageOnlineBackupsViewModel>(
            ManageOnlineBackupsServices{*sync, messenger,
                                        [this](const CloudFile& file) {
                                            return std::make_unique<CloudFileViewModel>(
                                                CloudFileServices{*sync, contentDialogs, messenger}, file);
                                        },
                                        state});
    }

    // The names as the rows show them: "vellora-sync-20240315.vlsync" appears as "20240315".
    static QStringList Names(const ManageOnlineBackupsViewModel& page)
    {
        QStringList names;
        for (const CloudFileViewModel* file : page.Files()) {
            names << file->FileName();
        }
        return names;
    }

    EncryptionService encryption;
    PressingDialogs contentDialogs;
    test::InlineDispatcher dispatcher;
    test::NoFolderPicker folderPicker;
    test::NoLauncher launcher;
    FileStorageService storage;
    // Shared by the pages and their rows, so news of a deletion can also reach a page that does
    // not hold that row.
    Messenger messenger;
    // The order of these three is the order in which they need each other. Members are destroyed
    // in reverse, so the page goes first and the service last, and the parts of SyncWorld outlive
    // them all as a base class.
    std::unique_ptr<SyncService> sync;
    std::unique_ptr<AutoSyncService> autoSync;
    std::unique_ptr<SyncSettingsViewModel> syncSettings;
};

// The WebDAV log-in dialog

TEST_F(SyncPagesTest, WebDavLoginNeedsAllThreeEntriesAndTriesTheAddressWithASlash)
{
    HeldWebDav server;
    WebDavLoginViewModel login(WebDavLoginServices{settings, server, contentDialogs});
    struct Case
    {
        const char* name;
        QString url;
        QString user;
        QString password;
        bool enabled;
    };
    // A row sets all three entries, so it does not depend on the one before. The password is not
    // trimmed: a single blank is enough, an empty one is not.
    const Case cases[] = {
        {"all three", u"https://nas/dav"_s, u"teacher"_s, u"pw"_s, true},
        {"empty password", u"https://nas/dav"_s, u"teacher"_s, QString(), false},
        {"a blank is a password", u"https://nas/dav"_s, u"teacher"_s, u" "_s, true},
        {"no user", u"https://nas/dav"_s, QString(), u"pw"_s, false},
        {"no address", QString(), u"teacher"_s, u"pw"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        login.SetServerUrl(c.url);
        login.SetUsername(c.user);
        login.SetPassword(c.password);
        EXPECT_EQ(login.ConfirmWebDavLoginCommand()->canExecute(), c.enabled);
    }

    // The last row left the address empty and the user name at "teacher", so the user name need
    // not be entered again.
    login.SetServerUrl(u"https://nas/dav"_s);
    login.SetPassword(u"pw"_s);
    // Has to be set before the command starts; otherwise the log-in could be over before the
    // running state is looked at.
    server.held = true;
    login.ConfirmWebDavLoginCommand()->execute();
    // While the log-in is tried the button waits; the entries stay as typed.
    EXPECT_TRUE(login.IsRunning());
    EXPECT_FALSE(login.ConfirmWebDavLoginCommand()->canExecute());
    server.held = false;
    // Lets the event loop run, which the held log-in needs to wake up and see that it may answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !login.IsRunning(); }));
    EXPECT_EQ(server.urls, QStringList{u"https://nas/dav/"_s});
    EXPECT_EQ(login.ServerUrl(), u"https://nas/dav"_s);
}

TEST_F(SyncPagesTest, AFailedWebDavLoginClosesItsDialogWithTheResultAndIsToldOnce)
{
    HeldWebDav server;
    SyncDialogs syncDialogs(contentDialogs, [] { return nullptr; });
    // A factory, so a second dialog starts with a fresh view model and can show no more than what
    // the settings have kept.
    syncDialogs.SetWebDavLogin([&] {
        return std::make_unique<WebDavLoginViewModel>(WebDavLoginServices{settings, server, contentDialogs});
    });
    MakeSync(syncDialogs);
    settings.m_CloudProvider = 2;
    QStringList shown;
    contentDialogs.fill = [&](QObject* context) {
        auto* login = qobject_cast<WebDavLoginViewModel*>(context);
        ASSERT_NE(login, nullptr);
        // Noted before the entries are overwritten, so this is what the dialog opened with. The
        // bars keep empty entries visible: "||" means that all three were empty.
        shown << login->ServerUrl() + u'|' + login->Username() + u'|' + login->Password();
        login->SetServerUrl(u"https://nas/dav"_s);
        login->SetUsername(u"teacher"_s);
        login->SetPassword(u"wrong"_s);
    };

    // The whole path in one call: the service opens the dialog, the entries are filled in, the
    // button tries the server, the 401 closes the dialog, and the service tells the failure.
    Await(sync->Login(webDavProvider, LoginCause::Sync));
    EXPECT_FALSE(state.IsSignedIn());
    // Comparing the whole list also proves that the failure is not told twice, once by the dialog
    // and once by the service.
    EXPECT_EQ(messages.shown, QStringList{u"Login failed: You entered the wrong password."_s});
    // The address is kept although the log-in failed, so it need not be typed again.
    EXPECT_EQ(settings.m_WebDavServerUrl, u"https://nas/dav"_s);

    // Opened again: the stored address and user name, never the password.
    server.answer = WebDavLoginResult(true, QString());
    Await(sync->Login(webDavProvider, LoginCause::Sync));
    EXPECT_TRUE(state.IsSignedIn());
    EXPECT_EQ(shown, (QStringList{u"||"_s, u"https://nas/dav|teacher|"_s}));
}

TEST_F(SyncPagesTest, CancellingTheWebDavLoginStoresAndTriesNothing)
{
    HeldWebDav server;
    SyncDialogs syncDialogs(contentDialogs, [] { return nullptr; });
    syncDialogs.SetWebDavLogin([&] {
        return std::make_unique<WebDavLoginViewModel>(WebDavLoginServices{settings, server, contentDialogs});
    });
    MakeSync(syncDialogs);
    // The entries are typed but the button is not pressed, so the dialog answers 2 with complete
    // data in it. That data must not reach the server or the settings, and cancelling is not
    // reported as a failure.
    contentDialogs.pressPrimary = false;
    contentDialogs.fill = [](QObject* context) {
        auto* login = qobject_cast<WebDavLoginViewModel*>(context);
        login->SetServerUrl(u"https://nas/dav"_s);
        login->SetUsername(u"teacher"_s);
        login->SetPassword(u"pw"_s);
    };
    Await(sync->Login(webDavProvider, LoginCause::Sync));
    EXPECT_TRUE(server.urls.isEmpty());
    EXPECT_TRUE(settings.m_WebDavServerUrl.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The pane's Sync menu

TEST_F(SyncPagesTest, SyncMenuFollowsThePasswordAndTheRunningSync)
{
    SyncSettingsViewModel& page = MakeSettings();
    ShellSyncSettingsViewModel menu(dispatcher, page);
    const QList<MenuItemViewModel*>& items = menu.MenuItems();
    ASSERT_EQ(items.size(), 7);
    QStringList headers;
    for (const MenuItemViewModel* item : items) {
        // Separators become "-", so the comparison checks their places too.
        headers << (item->IsSeparator() ? u"-"_s : item->Header());
    }
    EXPECT_EQ(headers, (QStringList{u"Upload"_s, u"Download"_s, u"-"_s, u"Save backup"_s, u"Restore backup"_s,
                                    u"-"_s, u"Settings..."_s}));
    auto enabled = [&] {
        QList<bool> states;
        // Skips the separators at 2 and 5; what remains is upload, download, the two backup items
        // and the settings.
        for (int i : {0, 1, 3, 4, 6}) {
            states << items[i]->IsEnabled();
        }
        return states;
    };
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true, true, true}));

    // A running sync blocks the four items that move data, while the settings stay within reach.
    Await(state.StartSync());
    EXPECT_EQ(enabled(), (QList<bool>{false, false, false, false, true}));
    state.FinishSync();
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true, true, true}));

    // The field is cleared behind the page's back. Running the password command makes the page
    // look at it again, and the menu has to follow the page.
    settings.m_SyncPassword.clear();
    page.ChangeSyncPasswordCommand()->execute();
    // execute() does not wait for the command to end, so the state is read once it has stopped
    // running.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page.ChangeSyncPasswordCommand()->running(); }));
    EXPECT_EQ(enabled(), (QList<bool>{false, false, false, false, true}));
}

TEST_F(SyncPagesTest, SyncMenuUploadRunsThePagesUpload)
{
    SyncSettingsViewModel& page = MakeSettings();
    ShellSyncSettingsViewModel menu(dispatcher, page);
    // One upload is expected on the drive, and its success is also what marks the automatic sync
    // as set up.
    oneDrive.folderExists = true;
    Await(menu.UploadCommand()->ExecuteAsync());
    EXPECT_EQ(oneDrive.uploads.size(), 1);
    EXPECT_TRUE(settings.m_IsAutoSyncSetup);
}

// The online backups page

TEST_F(SyncPagesTest, ManageOnlineBackupsIsPushedOverTheSettings)
{
    SyncSettingsViewModel& page = MakeSettings();
    // Starts with a single entry, so a size of 2 afterwards shows that the new page was put on top
    // and did not replace the settings.
    navigation.stack = {{u"Views.SettingsView"_s, u"Views.SyncView"_s}};
    Await(page.ManageOnlineBackupsCommand()->ExecuteAsync());
    ASSERT_EQ(navigation.stack.size(), 2u);
    EXPECT_EQ(navigation.stack.front().key, u"Views.SettingsView"_s);
    EXPECT_EQ(navigation.stack.back().key, u"Views.ManageOnlineBackupsView"_s);
    Await(navigation.GoBack());
    EXPECT_TRUE(navigation.IsCurrentPage(u"Views.SettingsView"_s));
}

TEST_F(SyncPagesTest, OnlineBackupsListTheSyncFilesByTheirDay)
{
    MakeSync(dialogs);
    // Set directly, so the listing does not have to go through a sign-in first.
    state.SetIsSignedIn(true);
    const DateTime written = DateTime(2024, 3, 15, 16, 30, 0).SpecifyKind(DateTimeKind::Utc);
    oneDrive.files[u"vellora-sync-20240315.vlsync"_s] = test::StoredCloudFile{QByteArray(2048, 'x'), written};
    oneDrive.files[u"vellora-sync-20240314.vlsync"_s] = test::StoredCloudFile{"y", written.AddDays(-1)};
    auto page = MakeOnlineBackups();
    Await(page->LoadBackups());
    EXPECT_FALSE(page->IsLoading());
    EXPECT_FALSE(page->NotSignedIn());
    // The newest day comes first, and the name is cut down to the day.
    ASSERT_EQ(Names(*page), (QStringList{u"20240315"_s, u"20240314"_s}));
    const CloudFileViewModel& first = *page->Files().front();
    // The drive's time is in UTC and the row shows local time. Converting the expected value the
    // same way keeps the test valid in any time zone.
    const QDateTime local = written.ToLocalTime().ToQDateTime();
    // The program's one form of a date with its time: the whole year, the 24-hour clock.
    EXPECT_EQ(first.ModifiedDate(), DateTimeExtensions::ToNumericDate(local.date()) + u' ' +
                                        DateTimeExtensions::ToTimeString(local.time()));
    EXPECT_EQ(first.FileSize(), StringExtensions::ToFileSize(2048));
}

TEST_F(SyncPagesTest, DeletingAnOnlineBackupRemovesExactlyItsRow)
{
    MakeSync(dialogs);
    state.SetIsSignedIn(true);
    for (const QString& day : {u"20240313"_s, u"20240314"_s, u"20240315"_s}) {
        oneDrive.files[u"vellora-sync-"_s + day + u".vlsync"_s] =
            test::StoredCloudFile{"x", DateTime::UtcNow()};
    }
    // Two pages on one messenger, each with its own three rows for the same files.
    auto page = MakeOnlineBackups();
    auto other = MakeOnlineBackups();
    Await(page->LoadBackups());
    Await(other->LoadBackups());
    ASSERT_EQ(page->Files().size(), 3);

    // Declining must leave both the row and the file on the drive.
    contentDialogs.confirmation = 2;
    Await(page->Files()[1]->DeleteCloudFileBackupCommand()->ExecuteAsync());
    EXPECT_EQ(page->Files().size(), 3);
    EXPECT_TRUE(oneDrive.deleted.isEmpty());

    contentDialogs.confirmation = 1;
    // Taken before the deletion, since afterwards index 1 belongs to another row.
    const QString second = page->Files()[1]->FileName();
    Await(page->Files()[1]->DeleteCloudFileBackupCommand()->ExecuteAsync());
    EXPECT_EQ(
        contentDialogs.confirmations.last(),
        u"Delete online backup: Do you want to delete the online backup \"%1\"? This can not be undone."_s
            .arg(second));
    EXPECT_FALSE(Names(*page).contains(second));
    EXPECT_EQ(page->Files().size(), 2);
    // Another visit of the page keeps its own rows: the message names a row it does not have.
    EXPECT_EQ(other->Files().size(), 3);

    // Each pass needs the delete to take the front row off; that is what ends the loop.
    while (!page->Files().isEmpty()) {
        Await(page->Files().front()->DeleteCloudFileBackupCommand()->ExecuteAsync());
    }
    EXPECT_FALSE(page->HasFiles());
    EXPECT_TRUE(page->LoadError().isEmpty());
}

TEST_F(SyncPagesTest, OnlineBackupsWithoutASignInAreEmptyAtOnce)
{
    MakeSync(dialogs);
    // With no token kept and the refresh failing, no silent sign-in is possible. The drive does
    // hold a file, so an empty list can come only from the missing sign-in.
    settings.m_RefreshToken.clear();
    oauth.refreshSucceeds = false;
    oneDrive.files[u"vellora-sync-20240315.vlsync"_s] = test::StoredCloudFile{"x", DateTime::UtcNow()};
    auto page = MakeOnlineBackups();
    Await(page->LoadBackups());
    EXPECT_FALSE(page->IsLoading());
    EXPECT_FALSE(page->HasFiles());
    EXPECT_TRUE(page->LoadError().isEmpty());
    // The page says that no sign-in took place, not that the drive holds no backups.
    EXPECT_TRUE(page->NotSignedIn());
}

TEST_F(SyncPagesTest, AFailedListingIsShownAsAFailure)
{
    MakeSync(dialogs);
    state.SetIsSignedIn(true);
    // The sign-in is in place and the drive itself fails, so the page has to show the error and
    // must not blame a missing sign-in.
    oneDrive.failWith = u"503 Service Unavailable"_s;
    auto page = MakeOnlineBackups();
    Await(page->LoadBackups());
    EXPECT_FALSE(page->IsLoading());
    EXPECT_FALSE(page->HasFiles());
    EXPECT_TRUE(page->LoadError().contains(u"503"_s)) << page->LoadError().toStdString();
    EXPECT_FALSE(page->NotSignedIn()) << "a failure is told as a failure";
}

TEST_F(SyncPagesTest, LeavingThePageWhileItLoadsEndsTheLoadHarmlessly)
{
    MakeSync(dialogs);
    state.SetIsSignedIn(true);
    oneDrive.files[u"vellora-sync-20240315.vlsync"_s] = test::StoredCloudFile{"x", DateTime::UtcNow()};
    // The sign-in check waits for a sign-in already running.
    Await(state.StartSignIn(LoginCause::Sync));
    auto page = MakeOnlineBackups();
    // Starts the load without waiting for it, unlike LoadBackups, so the test can go on while the
    // load hangs on the sign-in.
    page->loadBackups();
    EXPECT_TRUE(page->IsLoading());
    // The page is gone while its load is still suspended. Finishing the sign-in then wakes
    // whatever was waiting, and the 20 ms of event loop give a late step the chance to run and
    // show itself if it still used the page.
    page.reset();
    state.FinishSignIn(LoginCause::Sync);
    QTest::qWait(20);

    // The next visit starts empty and loads anew.
    auto again = MakeOnlineBackups();
    EXPECT_FALSE(again->HasFiles());
    Await(again->LoadBackups());
    EXPECT_EQ(Names(*again), QStringList{u"20240315"_s});
}

} // namespace
} // namespace vellora
