/*
 * Runs the WebDAV client, and the sync service on top of it, through logins, folder creation,
 * listings, uploads and downloads. Tests on the WebDavTest fixture talk to a real server and check
 * the result on its disk; the fault tests put a FakeHttpServer in its place, with answers built by
 * FakeDavFolder. A login sets the address below which the relative folder names of the later calls
 * are looked up, so it has to come before them. WaitFor turns each asynchronous call into a plain
 * one that gives back its result or throws its error.
 */
#include "core/backupservice.h"
#include "core/cloud/webdavservice.h"
#include "core/dataservice.h"
#include "core/schemascripts.h"
#include "core/syncservice.h"

#include "fakehttpserver.h"
#include "syncfakes.h"
#include "waitfor.h"

#include "common/stringextensions.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "platform/encryptionservice.h"
#include "platform/filestorageservice.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::WaitFor;

// The real WebDAV server that a test fixture started (Apache httpd with mod_dav, or lighttpd with
// mod_webdav: the suite runs against each); its folder is named by VELLORA_WEBDAV_DIR.
// The settings of a teacher signed in to the WebDAV server at url, with a sync password.
void SignInToWebDav(test::SyncWorld& world, const QString& url)
{
    world.settings.m_CloudProvider = 2;
    // The fault tests encrypt their good sync file with this same password, so a file encrypted
    // with another one fails only at the decryption.
    world.settings.m_SyncPassword = u"secret"_s;
    world.settings.m_WebDavServerUrl = url;
    // The same name and password that WebDavTest::Login uses, so a sign-in from these settings
    // reaches the server the fixture checked.
    world.settings.m_WebDavUsername = u"teacher"_s;
    world.settings.m_WebDavPassword = u"dav-test"_s;
}

// Gives each test a service that is already signed in to an empty folder named after the test, so
// that no test sees the files of another.
class WebDavTest : public ::testing::Test
{
protected:
    // Signs in twice: first to the served folder, because the test's own folder has to be created
    // below it, then to that new folder, which becomes the base address for the test. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override
    {
        // The expected messages are localized and LoginOutcomes ends with German set, so the
        // language is put back before each test.
        LocalizedStrings::SetLanguage(u"en"_s);
        folder = qEnvironmentVariable("VELLORA_WEBDAV_DIR");
        ASSERT_FALSE(folder.isEmpty()) << "run through ctest: the fixture starts the server";
        httpUrl = Read(u"http_url"_s);
        httpsUrl = Read(u"https_url"_s);
        // Read gives an empty string for a file it can't open, so a server that left no address is
        // noticed here and not as a puzzling login failure.
        ASSERT_FALSE(httpUrl.isEmpty());
        // Each test works in a folder of its own below the served one.
        const QString own =
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Done on disk, before any request: files left by an earlier run would break checks such
        // as the one that "Vellora/Sync" does not exist yet.
        QDir(folder + u"/root/dav/"_s + own).removeRecursively();
        ASSERT_TRUE(Login(httpUrl, u"dav-test"_s).IsSuccess);
        // The result is not looked at, because the second login below fails if the folder was not
        // made.
        WaitFor(service.CreateFolder(own));
        // The closing slash matters: the tests append names directly to this address and resolve
        // "../" against it.
        httpUrl += own + u'/';
        httpsUrl += own + u'/';
        served = folder + u"/root/dav/"_s + own;
        ASSERT_TRUE(Login(httpUrl, u"dav-test"_s).IsSuccess);
    }

