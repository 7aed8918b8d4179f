/*
 * Runs the sync service against fake drives, dialogs, settings and network, and checks what the
 * user is told and which state is left behind. A test sets the settings and the fakes, awaits one
 * call, then reads the recorded boxes, uploads, restores and the last sync date. The clock is
 * fixed, so times can be compared exactly. The fixture is new for each test but not for each row
 * of a case table, so the loops set back whatever an earlier row may have changed before they act.
 */
#include "core/syncservice.h"

#include "core/cloud/httptransport.h"
#include "core/syncstate.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "platform/await.h"

#include "syncfakes.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::Await;

// Uploads in these tests carry this day in their name, and the fixture puts the last sync one hour
// earlier, at 10:00.
const DateTime Now = DateTime(2024, 3, 15, 11, 0, 0).SpecifyKind(DateTimeKind::Utc);

// The fakes and settings used by name in the tests are inherited from SyncWorld. This class adds
// the fixed clock, a signed-in starting state and a counter in place of the real deletion of the
// database.
class SyncServiceTest : public ::testing::Test, protected test::SyncWorld
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LocalizedStrings::SetLanguage(u"en"_s);
        // The clock is shared by the whole process, so TearDown has to clear it or later tests
        // would run at this frozen time.
        DateTime::SetClock([] { return Now; });
        settings.m_SyncPassword = u"secret"_s;
        settings.m_RefreshToken = u"refresh"_s;
        settings.m_LastSyncDate = Now.AddHours(-1);
        // At 10:55 the last local change is later than the last sync at 10:00, so by default there
        // are changes that have not been uploaded.
        settings.m_LastLocalDataChange = Now.AddMinutes(-5);
        // The callback stands where the local database would be deleted; counting its calls shows
        // whether a run went that far.
        sync = std::make_unique<SyncService>(Services([this]() -> QCoro::Task<void> {
            ++databaseDeletions;
            co_return;
        }));
    }
    void TearDown() override { DateTime::SetClock({}); }

    // A sync file on the drive, changed the given seconds after the last sync.
    void PutOnline(test::FakeCloudDrive& drive, int secondsAfterLastSync)
    {
        drive.folderExists = true;
        // The time counts from the last sync date as it is now, so a test that changes that date
        // must do so before calling this. The name is fixed, so a second call replaces the file of
        // the first.
        drive.files[u"vellora-sync-20240315.vlsync"_s] =
            test::StoredCloudFile{"online", settings.m_LastSyncDate.AddSeconds(secondsAfterLastSync)};
    }

    int databaseDeletions = 0;
    std::unique_ptr<SyncService> sync;
};

// The folder, everything from the three underscores on and the anonymized mark are dropped, while
// the extension stays. Two sync files made on the same day therefore get the same name online.
TEST(SyncServiceNames, CloudNameKeepsTheDayOnly)
{
    EXPECT_EQ(SyncService::CloudFileName(u"vellora-sync-20240315___x4kq2mzo1ab.vlsync"_s),
              u"vellora-sync-20240315.vlsync"_s);
    EXPECT_EQ(SyncService::CloudFileName(u"/tmp/x/vellora-sync-20240316___abc_anonymized.vlsync"_s),
              u"vellora-sync-20240316.vlsync"_s);
}

TEST_F(SyncServiceTest, OffersTheProvidersInTheirOrderAndSelectsByKind)
{
    const std::vector<ICloudDriveService*>& providers = sync->GetCloudProviders();
    ASSERT_EQ(providers.size(), 4u);
    EXPECT_EQ(providers[1]->CloudProvider(), CloudProviderKind::GoogleDriveLegacy);
    EXPECT_EQ(providers[2]->CloudProvider(), CloudProviderKind::GoogleDrive);
    // The same vector is handed out on repeated calls, so references into it stay usable.
    EXPECT_EQ(&sync->GetCloudProviders(), &providers);
    for (int kind : {0, 1, 2, 3}) {
        // The stored number is the kind of the provider and not its place in the list: the WebDAV
        // tests below store 2, while place 2 of the list holds Google Drive.
        settings.m_CloudProvider = kind;
        EXPECT_EQ(static_cast<int>(sync->GetSelectedCloudProvider().CloudProvider()), kind);
    }
}

