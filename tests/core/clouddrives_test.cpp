/*
 * Checks how the two Google Drive versions and OneDrive find and create folders, list, upload and
 * download files, and report free space. Each test gives the fake server a handler that plays the
 * drive, awaits one or more calls, and compares the recorded requests in order with the expected
 * methods, targets and bodies. The services share the settings that point at this server and a
 * storage service for local files, while uploads read from a scratch folder. Later tests check
 * that the token stays on the drive's own host and that a running download can be cancelled.
 */
#include "core/cloud/googledriveservicev2.h"
#include "core/cloud/googledriveservicev3.h"
#include "core/cloud/googledrivewire.h"
#include "core/cloud/microsoftonedriveservice.h"

#include "fakehttpserver.h"
#include "syncfakes.h"
#include "waitfor.h"

#include "localization/localizedstrings.h"
#include "platform/filestorageservice.h"
#include "platform/webauthenticationservice.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::FakeHttpRequest;
using test::FakeHttpResponse;
using test::WaitFor;

// The three drives signed in and pointed at one fake server.
class DriveTest : public ::testing::Test
{
protected:
    // The services exist before the hosts are set, so they must take the hosts from the settings
    // when they send a request.
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(u"en"_s);
        settings.m_GoogleApisHost = server.BaseUrl();
        settings.m_MicrosoftGraphHost = server.BaseUrl();
        // The list type is spelt out because the three pointers have different types and would not
        // deduce a common one.
        for (CloudService* drive : std::initializer_list<CloudService*>{&v2, &v3, &oneDrive}) {
            drive->SetAccessToken(u"token"_s);
        }
    }

    // Fills the file with a pattern that repeats after 253 bytes: byte 252 is 252, byte 253 is 0
    // again, and byte 1024 is 12. The file is written to the scratch folder, which is removed with
    // the fixture.
    std::unique_ptr<IStorageFileWrapper> LocalFile(const QString& name, qsizetype size)
    {
        QByteArray bytes(size, '\0');
        for (qsizetype i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>(i % 253);
        }
        return test::WriteLocalFile(scratch.path(), name, bytes);
    }

    // The order of the members matters: the server, settings, web and storage services are built
    // before the drives that use them and outlive them.
    test::FakeHttpServer server;
    test::FakeSettings settings;
    WebAuthenticationService web;
    FileStorageService storage;
    QTemporaryDir scratch;
    GoogleDriveServicev2 v2{storage, settings, web};
    GoogleDriveServicev3 v3{storage, settings, web};
    MicrosoftOneDriveService oneDrive{storage, settings, web};
};

// Version 2 calls the members title, modifiedDate and fileSize where version 3 has name,
// modifiedTime and size, so the two field lists cannot be swapped.
const QByteArray V2Fields = "&fields=nextPageToken,items(id,title,modifiedDate,fileSize)";
// The listing covers the application's own space and carries no folder condition; a page token is
// appended at the end.
const QByteArray V3List =
    "/drive/v3/files/"
    "?q=trashed=false&spaces=appDataFolder&fields=nextPageToken,files(id,name,modifiedTime,size)";

// The text is compared as a whole, so the order of the members counts as well. A folder without
// parents writes null and does not drop the member.
TEST(GoogleDriveBodies, AreWrittenMemberByMember)
{
    EXPECT_EQ(ToJson(GoogleDriveFolderMetadata{u"Vellora"_s}),
              R"({"title":"Vellora","mimeType":"application/vnd.google-apps.folder","parents":null})");
    GoogleDriveFileMetadata file{u"x.vlsync"_s, std::vector<GoogleDriveParent>{{u"root"_s}}};
    EXPECT_EQ(ToJson(file), R"({"title":"x.vlsync","parents":[{"id":"root"}]})");
    EXPECT_EQ(ToJson(FileMetadata{u"x.vlsync"_s, QStringList{u"appDataFolder"_s}}),
              R"({"name":"x.vlsync","parents":["appDataFolder"]})");
    EXPECT_EQ(ToJson(JsonElementId{u"appDataFolder"_s}), R"({"id":"appDataFolder"})");
}