    // Reads a small text file the server fixture left in its folder; trimmed, since a line end
    // would become part of the address.
    QString Read(const QString& name) const
    {
        QFile file(folder + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    // Refuses a self-signed certificate unless acceptAny is set.
    WebDavLoginResult Login(const QString& url, const QString& password, bool acceptAny = false)
    {
        return WaitFor(service.PerformWebDavLogin(url, u"teacher"_s, password, acceptAny));
    }

    // Takes the full address that CreateFolder returned, not the relative folder name that the
    // listing calls take. The local copy is held until the upload is over.
    void Upload(const QString& name, const QByteArray& bytes, const QString& address)
    {
        auto file = test::WriteLocalFile(scratch.path(), name, bytes);
        EXPECT_TRUE(WaitFor(service.UploadFile(name, *file, address)));
    }

    QString folder;
    QString httpUrl;
    QString httpsUrl;
    QString served;
    QTemporaryDir scratch;
    // Declared before the service, which is constructed with it: members are initialized in the
    // order of their declaration.
    FileStorageService storage;
    WebDavService service{storage};
};

// The login asks the folder it will use, with the credentials: what is wrong is named there, in
// the program's language, and not at the first upload.
TEST_F(WebDavTest, LoginOutcomes)
{
    struct Case
    {
        const char* name;
        QString url;
        QString password;
        bool acceptAny;
        bool success;
        QString message;
    };
    // The message names only the path of the address, without scheme, host and port.
    const QString missing = QUrl(httpUrl + u"missing/"_s).path();
    for (const char* language : {"en", "de"}) {
        LocalizedStrings::SetLanguage(QString::fromLatin1(language));
        // Built inside the loop because the Resources texts are fetched here, in the language just
        // set; built once outside, they would be in one language for both rounds. Where folder and
        // password are both wrong, the password is what gets reported.
        const Case cases[] = {
            {"basic auth over http", httpUrl, u"dav-test"_s, false, true, QString()},
            {"wrong password", httpUrl, u"wrong"_s, false, false, Resources::WebDavWrongLogin()},
            {"wrong folder", httpUrl + u"missing/"_s, u"dav-test"_s, false, false,
             Resources::Format(Resources::WebDavFolderNotFound(), missing)},
            {"wrong folder and password", httpUrl + u"missing/"_s, u"wrong"_s, false, false,
             Resources::WebDavWrongLogin()},
            {"self-signed certificate", httpsUrl, u"dav-test"_s, false, false,
             Resources::WebDavCertificateError()},
            {"self-signed certificate accepted", httpsUrl, u"dav-test"_s, true, true, QString()},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.name);
            const WebDavLoginResult result = Login(c.url, c.password, c.acceptAny);
            EXPECT_EQ(result.IsSuccess, c.success);
            EXPECT_EQ(result.Message, c.message);
        }
    }
}

// A folder name that needs percent-encoding works typed plainly or encoded, and the files land in
// the folder of that name.
TEST_F(WebDavTest, FolderWithABlankWorksTypedEitherWay)
{
    // Has both blanks and a letter outside ASCII: encoded, a blank becomes %20 and the ü its two
    // UTF-8 bytes, %C3%BC.
    const QString name = u"Mein Ordner ü"_s;
    WaitFor(service.CreateFolder(name));
    // Looks for the decoded name on disk, so a folder literally called "Mein%20Ordner..." would
    // not pass.
    ASSERT_TRUE(QFileInfo(served + u'/' + name).isDir());
    const QByteArray payload = "the whole sync file";
    // Both spellings lead to the same folder, so the second round meets the folders and the file
    // of the first and has to cope with them.
    for (const QString& typed : {httpUrl + name + u'/', httpUrl + u"Mein%20Ordner%20%C3%BC/"_s}) {
        SCOPED_TRACE(typed.toStdString());
        const WebDavLoginResult login = Login(typed, u"dav-test"_s);
        ASSERT_TRUE(login.IsSuccess) << login.Message.toStdString();
        const QString address = WaitFor(service.CreateFolder(u"Vellora/Sync"_s));
        Upload(u"vellora-sync-20240315.vlsync"_s, payload, address);
        // Checks the server's disk and not the client's listing, which could agree with an upload
        // that went to a wrongly encoded folder.
        EXPECT_TRUE(
            QFileInfo::exists(served + u'/' + name + u"/Vellora/Sync/vellora-sync-20240315.vlsync"_s));
        const std::optional<CloudFile> newest =
            WaitFor(service.GetNewestFile(u"Vellora/Sync"_s, u".vlsync"_s, u"vellora-sync-"_s));
        ASSERT_TRUE(newest);
        EXPECT_EQ(newest->Name, u"vellora-sync-20240315.vlsync"_s);
        // The Id from the listing is passed on unchanged, so this also shows that an address the
        // server encoded itself can be fetched again.
        auto local = WaitFor(service.DownloadFile(StorageFolderKind::Temporary, u"Vellora/Sync"_s, newest->Id,
                                                  u"restored"_s, newest->Size, {}));
        QFile file(local->Path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), payload);
    }
}