TEST_F(SyncServiceTest, ChecksTheQuotaAgainstTwiceTheFileSize)
{
    struct Case
    {
        const char* name;
        std::uint64_t quota;
        bool interactive;
        bool uploaded;
    };
    // The limit of 2000 belongs to a sync file of 1000 bytes and is itself still enough. Lack of
    // space is reported even by a silent run, unlike newer data online, which a silent run passes
    // over without a word.
    const Case cases[] = {
        {"exactly twice the size", 2000, true, true},
        {"one byte less", 1999, true, false},
        {"one byte less, silent: told all the same", 1999, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        oneDrive.uploads.clear();
        oneDrive.quota = c.quota;
        // A successful upload moves the last sync to Now, so without this the failing rows could
        // not show that the date stays put.
        settings.m_LastSyncDate = Now.AddHours(-1);
        EXPECT_EQ(Await(sync->Upload(oneDrive, c.interactive)), c.uploaded);
        EXPECT_EQ(oneDrive.uploads.size(), c.uploaded ? 1 : 0);
        if (c.uploaded) {
            EXPECT_EQ(oneDrive.uploads.first(), u"vellora-sync-20240315.vlsync"_s);
            EXPECT_EQ(settings.m_LastSyncDate, Now);
            EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_TRUE(messages.shown.first().startsWith(u"Cloud storage quota reached: "_s));
            EXPECT_EQ(settings.m_LastSyncDate, Now.AddHours(-1));
        }
        // Checked for refused uploads too: a run that ends early must also clear the running state
        // and close its progress dialog, or the program would seem to be syncing for ever.
        EXPECT_FALSE(state.IsSyncInProgress());
        EXPECT_TRUE(dialogs.open.empty());
    }
}

TEST_F(SyncServiceTest, AsksBeforeOverwritingNewerDataOnline)
{
    struct Case
    {
        const char* name;
        int secondsAfterSync;
        bool interactive;
        MessagingResult answer;
        bool uploaded;
        QStringList shown;
    };
    const QString question =
        u"Newer data online found: Do you want to overwrite your data from 15 March 10:00:11?"_s;
    // The last sync is at 10:00:00. A file online from 10:00:10 still counts as this device's own,
    // one from 10:00:11 as newer. A silent run then gives up without asking, and a box closed
    // without an answer is treated like No, so overwriting needs an explicit Yes.
    const Case cases[] = {
        {"10 s later is this device's own upload", 10, false, MessagingResult::Yes, true, {}},
        {"11 s later, silent: no upload, no message", 11, false, MessagingResult::Yes, false, {}},
        {"11 s later, Yes", 11, true, MessagingResult::Yes, true, {question}},
        {"11 s later, No",
         11,
         true,
         MessagingResult::No,
         false,
         {question, u"Upload canceled: Upload canceled"_s}},
        {"11 s later, closed without an answer",
         11,
         true,
         MessagingResult::None,
         false,
         {question, u"Upload canceled: Upload canceled"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before PutOnline, which counts from this date. After a row that uploaded, it
        // would otherwise be 11:00 and the file online would land at 11:00:11.
        settings.m_LastSyncDate = Now.AddHours(-1);
        oneDrive.files.clear();
        oneDrive.uploads.clear();
        PutOnline(oneDrive, c.secondsAfterSync);
        messages.shown.clear();
        messages.answer = c.answer;
        EXPECT_EQ(Await(sync->Upload(oneDrive, c.interactive)), c.uploaded);
        EXPECT_EQ(oneDrive.uploads.size(), c.uploaded ? 1 : 0);
        QStringList shown = messages.shown;
        // The question is compared by its beginning and the remaining boxes exactly. If a question
        // was expected but nothing was shown, the other branch compares the full lists and fails
        // there, so taking the first entry off an empty list is avoided.
        if (c.shown.size() > 0 && shown.size() > 0) {
            // The time is written in the program's own date form.
            EXPECT_TRUE(shown.first().startsWith(u"Newer data online found: Do you want to overwrite"_s));
            shown.removeFirst();
            QStringList rest = c.shown;
            rest.removeFirst();
            EXPECT_EQ(shown, rest);
        } else {
            EXPECT_EQ(shown, c.shown);
        }
    }
}

// The drive takes the file but does not confirm it. The last sync must then stay where it was,
// since moving it would make the program believe that its data are safely online.
TEST_F(SyncServiceTest, AnUnconfirmedUploadIsNoSuccess)
{
    oneDrive.confirmUploads = false;
    EXPECT_FALSE(Await(sync->Upload(oneDrive, true)));
    EXPECT_EQ(settings.m_LastSyncDate, Now.AddHours(-1));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().startsWith(u"Uploading error: Upload... "_s));
    EXPECT_TRUE(toasts.shown.isEmpty());
}

TEST_F(SyncServiceTest, CancelStopsTheRunningUploadOnlyAndTheNextOneWorks)
{
    oneDrive.uploadWaitsForCancel = true;
    // Set up before the upload, because Await returns only when the task has ended. The fake
    // upload holds on until it is cancelled, so the timer is sure to meet it while it is running.
    QTimer::singleShot(50, [this] { sync->CancelSync(); });
    EXPECT_FALSE(Await(sync->Upload(oneDrive, true)));
    EXPECT_EQ(messages.shown, QStringList{u"Upload canceled: "_s});
    EXPECT_TRUE(dialogs.open.empty());

    // The second upload shows that a cancel is used up by the run it stopped and does not carry
    // over to the next.
    oneDrive.uploadWaitsForCancel = false;
    messages.shown.clear();
    EXPECT_TRUE(Await(sync->Upload(oneDrive, true)));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The dialogs are told apart by the number they get when shown, and a run has to close its own by
// that number, not whichever is open.
TEST_F(SyncServiceTest, EachRunClosesOnlyItsOwnProgressDialog)
{
    // Another part's progress dialog, still open when this upload ends.
    const int other = dialogs.ShowSyncInProgress();
    EXPECT_TRUE(Await(sync->Upload(oneDrive, true)));
    EXPECT_EQ(dialogs.open, std::set<int>{other});
}

// Looking for a download must not leave a trace on the drive: a missing sync folder is reported as
// no files found and is not created on the way.
TEST_F(SyncServiceTest, DownloadFindsNothingWithoutTheSyncFolderAndCreatesNone)
{
    EXPECT_FALSE(Await(sync->Download(oneDrive, true, true)));
    EXPECT_EQ(messages.shown, QStringList{u"Download failed: No files to download found"_s});
    EXPECT_FALSE(oneDrive.folderExists);
    EXPECT_TRUE(files.extracted.isEmpty());
}

TEST_F(SyncServiceTest, DownloadCountsAsSyncOnlyWhenTheDataWereReplaced)
{
    for (const bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "restored" : "declined");
        settings.m_LastSyncDate = Now.AddHours(-1);
        PutOnline(oneDrive, 60);
        files.restores = restored;
        // True here means that the transfer worked, even when the user declined the restore.
        // Whether the data were replaced shows in the last sync date.
        EXPECT_TRUE(Await(sync->Download(oneDrive, true, true)));
        // If a declined restore moved the date to 11:00, the file online from 10:01 would no
        // longer count as newer, and the next upload would overwrite it without asking.
        EXPECT_EQ(settings.m_LastSyncDate, restored ? Now : Now.AddHours(-1));
        EXPECT_TRUE(files.extracted.last().endsWith(u"syncdownload|confirm"_s));
    }
}

// No connection during a download is the no-network box, whether the newest file or a chosen
// online backup is fetched; a download that broke off is named as incomplete.
TEST_F(SyncServiceTest, DownloadFailuresNameTheirCause)
{
    struct Case
    {
        const char* name;
        std::exception_ptr error;
        QString title;
        QString text;
    };
    const Case cases[] = {
        {"connection refused",
         std::make_exception_ptr(
             HttpRequestError(u"Connection refused"_s, 0, QNetworkReply::ConnectionRefusedError)),
         Resources::NoInternetConnection(), Resources::NoInternetConnectionDescription()},
        {"host not found",
         std::make_exception_ptr(HttpRequestError(u"Host not found"_s, 0, QNetworkReply::HostNotFoundError)),
         Resources::NoInternetConnection(), Resources::NoInternetConnectionDescription()},
        {"cut short",
         std::make_exception_ptr(HttpRequestError(Resources::TransferIncomplete(), 200,
                                                  QNetworkReply::RemoteHostClosedError, true)),
         Resources::SyncDownloadFailedCaption(), Resources::SyncDownloadIncomplete()},
    };
    PutOnline(oneDrive, 60);
    for (const Case& c : cases) {
        for (const bool chosen : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (chosen ? ", a chosen backup" : ", the newest file"));
            messages.shown.clear();
            files.extracted.clear();
            oneDrive.downloadError = c.error;
            if (chosen) {
                // The return value of this call is not looked at; the box and the absence of an
                // extraction show the outcome. The same stored exception serves for both ways of
                // downloading.
                Await(sync->DownloadCloudFile(u"id-vellora-sync-20240315.vlsync"_s, u"chosen"_s));
            } else {
                EXPECT_FALSE(Await(sync->Download(oneDrive, true, true)));
            }
            ASSERT_EQ(messages.shown.size(), 1);
            // Title, then the step reached (if any) and the text.
            EXPECT_TRUE(messages.shown.front().startsWith(c.title + u": "_s))
                << messages.shown.front().toStdString();
            EXPECT_TRUE(messages.shown.front().endsWith(c.text)) << messages.shown.front().toStdString();
            EXPECT_TRUE(files.extracted.isEmpty());
        }
    }
}

// A downloaded sync file is removed once it has served, restored or not, and what a failed
// download wrote is removed too: each would stay in the temporary folder for good.
TEST_F(SyncServiceTest, ADownloadLeavesNoFileInTheTemporaryFolder)
{
    // Ways a download can end, used to set the fakes below: whether the restore takes place,
    // whether it throws, and whether the transfer itself breaks.
    enum class Outcome
    {
        Restored,
        Declined,
        RestoreFails,
        DownloadBreaks,
    };
    struct Case
    {
        const char* name;
        bool webDav;
        Outcome outcome;
    };
    const Case cases[] = {
        {"WebDAV, restored", true, Outcome::Restored},
        {"WebDAV, declined", true, Outcome::Declined},
        {"WebDAV, the restore fails", true, Outcome::RestoreFails},
        {"WebDAV, the download breaks off", true, Outcome::DownloadBreaks},
        {"cloud drive, restored", false, Outcome::Restored},
        {"cloud drive, the restore fails", false, Outcome::RestoreFails},
    };
    settings.m_WebDavServerUrl = u"https://dav.example.org"_s;
    settings.m_WebDavUsername = u"teacher"_s;
    settings.m_WebDavPassword = u"pw"_s;
    const QDir temporary(dir.filePath(u"temp"_s));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.m_CloudProvider = c.webDav ? 2 : 0;
        files.extracted.clear();
        files.restores = c.outcome != Outcome::Declined;
        files.extractThrows = c.outcome == Outcome::RestoreFails;
        // Only the WebDAV fake is told to break off, so that outcome is used with WebDAV rows
        // alone.
        webDav.downloadBreaks = c.outcome == Outcome::DownloadBreaks;
        webDav.folderExists = true;
        webDav.files[u"vellora-sync-20240315.vlsync"_s] =
            test::StoredCloudFile{"online", Now.AddMinutes(-30)};
        PutOnline(oneDrive, 60);
        // The two providers have different types, and the conditional operator needs a common one,
        // hence the casts to the interface.
        Await(sync->Download(c.webDav ? static_cast<ICloudDriveService&>(webDavProvider)
                                      : static_cast<ICloudDriveService&>(oneDrive),
                             false, true));
        // A declined or failing restore still counts as one extraction, because the file had
        // arrived and was handed over. After a broken download there is nothing to hand over.
        EXPECT_EQ(files.extracted.size(), c.outcome == Outcome::DownloadBreaks ? 0 : 1);
        EXPECT_EQ(temporary.entryList(QDir::Files), QStringList());
        EXPECT_FALSE(state.IsSyncInProgress());
    }
}