// The path is handled level by level: each name is looked up first and created if the lookup finds
// nothing. On an empty drive two levels therefore take four requests, GET and POST for each.
TEST_F(DriveTest, GoogleV2CreatesTheSyncFolderOnAnEmptyDrive)
{
    // Numbers the ids, folder-1 and then folder-2, so that the parent used for the second level
    // shows which answer it came from.
    int created = 0;
    server.handler = [&created](const FakeHttpRequest& request) {
        if (request.Method == "POST") {
            ++created;
            return FakeHttpResponse::Json(QByteArray(R"({"id":"folder-)") + QByteArray::number(created) +
                                          "\"}");
        }
        return FakeHttpResponse::Json(R"({"items":[]})");
    };
    const std::optional<QJsonObject> folder = WaitFor(v2.CreateFolder(u"Vellora/Sync"_s));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->value(u"id"_s).toString(), u"folder-2"_s);
    ASSERT_EQ(server.requests.size(), 4u);
    // The first level is searched by name and type alone; from the second level on, the query also
    // names the parent.
    EXPECT_EQ(server.requests[0].Target, "/drive/v2/files/?q=trashed=false+and+title='Vellora'+and+mimeType="
                                         "'application/vnd.google-apps.folder'" +
                                             V2Fields);
    EXPECT_EQ(server.requests[1].Method, "POST");
    EXPECT_EQ(server.requests[1].Target, "/drive/v2/files/");
    EXPECT_EQ(server.requests[1].Body,
              R"({"title":"Vellora","mimeType":"application/vnd.google-apps.folder","parents":null})");
    EXPECT_EQ(server.requests[2].Target, "/drive/v2/files/?q=trashed=false+and+title='Sync'+and+mimeType="
                                         "'application/vnd.google-apps.folder'+and+'folder-1'+in+parents" +
                                             V2Fields);
    // The id returned for the first level goes into the body of the second, which puts Sync inside
    // Vellora.
    EXPECT_EQ(
        server.requests[3].Body,
        R"({"title":"Sync","mimeType":"application/vnd.google-apps.folder","parents":[{"id":"folder-1"}]})");

    // Looking up creates nothing.
    server.requests.clear();
    // The search ends at the first missing level, so there is one GET and no query for Sync.
    EXPECT_FALSE(WaitFor(v2.GetFolder(u"Vellora/Sync"_s)));
    EXPECT_EQ(server.requests.size(), 1u);
    // A path of slashes alone names no level, so there is no folder to return.
    EXPECT_FALSE(WaitFor(v2.CreateFolder(u"/"_s)));
}

// The sizes arrive as text. 100 less 40 leaves 60. With 120 used of 100 the result stops at 0,
// where an unsigned subtraction would wrap to a huge number. A total of null also gives 0.
TEST_F(DriveTest, GoogleV2QuotaLeft)
{
    struct Case
    {
        QByteArray answer;
        std::uint64_t left;
    };
    const Case cases[] = {
        {R"({"quotaBytesTotal":"100","quotaBytesUsed":"40"})", 60},
        {R"({"quotaBytesTotal":"100","quotaBytesUsed":"120"})", 0},
        {R"({"quotaBytesTotal":null,"quotaBytesUsed":"40"})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        server.handler = [&c](const FakeHttpRequest&) { return FakeHttpResponse::Json(c.answer); };
        EXPECT_EQ(WaitFor(v2.GetQuotaBytesLeft()), c.left);
        EXPECT_EQ(server.requests.back().Target, "/drive/v2/about/");
    }
}

TEST_F(DriveTest, GoogleV2ReadsEveryPageAndSkipsEntriesWithoutSize)
{
    server.handler = [](const FakeHttpRequest& request) {
        // The first request has no token and gets page one; a request with a token gets page two,
        // which names no further page.
        if (!request.Query().contains("pageToken")) {
            return FakeHttpResponse::Json(
                R"({"nextPageToken":"p2","items":[{"id":"a","title":"vellora-sync-20240101.vlsync","modifiedDate":"2024-01-01T10:00:00Z","fileSize":"5"},
                    {"id":"sub","title":"old","modifiedDate":"2024-01-01T10:00:00Z"}]})");
        }
        return FakeHttpResponse::Json(
            R"({"items":[{"id":"b","title":"vellora-sync-20240102.vlsync","modifiedDate":"2024-01-01T09:00:00Z","fileSize":"6"}]})");
    };
    const std::vector<CloudFile> files = WaitFor(v2.GetFiles(u"folder-2"_s, u".vlsync"_s, QString()));
    ASSERT_EQ(files.size(), 2u);
    // This file comes first although it was on the later page and has the earlier modifiedDate, so
    // neither decides the order; its name carries the later day. The entry without a fileSize is
    // left out.
    EXPECT_EQ(files[0].Id, u"b"_s);
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_TRUE(server.requests[1].Target.endsWith("&pageToken=p2"));
}