// A server's upload limit (its folder "small" takes no more than 4 KB) is named, not a bare 413.
TEST_F(WebDavTest, AnUploadTooLargeForTheServerSaysSo)
{
    // The folder "small" lies beside the test's own folder, so the login goes one level up: "../"
    // resolved against ".../dav/Name/" gives ".../dav/".
    ASSERT_TRUE(Login(QUrl(httpUrl).resolved(QUrl(u"../"_s)).toString(), u"dav-test"_s).IsSuccess);
    const QString address = WaitFor(service.CreateFolder(u"small"_s));
    // 300,000 bytes are more than seventy times the limit of 4 KB.
    auto file = test::WriteLocalFile(scratch.path(), u"large.vlsync"_s, QByteArray(300'000, 'x'));
    try {
        WaitFor(service.UploadFile(u"large.vlsync"_s, *file, address));
        FAIL() << "the upload was taken";
    } catch (const HttpRequestError& error) {
        // The status stays available to the caller although the text shown no longer mentions it.
        EXPECT_EQ(error.StatusCode(), 413);
        EXPECT_EQ(error.Message(), Resources::WebDavFileTooLarge());
    }
}

TEST(WebDavLogin, UnreachableServerAndBadAddressFail)
{
    LocalizedStrings::SetLanguage(u"en"_s);
    FileStorageService storage;
    WebDavService service(storage);
    // Taken from a server that is destroyed at the end of the block below, which leaves a port
    // where a connection is refused.
    quint16 closedPort = 0;
    {
        test::FakeHttpServer gone;
        closedPort = gone.Port();
    }
    test::FakeHttpServer server;
    server.handler = [](const test::FakeHttpRequest& request) {
        return test::FakeHttpResponse::WithStatus(request.Path().startsWith("/readonly") ? 405 : 404);
    };
    struct Case
    {
        QString url;
        QString message;
    };
    // A refused connection is reported with the same text as a timeout. "nas/dav/" has no scheme,
    // so it is rejected as an address, and the message repeats it as typed.
    const Case cases[] = {
        // Where PROPFIND is no method of the address (no WebDAV there).
        {server.BaseUrl() + u"/readonly/"_s, Resources::WebDavNoAccess()},
        {u"http://127.0.0.1:%1/dav/"_s.arg(closedPort), Resources::WebDavTimeoutError()},
        {u"nas/dav/"_s, Resources::Format(Resources::InvalidUrl(), u"nas/dav/"_s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const WebDavLoginResult result = WaitFor(service.PerformWebDavLogin(c.url, u"t"_s, u"p"_s, false));
        EXPECT_FALSE(result.IsSuccess);
        EXPECT_EQ(result.Message, c.message);
    }
}

// MKCOL makes a single level and is refused where the parent is missing, so "Vellora/Sync" in an
// empty folder can't be made with one request: "Vellora" has to come first.
TEST_F(WebDavTest, CreatesEachMissingLevelBelowTheServerAddress)
{
    EXPECT_FALSE(WaitFor(service.ExistsAsync(u"Vellora/Sync"_s)));
    const QString address = WaitFor(service.CreateFolder(u"Vellora/Sync"_s));
    // The address comes back without a closing slash, unlike the base address it was built from.
    EXPECT_EQ(address, httpUrl + u"Vellora/Sync"_s);
    EXPECT_TRUE(QFileInfo(served + u"/Vellora/Sync"_s).isDir());
    EXPECT_TRUE(WaitFor(service.ExistsAsync(u"Vellora/Sync"_s)));
    EXPECT_TRUE(WaitFor(service.ExistsAsync(u"Vellora"_s)));
    // The parent exists here, so a check that stopped at "Vellora" would wrongly say yes.
    EXPECT_FALSE(WaitFor(service.ExistsAsync(u"Vellora/Other"_s)));
    // A second time nothing changes.
    EXPECT_EQ(WaitFor(service.CreateFolder(u"Vellora/Sync"_s)), address);
}

TEST_F(WebDavTest, NewestIsTheGreatestNameAndDownloadsAreByteIdentical)
{
    const QString address = WaitFor(service.CreateFolder(u"Vellora/Sync"_s));
    QByteArray payload(70'000, '\0');
    for (int i = 0; i < payload.size(); ++i) {
        // Since 7 and 256 have no common factor, every byte value occurs in each run of 256 bytes:
        // index 37 gives 259 % 256 = 3, for example. Zero bytes and line ends are among them, so a
        // transfer that treats the data as text would change it.
        payload[i] = static_cast<char>((i * 7) % 256);
    }
    // The file of the later day is written first, so a choice by modification time could pick
    // 20240101; comparing the names gives 20240102. The text file has neither the beginning nor
    // the ending asked for and must be passed over.
    Upload(u"vellora-sync-20240102___b.vlsync"_s, payload, address);
    Upload(u"vellora-sync-20240101___a.vlsync"_s, "older day, written later", address);
    Upload(u"notes.txt"_s, "not a sync file", address);

    const std::optional<CloudFile> newest =
        WaitFor(service.GetNewestFile(u"Vellora/Sync"_s, u".vlsync"_s, u"vellora-sync-"_s));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->Name, u"vellora-sync-20240102___b.vlsync"_s);
    EXPECT_EQ(newest->Size, payload.size());
    // Without a name beginning the folder itself is still no file.
    EXPECT_EQ(WaitFor(service.GetNewestFile(u"Vellora/Sync"_s, u".vlsync"_s, QString()))->Name, newest->Name);

    auto local = WaitFor(service.DownloadFile(StorageFolderKind::Temporary, u"Vellora/Sync"_s, newest->Id,
                                              u"restored"_s, newest->Size, {}));
    ASSERT_TRUE(local);
    QFile file(local->Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), payload);
}

TEST_F(WebDavTest, DownloadOfAMissingFileFailsAndWritesNoErrorPage)
{
    WaitFor(service.CreateFolder(u"Vellora/Sync"_s));
    // Puts an older file where the download would go, under the same name.
    auto kept = test::WriteLocalFile(storage.GetTemporaryFolderPath(), u"restored"_s, "earlier");
    EXPECT_THROW(WaitFor(service.DownloadFile(StorageFolderKind::Temporary, u"Vellora/Sync"_s,
                                              httpUrl + u"Vellora/Sync/gone.vlsync"_s, u"restored"_s, 0, {})),
                 HttpRequestError);
    QFile file(kept->Path());
    // The test accepts that the older file is gone as well as that it is still there; what it
    // rules out is the body of the 404 answer saved as if it were the download.
    if (file.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(file.readAll().contains("Not Found"));
    }
}

// The comparison must use moments, not clock readings. Five hours behind UTC, a file written at
// 10:00 UTC has the local time 05:00; comparing the bare numbers would call the file newer than
// itself.
TEST_F(WebDavTest, NewerFileComparesUtcWithUtc)
{
    const QString address = WaitFor(service.CreateFolder(u"Vellora/Sync"_s));
    const QString name = u"vellora-sync-20240315.vlsync"_s;
    Upload(name, "x", address);
    // A default DateTime lies before any real file time, so the stored file counts as newer and
    // its modification time can be read from the result.
    const std::optional<CloudFile> stored =
        WaitFor(service.HasNewerFile(name, u"Vellora/Sync"_s, DateTime()));
    ASSERT_TRUE(stored);
    const DateTime written = stored->ModifiedDate;
    EXPECT_EQ(written.Kind(), DateTimeKind::Utc);
    // The file's own time is not newer: the comparison is strict. One second earlier is enough to
    // turn the answer.
    EXPECT_FALSE(WaitFor(service.HasNewerFile(name, u"Vellora/Sync"_s, written)));
    EXPECT_TRUE(WaitFor(service.HasNewerFile(name, u"Vellora/Sync"_s, written.AddSeconds(-1))));
    // The same moment as local time is the same moment.
    EXPECT_FALSE(WaitFor(service.HasNewerFile(name, u"Vellora/Sync"_s, written.ToLocalTime())));
    // A missing file and a missing folder both give an empty result, not an error.
    EXPECT_FALSE(WaitFor(service.HasNewerFile(u"other.vlsync"_s, u"Vellora/Sync"_s, DateTime())));
    EXPECT_FALSE(WaitFor(service.HasNewerFile(name, u"Missing"_s, DateTime())));
}

// The sync service over the real client: what the teacher's uploads leave on the server, and what a
// download brings back.
TEST_F(WebDavTest, SyncServiceKeepsOneFileADayAndDownloadsItBack)
{
    test::SyncWorld world;
    SignInToWebDav(world, httpUrl);
    WebDavDrive drive(service);
    // Only the WebDAV service and its drive are real here; world.files takes the place of the
    // backup service and records what it is asked to extract.
    SyncService sync(SyncServiceServices{world.state,
                                         world.settings,
                                         world.messages,
                                         world.dialogs,
                                         world.network,
                                         world.files,
                                         world.toasts,
                                         world.oauth,
                                         service,
                                         {&world.oneDrive, &world.googleLegacy, &world.google, &drive},
                                         {},
                                         nullptr});
    for (int upload = 0; upload < 2; ++upload) {
        // Marks the local data as changed before each upload, so the second one also has something
        // new to send. It has to replace the first file of the day and not add another.
        world.settings.m_LastLocalDataChange = DateTime::UtcNow();
        EXPECT_TRUE(WaitFor(sync.Upload(drive, false))) << upload;
    }
    const QStringList stored = QDir(served + u"/Vellora/Sync"_s).entryList(QDir::Files);
    EXPECT_EQ(stored, QStringList{u"vellora-sync-20240315.vlsync"_s});
    EXPECT_TRUE(world.messages.shown.isEmpty()) << world.messages.shown.join(u'\n').toStdString();

    EXPECT_TRUE(WaitFor(sync.Download(drive, false, false)));
    // Must stop the test when nothing was extracted, since front() below needs an entry.
    ASSERT_EQ(world.files.extracted.size(), 1);
    // The recorded entry has fields separated by '|', the first of which is the name of the file
    // in the temporary folder.
    QFile downloaded(
        QDir(storage.GetTemporaryFolderPath()).filePath(world.files.extracted.front().section(u'|', 0, 0)));
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), QByteArray(world.files.size, 'x'));
}

// A WebDAV folder "/dav/Vellora/Sync/" holding one sync file, served by the fake server: the faults
// a real server shows only under a bad network.
struct FakeDavFolder
{
    // Builds one response element of a multistatus answer. The href goes in as it is, so it must
    // already be percent-encoded and fit for XML.
    static QByteArray Entry(const QByteArray& href, bool collection, qint64 length)
    {
        return "<D:response><D:href>" + href + "</D:href><D:propstat><D:prop><D:resourcetype>" +
               (collection ? "<D:collection/>" : "") + "</D:resourcetype><D:getcontentlength>" +
               QByteArray::number(length) +
               "</D:getcontentlength><D:getlastmodified>Fri, 15 Mar 2024 10:00:00 GMT</D:getlastmodified>"
               "</D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
    }

    // Answers the listings; a GET of the file gets `file`.
    test::FakeHttpResponse Answer(const test::FakeHttpRequest& request) const
    {
        if (request.Method == "PROPFIND") {
            QByteArray path = request.Path();
            // The address may be asked for with or without its closing slash; adding it lets one
            // comparison below cover both.
            if (!path.endsWith('/')) {
                path += '/';
            }
            // Only the listing of the folder's content is replaced. A request with depth 0, which
            // asks about the folder itself, still gets a normal answer, so the fault appears at
            // the listing and not before.
            if (syncListing && path == "/dav/Vellora/Sync/" && request.Header("depth") != "0") {
                return *syncListing;
            }
            // The folder itself is the first entry, as in a real listing, and the client has to
            // leave it out. Any path is answered this way, so every folder asked for seems to
            // exist.
            QByteArray entries = Entry(path, true, 0);
            if (request.Header("depth") != "0") {
                if (path == "/dav/") {
                    entries += Entry("/dav/Vellora/", true, 0);
                } else if (path == "/dav/Vellora/") {
                    entries += Entry("/dav/Vellora/Sync/", true, 0);
                } else if (path == "/dav/Vellora/Sync/") {
                    // The size comes from listedSize and not from the answer to GET, so a test can
                    // make the two disagree.
                    entries += Entry("/dav/Vellora/Sync/vellora-sync-20240315.vlsync", false, listedSize);
                }
            }
            return {207,
                    "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">" + entries + "</D:multistatus>",
                    "application/xml"};
        }
        if (request.Method == "GET") {
            return file;
        }
        // Other methods simply succeed and change nothing.
        return test::FakeHttpResponse::WithStatus(200);
    }

    // Twice the 50 bytes that the cut-short test delivers.
    qint64 listedSize = 100;
    test::FakeHttpResponse file;
    // In place of the sync folder's listing.
    std::optional<test::FakeHttpResponse> syncListing;
};

// A sync file that does not arrive whole is a failed download, named as such, and is never handed
// to the restore (where it would fail as a wrong password).
TEST(WebDavFaults, ADownloadCutShortIsNeitherRestoredNorCalledAWrongPassword)
{
    LocalizedStrings::SetLanguage(u"en"_s);
    struct Case
    {
        const char* name;
        QByteArray raw;
        QByteArray body;
    };
    // In the first case the answer contradicts its own header: 100 bytes promised, 50 sent. In the
    // second the answer of 50 bytes is consistent in itself, and only the 100 from the listing
    // shows that half is missing.
    const Case cases[] = {
        {"connection closed halfway",
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n" + QByteArray(50, 'x'),
         {}},
        {"shorter than listed", {}, QByteArray(50, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDavFolder dav;
        // A case fills either Raw, the complete answer with its headers, or Body, for which the
        // fake server writes the headers.
        dav.file.Raw = c.raw;
        dav.file.Body = c.body;
        dav.file.ContentType = "application/octet-stream";
        test::FakeHttpServer server;
        // The handler keeps a reference to dav, which is declared before the server and so
        // outlives it.
        server.handler = [&dav](const test::FakeHttpRequest& request) { return dav.Answer(request); };
        FileStorageService storage;
        WebDavService service(storage);
        WebDavDrive drive(service);
        test::SyncWorld world;
        SignInToWebDav(world, server.BaseUrl() + u"/dav/"_s);
        SyncServiceServices services = world.Services();
        services.providers = {&world.oneDrive, &world.googleLegacy, &world.google, &drive};
        SyncService sync(SyncServiceServices{services.state,
                                             services.settings,
                                             services.messageBox,
                                             services.dialogs,
                                             services.network,
                                             services.backup,
                                             services.toast,
                                             services.oauth,
                                             service,
                                             services.providers,
                                             {},
                                             nullptr});
        EXPECT_FALSE(WaitFor(sync.Download(drive, true, false)));
        EXPECT_TRUE(world.files.extracted.isEmpty());
        // The user is told once, not once for each layer that noticed the failure.
        ASSERT_EQ(world.messages.shown.size(), 1);
        EXPECT_TRUE(world.messages.shown.front().contains(Resources::SyncDownloadIncomplete()))
            << world.messages.shown.front().toStdString();
    }
}

// The sync service, the real WebDAV client and the real restore in front of a server that fails in
// the ways a bad network or a broken server does: each fault is stopped (no more is read than a
// listing or the listed file can hold), nothing of it is left in the temporary folder, nothing is
// restored, and the teacher is told the cause in words.
TEST(WebDavFaults, EachFaultIsStoppedAndNamedInTheTeachersWords)
{
    LocalizedStrings::SetLanguage(u"en"_s);
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("VELLORA_HOME");
    // Has to be set before a FileStorageService is made, so that the folders used here lie in the
    // temporary home. The guard puts the old value back even when an ASSERT leaves the test early.
    qputenv("VELLORA_HOME", QFile::encodeName(home.path()));
    const auto restoreHome = qScopeGuard([&] { qputenv("VELLORA_HOME", oldHome); });

    const EncryptionService encryption;
    // Encrypted with the password that SignInToWebDav sets, so in the cases that send it only the
    // transfer is at fault.
    const QByteArray syncFile = encryption.Encrypt(u"secret"_s, QByteArray(20000, 'a'));
    const QByteArray otherPassword = encryption.Encrypt(u"another"_s, QByteArray(20000, 'a'));
    QByteArray page;
    while (page.size() < syncFile.size()) {
        page += "<html><body><h1>Please sign in to the school network</h1></body></html>\n";
    }
    // Cut to exactly the length of the sync file, so no check of the size can tell the two apart
    // and the content has to be looked at.
    page.truncate(syncFile.size());
    // Without a Content-Length the body ends only when the connection closes, so the client can't
    // learn from the headers that too much is coming.
    const QByteArray closeDelimited = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                                      "Connection: close\r\n\r\n";
    const QByteArray oneMegabyte(1024 * 1024, 'x');
    const QString online = u"vellora-sync-20240315.vlsync"_s;

    struct Case
    {
        const char* name;
        std::function<void(FakeDavFolder&)> arrange;
        // Whether the file reached the restore, which refused it.
        bool handedOver;
        // The text expected in the message, fetched when it is compared.
        std::function<QString()> words;
        // The most bytes of a server that keeps sending that may go out before the client stops:
        // what the client reads up to its limit, and what the sockets' buffers hold when it stops
        // (tens of megabytes on a busy machine), far below the 256 MB of a client that never stops.
        qint64 mostSentPastTheAnswer = 0;
    };
    const Case cases[] = {
        {"cut short",
         [&](FakeDavFolder& dav) {
             dav.file.Raw = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(syncFile.size()) +
                            "\r\nConnection: close\r\n\r\n" + syncFile.left(syncFile.size() / 2);
         },
         false, [] { return Resources::SyncDownloadIncomplete(); }},
        {"keeps sending past the listed size",
         [&](FakeDavFolder& dav) {
             // The complete, valid file comes first and more data follows. Taking the listed
             // number of bytes and ignoring the rest would look like a success; it has to be an
             // error.
             dav.file.Raw = closeDelimited + syncFile;
             dav.file.EndlessChunk = oneMegabyte;
         },
         false, [] { return Resources::SyncDownloadTooLarge(); }, 64 * oneMegabyte.size()},
        {"announces more than listed",
         [&](FakeDavFolder& dav) {
             // 4,000,000,000 is above 2,147,483,647, so the length has to be kept in 64 bits: in
             // 32 signed bits it would turn negative and seem small.
             dav.file.Raw = "HTTP/1.1 200 OK\r\nContent-Length: 4000000000\r\nConnection: close\r\n\r\n";
             dav.file.EndlessChunk = oneMegabyte;
         },
         false, [] { return Resources::SyncDownloadTooLarge(); }, 64 * oneMegabyte.size()},
        {"an error page of the right length", [&](FakeDavFolder& dav) { dav.file.Body = page; }, true,
         [&] { return Resources::Format(Resources::SyncFileNotSyncFile(), online); }},
        {"a sync file of another password", [&](FakeDavFolder& dav) { dav.file.Body = otherPassword; }, true,
         [] { return Resources::RestoreSyncDecryptionNotPossibleMessage(); }},
        {"a listing without end",
         [&](FakeDavFolder& dav) {
             dav.syncListing = test::FakeHttpResponse{};
             dav.syncListing->Raw = "HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\n"
                                    "Connection: close\r\n\r\n<?xml version=\"1.0\"?><D:multistatus "
                                    "xmlns:D=\"DAV:\">";
             // Each chunk consists of whole entries, so the XML stays well formed however many are
             // sent, and only the limit on the size can end the reading.
             QByteArray entries;
             while (entries.size() < oneMegabyte.size()) {
                 entries += FakeDavFolder::Entry("/dav/Vellora/Sync/other.txt", false, 1);
             }
             dav.syncListing->EndlessChunk = entries;
         },
         false,
         [] {
             return Resources::Format(Resources::WebDavListingTooLarge(),
                                      StringExtensions::ToFileSize(quint64(WebDavClient::MaxAnswerBytes)));
         },
         WebDavClient::MaxAnswerBytes + 64 * oneMegabyte.size()},
        {"an error answer without end",
         [&](FakeDavFolder& dav) {
             // The body of an error answer is bounded by MaxAnswerBytes and not by the listed
             // size, and the status line must still reach the message after the reading was
             // stopped.
             dav.file.Raw = "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\n"
                            "Connection: close\r\n\r\n";
             dav.file.EndlessChunk = page;
         },
         false,
         [] { return Resources::Format(Resources::WebDavServerAnswer(), u"500 Internal Server Error"_s); },
         WebDavClient::MaxAnswerBytes + 64 * oneMegabyte.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDavFolder dav;
        // The listing gives the true size of the sync file; a case that needs a mismatch makes it
        // in the answer to GET.
        dav.listedSize = syncFile.size();
        dav.file.ContentType = "application/octet-stream";
        // Runs after the defaults, so a case can override them, and before the server can ask dav
        // for an answer.
        c.arrange(dav);
        test::FakeHttpServer server;
        server.handler = [&dav](const test::FakeHttpRequest& request) { return dav.Answer(request); };
        FileStorageService storage;
        const QString temporary = storage.GetTemporaryFolderPath();
        ASSERT_TRUE(QDir().mkpath(temporary));
        WebDavService service(storage);
        WebDavDrive drive(service);
        test::SyncWorld world;
        SignInToWebDav(world, server.BaseUrl() + u"/dav/"_s);
        DataService data(world.settings,
                         StoreEnvironment{storage.GetLocalFolderPath(), temporary, u"1.0"_s, {}},
                         SchemaScripts());
        // The real backup service, so a wrong page and a wrong password are told apart by the
        // actual decryption and not by a fake.
        BackupService backup(
            data, world.settings, encryption, BackupEnvironment{},
            SyncFileServices{nullptr, &storage, nullptr, &world.messages, &world.toasts, &world.state});
        // Signing in must work in every case, which shows that the faults set up above begin only
        // after the login.
        ASSERT_TRUE(WaitFor(service.PerformWebDavLogin(world.settings.m_WebDavServerUrl, u"teacher"_s,
                                                       u"dav-test"_s, false))
                        .IsSuccess);
        SyncService sync(SyncServiceServices{world.state,
                                             world.settings,
                                             world.messages,
                                             world.dialogs,
                                             world.network,
                                             backup,
                                             world.toasts,
                                             world.oauth,
                                             service,
                                             {&world.oneDrive, &world.googleLegacy, &world.google, &drive},
                                             {},
                                             nullptr,
                                             temporary});
        // True means that the file was handed to the restore, not that the restore succeeded.
        EXPECT_EQ(WaitFor(sync.Download(drive, true, false)), c.handedOver);
        // A failed download must not count as a sync, so the date stays at its initial value.
        EXPECT_EQ(world.settings.m_LastSyncDate.Ticks(), DateTime::MinValue().Ticks());
        ASSERT_EQ(world.messages.shown.size(), 1) << world.messages.shown.join(u'\n').toStdString();
        EXPECT_TRUE(world.messages.shown.front().contains(c.words()))
            << world.messages.shown.front().left(500).toStdString();
        // Exactly 0 for the cases without an endless chunk.
        EXPECT_LE(server.endlessSent, c.mostSentPastTheAnswer);
        // Hidden files are included, so a partial download can't escape notice by its name. The
        // folder must also be empty after the restore refused a complete file.
        EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
    }
}

TEST(WebDavListing, ReadsHrefTimeSizeAndKind)
{
    // The folder's entry has no length and the file's resourcetype is empty: the parser has to
    // accept both.
    const QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?>
<D:multistatus xmlns:D="DAV:">
<D:response><D:href>/dav/Vellora/Sync/</D:href><D:propstat><D:prop>
<D:resourcetype><D:collection/></D:resourcetype>
<D:getlastmodified>Fri, 15 Mar 2024 10:00:00 GMT</D:getlastmodified></D:prop></D:propstat></D:response>
<D:response><D:href>/dav/Vellora/Sync/a%20b.vlsync</D:href><D:propstat><D:prop>
<D:resourcetype/><D:getcontentlength>42</D:getcontentlength>
<D:getlastmodified>Fri, 15 Mar 2024 10:00:05 GMT</D:getlastmodified></D:prop></D:propstat></D:response>
</D:multistatus>)";
    const std::vector<WebDavResource> entries = WebDavClient::ParseMultistatus(xml);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].IsCollection);
    // The name is the last part of the path; the closing slash of a folder must not lead to an
    // empty name.
    EXPECT_EQ(WebDavService::NameOf(entries[0]), u"Sync"_s);
    EXPECT_FALSE(entries[1].IsCollection);
    // The %20 of the href is decoded to a blank.
    EXPECT_EQ(WebDavService::NameOf(entries[1]), u"a b.vlsync"_s);
    EXPECT_EQ(entries[1].ContentLength, 42);
    ASSERT_TRUE(entries[1].LastModified);
    // GMT is read as UTC. The file's time is five seconds after the folder's, so a time taken from
    // the wrong entry would show.
    EXPECT_EQ(entries[1].LastModified->Ticks(),
              DateTime(2024, 3, 15, 10, 0, 5, 0, DateTimeKind::Utc).Ticks());
}

} // namespace
} // namespace vellora