TEST_F(SyncServiceTest, NewerDataOnlineWithAutomaticSync)
{
    struct Case
    {
        const char* name;
        int changeMinutesAfterSync;
        QString restore;
    };
    // A change at 9:59 was already part of the sync at 10:00, so replacing the local data loses
    // nothing. A change at 10:10 exists on this device alone, and the user has to confirm before
    // it is replaced.
    const Case cases[] = {
        {"no local change since the sync: restored at once", -1, u"at once"_s},
        {"local changes not uploaded yet: asked first", 10, u"confirm"_s},
    };
    settings.m_IsAutoSyncActive = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.extracted.clear();
        settings.m_LastSyncDate = Now.AddHours(-1);
        settings.m_LastLocalDataChange = settings.m_LastSyncDate.AddMinutes(c.changeMinutesAfterSync);
        // Eleven seconds is the smallest whole number that counts as newer, as the overwrite test
        // above shows.
        PutOnline(oneDrive, 11);
        Await(sync->CheckForNewerOnlineBackup());
        ASSERT_EQ(files.extracted.size(), 1);
        EXPECT_TRUE(files.extracted.first().endsWith(c.restore));
        EXPECT_FALSE(state.IsSyncInProgress());
    }
}

TEST_F(SyncServiceTest, NewerDataOnlineWithoutAutomaticSyncIsAToastThatDownloads)
{
    settings.m_CheckForNewerOnlineBackup = true;
    PutOnline(oneDrive, 11);
    int clicked = 0;
    QObject::connect(sync.get(), &SyncService::NewerBackupToastClicked, [&clicked] { ++clicked; });
    Await(sync->CheckForNewerOnlineBackup());
    ASSERT_EQ(toasts.shown.size(), 1);
    EXPECT_TRUE(toasts.shown.first().startsWith(u"Your database is not up to date|"_s));
    EXPECT_TRUE(files.extracted.isEmpty());
    // Runs the action kept with the toast. The click only sends the signal; nothing was extracted
    // before it, so showing the toast does not touch the data.
    toasts.clicks.front()();
    EXPECT_EQ(clicked, 1);
}