TEST_F(DriveTest, GoogleV2UploadReplacesOrCreatesAndFailedLookupIsAnError)
{
    // Answers the lookups and is exchanged between the three parts of the test. The handler holds
    // it by reference, so a new value works at once, and it must be set before the first GET
    // because calling an empty std::function throws.
    std::function<FakeHttpResponse(const FakeHttpRequest&)> lookup;
    server.handler = [&lookup](const FakeHttpRequest& request) {
        if (request.Method == "GET") {
            return lookup(request);
        }
        return FakeHttpResponse::Json(R"({"id":"new-id","title":"x"})");
    };
    auto file = LocalFile(u"local.vlsync"_s, 2500);

    lookup = [](const FakeHttpRequest&) {
        return FakeHttpResponse::Json(
            R"({"items":[{"id":"old-id","title":"x.vlsync","modifiedDate":"2024-01-01T10:00:00Z","fileSize":"1"}]})");
    };
    // Only the last part of the path, x.vlsync, is used as the title to look up.
    EXPECT_FALSE(WaitFor(v2.UploadFile(u"a/b/x.vlsync"_s, *file, u"folder-2"_s, {})).isEmpty());
    // The lookup is the first line and is skipped here. A file that was found is overwritten under
    // its old id, so its title and parents need no second request.
    EXPECT_EQ(server.Lines().mid(1), QStringList{u"PUT /upload/drive/v2/files/old-id?uploadType=media"_s});
    EXPECT_TRUE(server.requests[0].Target.contains("title='x.vlsync'+and+'folder-2'+in+parents"));
    EXPECT_EQ(server.requests[1].Body.size(), 2500);

    server.requests.clear();
    lookup = [](const FakeHttpRequest&) { return FakeHttpResponse::Json(R"({"items":[]})"); };
    WaitFor(v2.UploadFile(u"x.vlsync"_s, *file, u"folder-2"_s, {}));
    // A new file takes two requests: the POST sends the bare content and returns an id, then the
    // PUT gives that id its title and its folder.
    EXPECT_EQ(server.Lines().mid(1), (QStringList{u"POST /upload/drive/v2/files/?uploadType=media"_s,
                                                  u"PUT /drive/v2/files/new-id"_s}));
    EXPECT_EQ(server.requests[2].Body, R"({"title":"x.vlsync","parents":[{"id":"folder-2"}]})");

    // Taking a failed lookup for "no such file" would store a second file of the day.
    server.requests.clear();
    lookup = [](const FakeHttpRequest&) { return FakeHttpResponse::WithStatus(500); };
    EXPECT_THROW(WaitFor(v2.UploadFile(u"x.vlsync"_s, *file, u"folder-2"_s, {})), HttpRequestError);
    // Nothing was sent after the failed lookup.
    EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(DriveTest, GoogleV3UploadPatchesAnExistingFileAndPostsANewOneAsMultipart)
{
    // Switches the lookup between a file that is there and one that is not; the handler sees the
    // change because it holds a reference.
    bool exists = true;
    server.handler = [&exists](const FakeHttpRequest& request) {
        if (request.Method == "GET") {
            return FakeHttpResponse::Json(exists ? R"({"files":[{"id":"f1","name":"x.vlsync"}]})"
                                                 : R"({"files":[]})");
        }
        return FakeHttpResponse::Json(R"({"id":"f1"})");
    };
    auto file = LocalFile(u"local.vlsync"_s, 3000);
    std::vector<std::uint64_t> progress;
    v3.AddUploadProgressHandler([&progress](const TransferProgressChangedEventArgs& args) {
        progress.push_back(args.BytesTransferred);
    });

    // The result is the body of the server's answer as text.
    EXPECT_EQ(WaitFor(v3.UploadFile(u"x.vlsync"_s, *file, u"appDataFolder"_s, {})), u"{\"id\":\"f1\"}"_s);
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[0].Target,
              "/drive/v3/files/?q=trashed=false+and+name='x.vlsync'+and+'appDataFolder'"
              "+in+parents&spaces=appDataFolder&fields=files(id,name,modifiedTime,size)");
    EXPECT_EQ(server.Lines().at(1), u"PATCH /upload/drive/v3/files/f1"_s);
    EXPECT_EQ(server.requests[1].Body.size(), 3000);
    // The counts are running totals reported in steps of 1024 bytes; the last step carries the
    // remaining 952 of the 3000.
    EXPECT_EQ(progress, (std::vector<std::uint64_t>{1024, 2048, 3000}));

    server.requests.clear();
    exists = false;
    // The folder passed here has no effect: the metadata checked below still names appDataFolder
    // as the parent.
    WaitFor(v3.UploadFile(u"x.vlsync"_s, *file, u"some-folder"_s, {}));
    ASSERT_EQ(server.requests.size(), 2u);
    const FakeHttpRequest& post = server.requests[1];
    EXPECT_EQ(server.Lines().at(1), u"POST /upload/drive/v3/files/?uploadType=multipart"_s);
    EXPECT_TRUE(post.Header("content-type").startsWith("multipart/form-data; boundary="));
    const qsizetype metadata = post.Body.indexOf("name=\"metadata\"");
    const qsizetype content = post.Body.indexOf("name=\"file\"");
    // indexOf gives -1 for a missing part. Once the metadata part is known to be present, a
    // greater position for the content proves both that it exists and that it comes second.
    ASSERT_GE(metadata, 0);
    EXPECT_GT(content, metadata);
    EXPECT_TRUE(post.Body.contains(R"({"name":"x.vlsync","parents":["appDataFolder"]})"));
}