TEST_F(SyncServiceTest, WebDavLogInOutcomes)
{
    struct Case
    {
        const char* name;
        QString message;
        bool signedIn;
        QStringList shown;
    };
    // A 401 becomes the wrong password text, and an invalid address, recognised whatever its
    // capitals, becomes a text naming the address entered. Other messages are passed on as they
    // are.
    const Case cases[] = {
        // A 404 is an address where no WebDAV folder is: nothing would ever be stored there.
        {"404", u"404 Not Found"_s, false, {u"Login failed: 404 Not Found"_s}},
        {"401", u"401 Unauthorized"_s, false, {u"Login failed: You entered the wrong password."_s}},
        {"invalid uri in any case",
         u"Invalid URI: the hostname could not be parsed"_s,
         false,
         {u"Login failed: The entered Url \"htp:/dav\" is invalid."_s}},
        {"other", u"Host not found"_s, false, {u"Login failed: Host not found"_s}},
    };
    settings.m_CloudProvider = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        state.SetIsSignedIn(false);
        dialogs.webDavEntry =
            WebDavLoginEntry{u"htp:/dav"_s, u"teacher"_s, u"pw"_s, WebDavLoginResult(false, c.message)};
        Await(sync->Login(webDavProvider, LoginCause::Sync));
        EXPECT_EQ(state.IsSignedIn(), c.signedIn);
        EXPECT_EQ(messages.shown, c.shown);
        // What was typed is stored even though the login failed, so the address and password are
        // still there for another try.
        EXPECT_EQ(settings.m_WebDavServerUrl, u"htp:/dav"_s);
        EXPECT_EQ(settings.m_WebDavPassword, u"pw"_s);
    }
}

// A server on the local network can be reached without the Internet, so the check for a connection
// must not stop a WebDAV login. The same network state then refuses OneDrive, which shows that the
// check itself works.
TEST_F(SyncServiceTest, WebDavOnTheLocalNetworkIsNotRefusedAsOffline)
{
    settings.m_CloudProvider = 2;
    network.internet = false;
    dialogs.webDavEntry = WebDavLoginEntry{u"https://nas.local/dav"_s, u"teacher"_s, u"pw"_s,
                                           WebDavLoginResult(true, QString())};
    Await(sync->Login(webDavProvider, LoginCause::Sync));
    EXPECT_TRUE(state.IsSignedIn());
    EXPECT_TRUE(messages.shown.isEmpty());

    // WebDAV is still the stored provider here, so the login goes by the provider it is given.
    Await(sync->Login(oneDrive, LoginCause::Sync));
    EXPECT_EQ(messages.shown,
              QStringList{u"No Internet connection: We could not connect to the Internet. Please check "
                          u"your connection and firewall settings."_s});
}

// A WebDAV server that cannot be reached, or that goes away in the middle of an upload or a
// download, is named in the program's language as the sign-in names it, never in the network
// layer's English words.
TEST_F(SyncServiceTest, AWebDavServerOutOfReachIsNamedInTheTeachersLanguage)
{
    struct Case
    {
        const char* name;
        QNetworkReply::NetworkError error;
        QString qtText;
    };
    const Case cases[] = {
        {"refused", QNetworkReply::ConnectionRefusedError, u"Connection refused"_s},
        {"closed without an answer", QNetworkReply::RemoteHostClosedError, u"Connection closed"_s},
        {"no answer in time", QNetworkReply::TimeoutError, u"Operation canceled"_s},
    };
    // Set before the expected texts are fetched, so these come in German as well. SetUp switches
    // back to English for the next test.
    LocalizedStrings::SetLanguage(u"de"_s);
    settings.m_CloudProvider = 2;
    settings.m_WebDavServerUrl = u"https://dav.example.org"_s;
    settings.m_WebDavUsername = u"teacher"_s;
    settings.m_WebDavPassword = u"pw"_s;
    webDav.files[u"vellora-sync-20240315.vlsync"_s] = test::StoredCloudFile{"online", Now.AddMinutes(-5)};
    for (const Case& c : cases) {
        for (const bool upload : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (upload ? ", upload" : ", download"));
            messages.shown.clear();
            // The English text is put into the error on purpose, so that the check below can find
            // it if it leaks into the box.
            webDav.failure = std::make_exception_ptr(HttpRequestError(c.qtText, 0, c.error));
            const bool done = upload ? Await(sync->Upload(webDavProvider, true))
                                     : Await(sync->Download(webDavProvider, true, true));
            EXPECT_FALSE(done);
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_TRUE(messages.shown.front().contains(Resources::WebDavTimeoutError()))
                << messages.shown.front().toStdString();
            EXPECT_FALSE(messages.shown.front().contains(c.qtText)) << messages.shown.front().toStdString();
        }
    }
    EXPECT_TRUE(files.extracted.isEmpty());
    EXPECT_EQ(settings.m_LastSyncDate, Now.AddHours(-1));
}