TEST_F(DriveTest, GoogleV3ReadsTheSecondPageAndDownloadsOnce)
{
    const QByteArray payload(5000, 'p');
    server.handler = [&payload](const FakeHttpRequest& request) {
        if (request.Target == V3List) {
            return FakeHttpResponse::Json(
                R"({"nextPageToken":"t1","files":[{"id":"a","name":"vellora-sync-20240101.vlsync","modifiedTime":"2024-01-01T10:00:00Z","size":"1"}]})");
        }
        // The second page is asked with the same query plus the token. A target that differs from
        // the three listed here gets 404.
        if (request.Target == V3List + "&pageToken=t1") {
            return FakeHttpResponse::Json(
                R"({"nextPageToken":"","files":[{"id":"b","name":"vellora-sync-20240102.vlsync","modifiedTime":"2024-01-01T10:00:00Z","size":"2"}]})");
        }
        if (request.Target == "/drive/v3/files/b?alt=media") {
            return FakeHttpResponse{200, payload, "application/octet-stream"};
        }
        return FakeHttpResponse::WithStatus(404);
    };
    const std::optional<CloudFile> newest =
        WaitFor(v3.GetNewestFile(u"x"_s, u".vlsync"_s, u"vellora-sync-"_s));
    ASSERT_TRUE(newest);
    // Both files have the same modifiedTime, so the time cannot decide; this one has the later day
    // in its name and comes from the second page.
    EXPECT_EQ(newest->Id, u"b"_s);
    EXPECT_EQ(server.requests.size(), 2u);

    server.requests.clear();
    auto local = WaitFor(v3.DownloadFile(StorageFolderKind::Temporary, u"b"_s, u"download.vlsync"_s, {}));
    // The content is fetched directly by id, with no request for the file's details first.
    EXPECT_EQ(server.requests.size(), 1u);
    QFile file(local->Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), payload);

    const std::optional<QJsonObject> space = WaitFor(v3.CreateFolder(QString()));
    EXPECT_EQ(space->value(u"id"_s).toString(), u"appDataFolder"_s);
    // The count has not moved since the download: CreateFolder returned the fixed id of the
    // application's space without asking the server.
    EXPECT_EQ(server.requests.size(), 1u);
}