TEST_F(SyncServiceTest, WebDavComparesTheNewestSyncFileOfAnyDay)
{
    settings.m_CloudProvider = 2;
    settings.m_WebDavServerUrl = u"https://dav.example.org"_s;
    settings.m_WebDavUsername = u"teacher"_s;
    settings.m_WebDavPassword = u"pw"_s;
    // Another device's upload of yesterday evening, after this device's last sync.
    webDav.files[u"vellora-sync-20240314.vlsync"_s] = test::StoredCloudFile{"online", Now.AddMinutes(-30)};
    // Today's name does not exist on the server, yet the upload is held back: the file with
    // yesterday's name was stored at 10:30, after the last sync at 10:00. A check of today's name
    // alone would miss it.
    EXPECT_FALSE(Await(sync->Upload(webDavProvider, false)));
    EXPECT_TRUE(webDav.uploads.isEmpty());

    // With the last sync at 10:40 the file from 10:30 is no longer newer, and the upload goes
    // ahead under today's name.
    settings.m_LastSyncDate = Now.AddMinutes(-20);
    EXPECT_TRUE(Await(sync->Upload(webDavProvider, false)));
    EXPECT_EQ(webDav.uploads, QStringList{u"vellora-sync-20240315.vlsync"_s});
}

TEST_F(SyncServiceTest, LocalDataAreDeletedOnlyAfterTheServerHoldsTheWholeFile)
{
    struct Case
    {
        const char* name;
        bool accept;
        std::int64_t reportedSize;
        int deletions;
    };
    // Success and deletion are judged separately. When the server takes the file but reports a
    // size of 10, the upload still counts as done, but the local data stay because nothing proves
    // that the whole file arrived.
    const Case cases[] = {
        {"stored with its size", true, -1, 1},
        {"stored, size not confirmed", true, 10, 0},
        {"refused", false, -1, 0},
    };
    settings.m_CloudProvider = 2;
    settings.m_WebDavServerUrl = u"https://dav.example.org"_s;
    settings.m_WebDavUsername = u"teacher"_s;
    settings.m_WebDavPassword = u"pw"_s;
    settings.m_DeleteLocalDataAfterUpload = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        databaseDeletions = 0;
        // The file stored by the previous row would otherwise be online already and could
        // influence the next upload.
        webDav.files.clear();
        webDav.acceptUploads = c.accept;
        webDav.reportedSize = c.reportedSize;
        settings.m_LastSyncDate = Now.AddHours(-1);
        EXPECT_EQ(Await(sync->Upload(webDavProvider, false)), c.accept);
        EXPECT_EQ(databaseDeletions, c.deletions);
    }
}

// Without a refresh token a silent upload opens a sign-in. The fake sign-in leaves the service
// without access, so the second upload would ask again if the first offer were not remembered.
TEST_F(SyncServiceTest, ASignInIsOfferedOncePerStart)
{
    settings.m_RefreshToken.clear();
    EXPECT_FALSE(Await(sync->Upload(oneDrive, false)));
    EXPECT_FALSE(Await(sync->Upload(oneDrive, false)));
    EXPECT_EQ(oauth.logins, 1);
    EXPECT_TRUE(oneDrive.uploads.isEmpty());
}

// The once-per-start rule keeps the automatic ticks from opening a sign-in again and again; a
// teacher who presses Upload or Download after closing a sign-in is offered it again, each time.
TEST_F(SyncServiceTest, AnInteractiveTransferOffersTheSignInEachTime)
{
    settings.m_RefreshToken.clear();
    EXPECT_FALSE(Await(sync->Upload(oneDrive, false)));
    EXPECT_EQ(oauth.logins, 1);
    EXPECT_FALSE(Await(sync->Upload(oneDrive, true)));
    EXPECT_FALSE(Await(sync->Download(oneDrive, true, true)));
    EXPECT_FALSE(Await(sync->Upload(oneDrive, true)));
    // One offer came from the silent upload and three from the interactive calls, so the earlier
    // offer does not hold back a person who presses a button.
    EXPECT_EQ(oauth.logins, 4);
    // The WebDAV log-in dialog as well.
    settings.m_CloudProvider = 2;
    EXPECT_FALSE(Await(sync->Upload(webDavProvider, true)));
    EXPECT_FALSE(Await(sync->Download(webDavProvider, true, true)));
    EXPECT_EQ(dialogs.webDavDialogs.size(), 2);
    // A silent run after two dialogs opens no third one, so the count stays at 2.
    EXPECT_FALSE(Await(sync->Upload(webDavProvider, false)));
    EXPECT_EQ(dialogs.webDavDialogs.size(), 2);
    EXPECT_TRUE(oneDrive.uploads.isEmpty());
}

// A WebDAV server out of reach at the start of a sync is said to be so: the stored sign-in was not
// refused, and the sign-in dialog, asking for the password again, would fail the same way.
TEST_F(SyncServiceTest, AWebDavServerOutOfReachIsNamedAndNoSignInIsOffered)
{
    settings.m_CloudProvider = 2;
    settings.m_WebDavServerUrl = u"https://dav.example.org"_s;
    settings.m_WebDavUsername = u"teacher"_s;
    settings.m_WebDavPassword = u"pw"_s;
    webDav.loginResult = WebDavLoginResult(false, Resources::WebDavTimeoutError(), true);
    // The silent upload fails without a box, so an unreachable server does not disturb the user
    // during automatic syncs. The two interactive calls after it explain themselves once each,
    // which is why the expected list holds the same text twice.
    EXPECT_FALSE(Await(sync->Upload(webDavProvider, false)));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(Await(sync->Upload(webDavProvider, true)));
    EXPECT_FALSE(Await(sync->Download(webDavProvider, true, true)));
    const QString told = Resources::SyncLoginFailed() + u": "_s + Resources::WebDavTimeoutError();
    EXPECT_EQ(messages.shown, (QStringList{told, told}));
    EXPECT_TRUE(dialogs.webDavDialogs.empty());
    EXPECT_TRUE(webDav.uploads.isEmpty());
    // Being unreachable says nothing about the password, so the stored one must survive.
    EXPECT_EQ(settings.m_WebDavPassword, u"pw"_s);

    // A refused password still opens the sign-in.
    webDav.loginResult = WebDavLoginResult(false, Resources::WebDavWrongLogin());
    messages.shown.clear();
    EXPECT_FALSE(Await(sync->Upload(webDavProvider, true)));
    EXPECT_EQ(dialogs.webDavDialogs.size(), 1);
}