// 1000 less 250 leaves 750, and use above the limit gives 0. A limit that is missing or is no
// number counts as no limit and gives the largest value, unlike version 2, where a null total
// gives 0. A missing usage counts as 0, so all 1000 are left.
TEST_F(DriveTest, GoogleV3QuotaLeft)
{
    struct Case
    {
        QByteArray answer;
        std::uint64_t left;
    };
    const Case cases[] = {
        {R"({"storageQuota":{"limit":"1000","usage":"250"}})", 750},
        {R"({"storageQuota":{"limit":"1000","usage":"1200"}})", 0},
        {R"({"storageQuota":{"usage":"1200"}})", std::numeric_limits<std::uint64_t>::max()},
        {R"({"storageQuota":{"limit":"lots"}})", std::numeric_limits<std::uint64_t>::max()},
        {R"({"storageQuota":{"limit":"1000"}})", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        server.handler = [&c](const FakeHttpRequest&) { return FakeHttpResponse::Json(c.answer); };
        EXPECT_EQ(WaitFor(v3.GetQuotaBytesLeft()), c.left);
    }
}

// A file of 4,000,000 bytes goes up in one PUT. One of 4,096,001 bytes first opens an upload
// session and is then sent to the address that the session names, in chunks of up to 4,096,000
// bytes.
TEST_F(DriveTest, OneDriveUploadsInOneRequestOrInChunks)
{
    server.handler = [this](const FakeHttpRequest& request) {
        // The session address lies on the same fake server, so the chunks are recorded together
        // with the other requests.
        if (request.Target.endsWith(":/createUploadSession")) {
            return FakeHttpResponse::Json(QByteArray(R"({"uploadUrl":")") + server.BaseUrl().toUtf8() +
                                          R"(/session/1"})");
        }
        return FakeHttpResponse::Json(R"({"id":"item"})");
    };
    struct Case
    {
        qsizetype size;
        QStringList lines;
        QList<QByteArray> ranges;
        // Only the end of the progress reports is compared, since there may be smaller steps
        // before it.
        std::vector<std::uint64_t> lastProgress;
    };
    const Case cases[] = {
        {4'000'000, {u"PUT /v1.0/me/drive/items/F:/x.vlsync:/content"_s}, {}, {4'000'000}},
        {4'096'001,
         {u"POST /v1.0/me/drive/items/F:/x.vlsync:/createUploadSession"_s, u"PUT /session/1"_s,
          u"PUT /session/1"_s},
         {"bytes 0-4095999/4096001", "bytes 4096000-4096000/4096001"},
         {4'096'000, 4'096'001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        server.requests.clear();
        std::vector<std::uint64_t> progress;
        // Each case gets its own service. A handler added to the shared one would still be called
        // in the next case, when the progress list it refers to is gone.
        MicrosoftOneDriveService drive(storage, settings, web);
        drive.SetAccessToken(u"token"_s);
        drive.AddUploadProgressHandler([&progress](const TransferProgressChangedEventArgs& args) {
            progress.push_back(args.BytesTransferred);
        });
        auto file = LocalFile(u"x.vlsync"_s, c.size);
        EXPECT_FALSE(WaitFor(drive.UploadFile(u"a/b/x.vlsync"_s, *file, u"F"_s, {})).isEmpty());
        EXPECT_EQ(server.Lines(), c.lines);
        QList<QByteArray> ranges;
        qsizetype received = 0;
        for (const FakeHttpRequest& request : server.requests) {
            if (request.Target.startsWith("/session/")) {
                ranges << request.Header("content-range");
                // The session address is used without the token, even though it is on the drive's
                // own host.
                EXPECT_FALSE(request.Headers.contains("authorization"));
            }
            if (request.Method == "PUT") {
                // Adding up the bodies shows that the chunks carry the whole file, which the range
                // headers alone would not prove.
                received += request.Body.size();
            }
        }
        EXPECT_EQ(ranges, c.ranges);
        EXPECT_EQ(received, c.size);
        // Must stop the test when there are too few reports; otherwise the subtraction below would
        // point before the beginning of the list.
        ASSERT_GE(progress.size(), c.lastProgress.size());
        EXPECT_EQ(std::vector<std::uint64_t>(progress.end() - c.lastProgress.size(), progress.end()),
                  c.lastProgress);
    }
}

// The whole path is tried first, so an existing folder costs one request. After a 404 the levels
// are walked from the top: Vellora is found with id V, Sync is looked up below V, is missing, and
// is created as a child of V.
TEST_F(DriveTest, OneDriveCreatesOnlyTheMissingLevels)
{
    server.handler = [](const FakeHttpRequest& request) {
        if (request.Target == "/v1.0/me/drive/root:/Vellora?select=id") {
            return FakeHttpResponse::Json(R"({"id":"V"})");
        }
        if (request.Method == "POST") {
            return FakeHttpResponse::Json(R"({"id":"S","name":"Sync"})", 201);
        }
        // The 404 for a missing item is an ordinary answer here and must not end CreateFolder with
        // an error.
        return FakeHttpResponse::Json(R"({"error":{"code":"itemNotFound"}})", 404);
    };
    const std::optional<QJsonObject> folder = WaitFor(oneDrive.CreateFolder(u"Vellora/Sync"_s));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->value(u"id"_s).toString(), u"S"_s);
    EXPECT_EQ(server.Lines(), (QStringList{u"GET /v1.0/me/drive/root:/Vellora/Sync?select=id"_s,
                                           u"GET /v1.0/me/drive/root:/Vellora?select=id"_s,
                                           u"GET /v1.0/me/drive/items/V:/Sync?select=id"_s,
                                           u"POST /v1.0/me/drive/items/V/children"_s}));
    EXPECT_EQ(server.requests.back().Body, R"({"name":"Sync","folder":{}})");
}

TEST_F(DriveTest, OneDriveListsEveryPageAndOnlyFiles)
{
    server.handler = [this](const FakeHttpRequest& request) {
        const QByteArray base = server.BaseUrl().toUtf8();
        if (request.Target == "/v1.0/me/drive/items/F/children") {
            // The first page mixes a folder with a file; the entry with a folder member must not
            // appear in the result.
            return FakeHttpResponse::Json(R"({"@odata.nextLink":")" + base +
                                          R"(/next?page=2","value":[{"id":"d","name":"Old","folder":{}},
                {"id":"a","name":"vellora-sync-20240101.vlsync","file":{},"size":3,"lastModifiedDateTime":"2024-01-01T10:00:00Z"}]})");
        }
        return FakeHttpResponse::Json(
            R"({"value":[{"id":"b","name":"vellora-sync-20240102.vlsync","file":{},"size":4,"lastModifiedDateTime":"2024-01-01T09:00:00Z"}]})");
    };
    const std::vector<CloudFile> files = WaitFor(oneDrive.GetFiles(u"F"_s, u".vlsync"_s, QString()));
    ASSERT_EQ(files.size(), 2u);
    // As with Google, the file with the later day in its name comes first, despite its earlier
    // modification time.
    EXPECT_EQ(files[0].Id, u"b"_s);
    // The continuation is requested exactly as the answer gave it.
    EXPECT_EQ(server.Lines().at(1), u"GET /next?page=2"_s);
}