TEST_F(SyncServiceTest, LegacyGoogleWarningCancelledStartsNothing)
{
    // With no Internet as well, a login that went on after the cancelled warning would show the
    // box about the connection. No box means that the warning comes first and that cancelling it
    // ends the login.
    network.internet = false;
    Await(sync->Login(googleLegacy, LoginCause::Sync));
    EXPECT_EQ(dialogs.legacyWarnings, 1);
    EXPECT_EQ(oauth.logins, 0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Signing out removes what gives access, the refresh token and the WebDAV password, along with the
// cloud user name. The server address and WebDAV user name are kept for the next login.
TEST_F(SyncServiceTest, SignOutKeepsTheServerAndUserName)
{
    settings.m_WebDavServerUrl = u"https://dav.example.org"_s;
    settings.m_WebDavUsername = u"teacher"_s;
    settings.m_WebDavPassword = u"pw"_s;
    settings.m_CloudUserName = u"t@example.org"_s;
    state.SetIsSignedIn(true);
    sync->SignOut();
    EXPECT_FALSE(state.IsSignedIn());
    EXPECT_TRUE(settings.m_RefreshToken.isEmpty());
    EXPECT_TRUE(settings.m_CloudUserName.isEmpty());
    EXPECT_TRUE(settings.m_WebDavPassword.isEmpty());
    EXPECT_EQ(settings.m_WebDavUsername, u"teacher"_s);
    EXPECT_EQ(settings.m_WebDavServerUrl, u"https://dav.example.org"_s);
}

TEST_F(SyncServiceTest, OnlineBackupsAreDeletedAndRestoredWithAutomaticSyncOff)
{
    int deactivations = 0;
    QObject::connect(sync.get(), &SyncService::DeactivateAutoSync, [&deactivations] { ++deactivations; });
    PutOnline(oneDrive, 0);
    const std::vector<CloudFile> online = Await(sync->GetCloudFiles());
    ASSERT_EQ(online.size(), 1u);
    Await(sync->DownloadCloudFile(online.front().Id, online.front().Name));
    // A chosen backup takes another path than the newest file: it is recorded as loaded and not as
    // extracted, and the last sync date stays unchanged, so restoring an old state does not pass
    // for a sync.
    EXPECT_EQ(files.loaded, QStringList{u"vellora-sync-20240315.vlsync"_s});
    EXPECT_EQ(settings.m_LastSyncDate, Now.AddHours(-1));
    EXPECT_TRUE(Await(sync->DeleteCloudFile(online.front())));
    EXPECT_TRUE(oneDrive.files.empty());
    EXPECT_EQ(deactivations, 2);

    // The file is gone from the drive by now, but the entry fetched earlier can still be used for
    // the call. The signal to turn automatic sync off is counted a third time, so it is sent even
    // when the deletion fails.
    oneDrive.failWith = u"gone"_s;
    EXPECT_FALSE(Await(sync->DeleteCloudFile(online.front())));
    EXPECT_EQ(messages.shown, QStringList{u"Deletion failed: Deleting file... gone"_s});
    EXPECT_EQ(deactivations, 3);
    EXPECT_TRUE(dialogs.open.empty());
    EXPECT_FALSE(state.IsSyncInProgress());
}

TEST_F(SyncServiceTest, ErrorTextsNameTheInnerErrors)
{
    try {
        try {
            throw IoError(u"socket closed"_s);
        } catch (...) {
            // This has to run inside the handler, because it attaches the exception being handled
            // to the new one. The messages are then joined from the outer error to the inner one,
            // a line for each.
            std::throw_with_nested(Error(u"request failed"_s));
        }
    } catch (const std::exception& error) {
        EXPECT_EQ(SyncService::GetAllMessages(error), u"request failed\nsocket closed"_s);
    }
}

} // namespace
} // namespace vellora