// Addresses that an answer names (the next page of a listing, the download address of a file) get
// the token only on the drive's own host, however another host is spelt.
TEST_F(DriveTest, AddressesOfAnAnswerNeverTakeTheTokenElsewhere)
{
    test::FakeHttpServer elsewhere;
    // Answers with success, so a drive that followed the link would not throw and the test would
    // notice.
    elsewhere.handler = [](const FakeHttpRequest&) { return FakeHttpResponse{200, "x", "text/plain"}; };
    const QByteArray other = "127.0.0.1:" + QByteArray::number(elsewhere.Port()) + "/next";
    const QByteArray own = server.BaseUrl().toUtf8();
    // In the spelling with the @, everything before that sign is user information and the real
    // host follows it, although the text begins with the own address. The last one uses another
    // name for the local machine.
    const QByteArray links[] = {"http://" + other, "HTTP://" + other, "//" + other, own + "@" + other,
                                "http://localhost:" + QByteArray::number(elsewhere.Port()) + "/next"};
    QByteArray link;
    // Refers to the current link, so each pass of the loop changes the answers without a new
    // handler.
    server.handler = [&link](const FakeHttpRequest& request) {
        if (request.Path() == "/v1.0/me/drive/items/F/children") {
            return FakeHttpResponse::Json(R"({"@odata.nextLink":")" + link + R"(","value":[]})");
        }
        // A version 2 download takes two steps: the file's details are read first, then the
        // content is fetched from the downloadUrl in them. That second address is the one to be
        // checked.
        if (request.Path() == "/drive/v2/files/b") {
            return FakeHttpResponse::Json(R"({"id":"b","downloadUrl":")" + link + R"("})");
        }
        return FakeHttpResponse{200, "own", "text/plain"};
    };
    for (const QByteArray& hostile : links) {
        SCOPED_TRACE(hostile.toStdString());
        link = hostile;
        EXPECT_THROW(WaitFor(oneDrive.GetFiles(u"F"_s, u".vlsync"_s, QString())), Error);
        EXPECT_THROW(WaitFor(v2.DownloadFile(StorageFolderKind::Temporary, u"b"_s, u"d.vlsync"_s, {})),
                     Error);
        EXPECT_TRUE(elsewhere.requests.empty());
        // A request caught in one pass would otherwise fail the following passes too.
        elsewhere.requests.clear();
    }
    // On the own host the download goes with the token.
    link = own + "/download/b";
    // Shows that the refusals above come from the address and not from downloads failing in
    // general.
    auto local = WaitFor(v2.DownloadFile(StorageFolderKind::Temporary, u"b"_s, u"d.vlsync"_s, {}));
    EXPECT_EQ(WaitFor(local->ReadAllBytesAsync()), "own");
    EXPECT_EQ(server.requests.back().Target, "/download/b");
    EXPECT_EQ(server.requests.back().Header("authorization"), "Bearer token");
}

TEST_F(DriveTest, OneDriveUserNameAndQuota)
{
    server.handler = [](const FakeHttpRequest& request) {
        if (request.Target == "/v1.0/me/drive") {
            return FakeHttpResponse::Json(R"({"quota":{"remaining":12345}})");
        }
        return FakeHttpResponse::Json(R"({"displayName":"Ada","userPrincipalName":"ada@example.org"})");
    };
    // The display name is followed by the principal name in brackets.
    EXPECT_EQ(WaitFor(oneDrive.GetUserName()), u"Ada (ada@example.org)"_s);
    EXPECT_EQ(WaitFor(oneDrive.GetQuotaBytesLeft()), 12345u);
    server.handler = [](const FakeHttpRequest&) { return FakeHttpResponse::WithStatus(401); };
    // A refused request gives an empty name instead of an exception.
    EXPECT_EQ(WaitFor(oneDrive.GetUserName()), QString());
}

// A slow server: the whole file would take about four seconds; the cancellation comes after the
// first pieces have arrived and stops the transfer there.
TEST_F(DriveTest, CancellingStopsARunningDownload)
{
    // At 1024 bytes per tick this size needs 196 ticks, which leaves ample time to cancel in
    // between.
    const QByteArray file(200'000, 'x');
    server.handler = [&file](const FakeHttpRequest&) {
        FakeHttpResponse response{200, file, "application/octet-stream"};
        response.BytesPerTick = 1024;
        return response;
    };
    CancellationSource cancel;
    std::uint64_t received = 0;
    // Cancels from inside the progress report once 4096 bytes are in, that is, while the download
    // is still being awaited. The handler refers to the local variables, which live until the end
    // of the test.
    oneDrive.AddDownloadProgressHandler([&](const TransferProgressChangedEventArgs& progress) {
        received = progress.BytesTransferred;
        if (received >= 4096) {
            cancel.Cancel();
        }
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(WaitFor(oneDrive.DownloadFile(StorageFolderKind::Temporary, u"b"_s, u"d"_s, cancel.Token())),
                 OperationCanceledError);
    // About half the time of a full transfer, so a download that ran on to its end before throwing
    // would fail here.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_GE(received, 4096u);
    // The last reported count stays below the file size: the transfer stopped part way.
    EXPECT_LT(received, static_cast<std::uint64_t>(file.size()));
}

} // namespace
} // namespace vellora
