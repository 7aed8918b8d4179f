/*
 * Runs whole uploads and downloads of the sync service through the real OneDrive and Google Drive
 * clients, with drives kept in memory answering their requests. A local HTTP server hands each
 * request to a drive's Answer, which picks a branch by method and path and keeps folders and bytes
 * for later requests. The tests freeze the clock and set the sync dates before building the
 * service, because the expected file name carries the day. They upload twice, look at what the
 * drive holds, then download and compare the bytes.
 */
#include "core/cloud/googledriveservicev2.h"
#include "core/cloud/googledriveservicev3.h"
#include "core/cloud/microsoftonedriveservice.h"

#include "fakehttpserver.h"
#include "syncfakes.h"
#include "waitfor.h"

#include "localization/localizedstrings.h"
#include "platform/filestorageservice.h"
#include "platform/webauthenticationservice.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::FakeHttpRequest;
using test::FakeHttpResponse;
using test::WaitFor;

// A OneDrive in memory behind the Graph requests the client sends: one root, folders by name,
// files by name with a fixed time.
class FakeGraphDrive
{
public:
    // Keys are full paths from the root without a leading slash, such as Vellora/Sync, so a lookup
    // by path needs no walk through the parents.
    std::map<QByteArray, QByteArray> folders; // path -> id
    // Keyed by bare name, whatever folder the upload went to, and the name serves as the item id
    // too. A second upload under the same name replaces the bytes and leaves one entry.
    std::map<QByteArray, QByteArray> files;   // name -> bytes
    // Counts replacements as well, so a test can tell two uploads from one although a single file
    // is left.
    int puts = 0;

    // The first branch that fits answers, so order matters: the two lookups by path come before
    // the branches that test just the end of the path. A request that fits nowhere gets 404.
    FakeHttpResponse Answer(const FakeHttpRequest& request)
    {
        const QByteArray path = QByteArray::fromPercentEncoding(request.Path());
        if (path == "/v1.0/me/drive") {
            return FakeHttpResponse::Json(R"({"quota":{"remaining":1000000000}})");
        }
        // What follows the prefix is the map key: a request ending in root:/Vellora/Sync looks for
        // Vellora/Sync.
        if (request.Method == "GET" && path.startsWith("/v1.0/me/drive/root:/")) {
            const QByteArray folder = path.mid(int(qstrlen("/v1.0/me/drive/root:/")));
            if (folders.count(folder) != 0) {
                return FakeHttpResponse::Json(R"({"id":")" + folders[folder] + "\"}");
            }
            return FakeHttpResponse::WithStatus(404);
        }
        // A file addressed by name below a folder is reported as not found even after an upload
        // stored it; stored files show up through the children listing instead.
        if (request.Method == "GET" && path.startsWith("/v1.0/me/drive/items/") && path.contains(":/")) {
            return FakeHttpResponse::WithStatus(404);
        }
        if (request.Method == "POST" && path.endsWith("/children")) {
            const QByteArray parent = path.mid(int(qstrlen("/v1.0/me/drive/")));
            // Finds the parent by its id and puts its path in front. With Vellora stored as
            // folder0, a post to items/folder0/children for Sync makes the key Vellora/Sync; a
            // parent that matches no id, such as the root, leaves the prefix empty.
            QByteArray prefix;
            for (const auto& [name, id] : folders) {
                if ("items/" + id + "/children" == parent) {
                    prefix = name + '/';
                }
            }
            const QByteArray name =
                QJsonDocument::fromJson(request.Body).object().value(u"name"_s).toString().toUtf8();
            // The number of folders so far gives the id: folder0, then folder1. Ids stay distinct
            // as long as no folder is removed or created twice.
            const QByteArray id = "folder" + QByteArray::number(folders.size());
            folders[prefix + name] = id;
            return FakeHttpResponse::Json(R"({"id":")" + id + "\"}", 201);
        }
        // Lists the stored files for whatever folder is asked, since they aren't kept per folder.
        // Their fixed time of 08:00 lies before the last sync at 09:00 that the fixture sets.
        if (request.Method == "GET" && path.endsWith("/children")) {
            QByteArray value;
            for (const auto& [name, bytes] : files) {
                value += QByteArray(value.isEmpty() ? "" : ",") + R"({"id":")" + name + R"(","name":")" +
                         name + R"(","file":{},"size":)" + QByteArray::number(bytes.size()) +
                         R"(,"lastModifiedDateTime":"2024-03-15T08:00:00Z"})";
            }
            return FakeHttpResponse::Json("{\"value\":[" + value + "]}");
        }
        // The name sits between the last two colons: items/folder1:/a.vlsync:/content splits into
        // three parts, the last but one is /a.vlsync, and mid(1) drops the slash.
        if (request.Method == "PUT" && path.endsWith(":/content")) {
            const QList<QByteArray> parts = path.split(':');
            const QByteArray name = parts.at(parts.size() - 2).mid(1);
            files[name] = request.Body;
            ++puts;
            return FakeHttpResponse::Json(R"({"id":")" + name + "\"}", 201);
        }
        // Cutting off the prefix and the /content end leaves the id, which is the file name here.
        // An unknown id falls through to the final 404.
        if (request.Method == "GET" && path.endsWith("/content")) {
            const QByteArray id =
                path.mid(int(qstrlen("/v1.0/me/drive/items/"))).chopped(int(qstrlen("/content")));
            if (files.count(id) != 0) {
                return FakeHttpResponse{200, files[id], "application/octet-stream"};
            }
        }
        return FakeHttpResponse::WithStatus(404);
    }
};

// Wires the real OneDrive client into a sync service over SyncWorld's fakes. Members are destroyed
// in reverse order, so sync goes before the client whose address it was given.
class DriveSyncTest : public ::testing::Test, protected test::SyncWorld
{
protected:
    // Dates, host and token are in place before the service is built at the end. The local change
    // at 09:55 falls after the last sync at 09:00, so there is something to upload.
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(u"en"_s);
        DateTime::SetClock([] { return DateTime(2024, 3, 15, 10, 0, 0, 0, DateTimeKind::Utc); });
        settings.m_SyncPassword = u"secret"_s;
        settings.m_RefreshToken = u"refresh"_s;
        settings.m_LastSyncDate = DateTime(2024, 3, 15, 9, 0, 0, 0, DateTimeKind::Utc);
        settings.m_LastLocalDataChange = DateTime(2024, 3, 15, 9, 55, 0, 0, DateTimeKind::Utc);
        settings.m_MicrosoftGraphHost = server.BaseUrl();
        server.handler = [this](const FakeHttpRequest& request) { return graph.Answer(request); };
        oneDriveClient.SetAccessToken(u"token"_s);
        SyncServiceServices services = Services();
        // Replaces the provider list so that the OneDrive place holds the client under test; the
        // other three come from SyncWorld.
        services.providers = {&oneDriveClient, &googleLegacy, &google, &webDavProvider};
        sync = std::make_unique<SyncService>(std::move(services));
    }
    // The clock is set for the whole process, so later tests would run at the frozen time if it
    // were not put back.
    void TearDown() override { DateTime::SetClock({}); }

    test::FakeHttpServer server;
    FakeGraphDrive graph;
    WebAuthenticationService web;
    FileStorageService storage;
    MicrosoftOneDriveService oneDriveClient{storage, settings, web};
    std::unique_ptr<SyncService> sync;
};

TEST_F(DriveSyncTest, TwoUploadsADayLeaveOneFileAndADownloadGetsItBack)
{
    EXPECT_TRUE(WaitFor(sync->Upload(oneDriveClient, false)));
    // One second past the frozen clock, and so later than a sync date that the first upload took
    // from that clock: the data counts as changed again.
    settings.m_LastLocalDataChange = DateTime(2024, 3, 15, 10, 0, 1, 0, DateTimeKind::Utc);
    EXPECT_TRUE(WaitFor(sync->Upload(oneDriveClient, false)));
    EXPECT_EQ(graph.puts, 2);
    ASSERT_EQ(graph.files.size(), 1u);
    EXPECT_EQ(graph.files.begin()->first, "vellora-sync-20240315.vlsync");
    EXPECT_EQ(graph.files.begin()->second, QByteArray(files.size, 'x'));
    EXPECT_EQ(graph.folders.count("Vellora/Sync"), 1u);

    EXPECT_TRUE(WaitFor(sync->Download(oneDriveClient, false, false)));
    ASSERT_EQ(files.extracted.size(), 1);
    // An extracted entry joins its fields with a bar, and the first is the name of the downloaded
    // file in the temporary folder.
    const QString localName = files.extracted.front().section(u'|', 0, 0);
    QFile downloaded(QDir(storage.GetTemporaryFolderPath()).filePath(localName));
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), graph.files.begin()->second);
}

// Google Drive in memory behind the requests of both clients: version 2 (folders by title and
// parent, a media upload then its metadata, a download through the file's downloadUrl) and
// version 3 (the application data space, a multipart upload, alt=media).
class FakeGoogleDrive
{
public:
    // Files and folders share this type. The parent is the id of the containing folder, or the
    // literal root or appDataFolder.
    struct Item
    {
        QByteArray id;
        QByteArray name;
        QByteArray parent;
        bool folder = false;
        QByteArray bytes;
    };
    // Find returns pointers into this vector, so they hold only until the next push_back.
    std::vector<Item> items;
    QString base;
    // Counts requests that carry file bytes, new or replacing; creating a folder or naming an
    // upload doesn't count.
    int uploads = 0;

    // The value of a condition "<key>='<value>'" of the query, or empty.
    static QByteArray Condition(const QByteArray& query, const QByteArray& key)
    {
        const QRegularExpression pattern(QString::fromLatin1(key) + u"='([^']*)'"_s);
        return pattern.match(QString::fromUtf8(query)).captured(1).toUtf8();
    }
    // Reads the folder id from a condition such as 'g1'+in+parents, giving g1, or empty without
    // one. The pattern looks for plus signs because percent decoding leaves them as they are.
    static QByteArray Parent(const QByteArray& query)
    {
        const QRegularExpression pattern(u"'([^']*)'\\+in\\+parents"_s);
        return pattern.match(QString::fromUtf8(query)).captured(1).toUtf8();
    }
    Item* Find(const QByteArray& id)
    {
        for (Item& item : items) {
            if (item.id == id) {
                return &item;
            }
        }
        return nullptr;
    }
    // Ids run g1, g2 and so on, and stay unique because nothing is removed from items.
    QByteArray NewId() const { return "g" + QByteArray::number(items.size() + 1); }

    // The file part of a multipart body.
    static QByteArray FilePart(const FakeHttpRequest& request)
    {
        const QByteArray type = request.Header("content-type");
        const QByteArray boundary = "--" + type.mid(type.indexOf("boundary=") + 9).replace("\"", "");
        const qsizetype part = request.Body.indexOf("name=\"file\"");
        // The part's own headers end at the first blank line after its name; adding four steps
        // over that to the first byte of the file.
        const qsizetype start = request.Body.indexOf("\r\n\r\n", part) + 4;
        // The line break before the boundary belongs to the delimiter, so searching for both
        // together keeps it out of the file bytes.
        const qsizetype end = request.Body.indexOf("\r\n" + boundary, start);
        return request.Body.mid(start, end - start);
    }

    // The versions name the same facts differently, and each client reads just its own names.
    // Sizes are written as text, and a version 2 folder carries none.
    QByteArray Listed(const Item& item, bool v3) const
    {
        if (v3) {
            return R"({"id":")" + item.id + R"(","name":")" + item.name + R"(","size":")" +
                   QByteArray::number(item.bytes.size()) + R"(","modifiedTime":"2024-03-15T08:00:00Z"})";
        }
        return R"({"id":")" + item.id + R"(","title":")" + item.name + "\"" +
               (item.folder ? QByteArray()
                            : R"(,"fileSize":")" + QByteArray::number(item.bytes.size()) + "\"") +
               R"(,"modifiedDate":"2024-03-15T08:00:00Z"})";
    }

    // Serves both versions from one item list. The exact listing path is tested before the request
    // for a single file, whose prefix would match it too.
    FakeHttpResponse Answer(const FakeHttpRequest& request)
    {
        const QByteArray path = request.Path();
        const QByteArray query = QByteArray::fromPercentEncoding(request.Query());
        if (path == "/drive/v2/about/") {
            return FakeHttpResponse::Json(R"({"quotaBytesTotal":"1000000000","quotaBytesUsed":"0"})");
        }
        if (path == "/drive/v3/about/") {
            return FakeHttpResponse::Json(R"({"storageQuota":{"limit":"1000000000","usage":"0"}})");
        }
        if (request.Method == "GET" && (path == "/drive/v2/files/" || path == "/drive/v3/files/")) {
            const bool v3 = path.startsWith("/drive/v3");
            const bool folders = query.contains("mimeType='application/vnd.google-apps.folder'");
            const QByteArray name = Condition(query, v3 ? "name" : "title");
            const QByteArray parent = Parent(query);
            QByteArray listed;
            for (const Item& item : items) {
                // Skips items that miss a condition of the query; an absent name or parent doesn't
                // filter. The exception is a version 2 folder search without a parent, which finds
                // top-level folders alone, so a folder inside g1 is left out.
                if (item.folder != folders || (!name.isEmpty() && item.name != name) ||
                    (!parent.isEmpty() && item.parent != parent) ||
                    (parent.isEmpty() && !v3 && folders && item.parent != "root")) {
                    continue;
                }
                listed += (listed.isEmpty() ? "" : ",") + Listed(item, v3);
            }
            return FakeHttpResponse::Json((v3 ? "{\"files\":[" : "{\"items\":[") + listed + "]}");
        }
        if (request.Method == "POST" && path == "/drive/v2/files/") {
            const QJsonObject metadata = QJsonDocument::fromJson(request.Body).object();
            const QJsonValue parents = metadata.value(u"parents"_s);
            Item folder{NewId(),
                        metadata.value(u"title"_s).toString().toUtf8(),
                        parents.isArray()
                            ? parents.toArray().at(0).toObject().value(u"id"_s).toString().toUtf8()
                            : QByteArray("root"),
                        true,
                        {}};
            items.push_back(folder);
            return FakeHttpResponse::Json(R"({"id":")" + folder.id + "\"}");
        }
        // First half of a version 2 upload: the body is bare bytes without a name, so the item
        // waits as Untitled until the metadata request below names and moves it.
        if (request.Method == "POST" && path == "/upload/drive/v2/files/") {
            ++uploads;
            items.push_back(Item{NewId(), "Untitled", "root", false, request.Body});
            return FakeHttpResponse::Json(R"({"id":")" + items.back().id + "\"}");
        }
        if (request.Method == "PUT" && path.startsWith("/drive/v2/files/")) {
            Item* item = Find(path.mid(16));
            const QJsonObject metadata = QJsonDocument::fromJson(request.Body).object();
            item->name = metadata.value(u"title"_s).toString().toUtf8();
            item->parent =
                metadata.value(u"parents"_s).toArray().at(0).toObject().value(u"id"_s).toString().toUtf8();
            return FakeHttpResponse::Json(R"({"id":")" + item->id + "\"}");
        }
        // Replaces the bytes and leaves id, name and parent alone, so a second upload on the same
        // day still ends with one file. Version 2 does this with PUT, version 3 with PATCH.
        if ((request.Method == "PUT" || request.Method == "PATCH") && path.startsWith("/upload/drive/")) {
            ++uploads;
            Item* item = Find(path.mid(path.lastIndexOf('/') + 1));
            item->bytes = request.Body;
            return FakeHttpResponse::Json(R"({"id":")" + item->id + "\"}");
        }
        if (request.Method == "POST" && path == "/upload/drive/v3/files/") {
            ++uploads;
            // The body mixes JSON with file bytes and can't be parsed as a whole, so the name is
            // picked out by pattern.
            const QRegularExpression named(u"\"name\":\"([^\"]*)\""_s);
            const QByteArray name = named.match(QString::fromUtf8(request.Body)).captured(1).toUtf8();
            items.push_back(Item{NewId(), name, "appDataFolder", false, FilePart(request)});
            return FakeHttpResponse::Json(R"({"id":")" + items.back().id + "\"}");
        }
        // Gives an address instead of bytes: for g3 the base plus /content/g3, which the next
        // branch serves.
        if (request.Method == "GET" && path.startsWith("/drive/v2/files/")) {
            const QByteArray id = path.mid(16);
            return FakeHttpResponse::Json(R"({"id":")" + id + R"(","downloadUrl":")" + base.toUtf8() +
                                          "/content/" + id + "\"}");
        }
        if (request.Method == "GET" && (path.startsWith("/content/") || query == "alt=media")) {
            if (const Item* item = Find(path.mid(path.lastIndexOf('/') + 1))) {
                return FakeHttpResponse{200, item->bytes, "application/octet-stream"};
            }
        }
        return FakeHttpResponse::WithStatus(404);
    }
};

// Both Google clients through the sync service: two uploads of a day leave one file, and a
// download brings it back whole to the restore.
TEST(GoogleDriveSync, UploadDownloadAndRestoreThroughEachClient)
{
    LocalizedStrings::SetLanguage(u"en"_s);
    DateTime::SetClock([] { return DateTime(2024, 3, 15, 10, 0, 0, 0, DateTimeKind::Utc); });
    for (const int version : {2, 3}) {
        SCOPED_TRACE(version);
        // World, server, drive and clients are new in each round, so version 3 can't find files
        // that version 2 left behind.
        test::SyncWorld world;
        world.settings.m_SyncPassword = u"secret"_s;
        world.settings.m_RefreshToken = u"refresh"_s;
        world.settings.m_LastSyncDate = DateTime(2024, 3, 15, 9, 0, 0, 0, DateTimeKind::Utc);
        world.settings.m_LastLocalDataChange = DateTime(2024, 3, 15, 9, 55, 0, 0, DateTimeKind::Utc);
        test::FakeHttpServer server;
        FakeGoogleDrive drive;
        drive.base = server.BaseUrl();
        server.handler = [&drive](const FakeHttpRequest& request) { return drive.Answer(request); };
        world.settings.m_GoogleApisHost = server.BaseUrl();
        WebAuthenticationService web;
        FileStorageService storage;
        GoogleDriveServicev2 v2{storage, world.settings, web};
        GoogleDriveServicev3 v3{storage, world.settings, web};
        v2.SetAccessToken(u"token"_s);
        v3.SetAccessToken(u"token"_s);
        // The cast gives both branches one type, so the conditional yields a reference to the
        // chosen client and copies nothing.
        ICloudDriveService& client = version == 2 ? static_cast<ICloudDriveService&>(v2) : v3;
        SyncServiceServices services = world.Services();
        services.providers = {&world.oneDrive, &v2, &v3, &world.webDavProvider};
        SyncService sync(std::move(services));

        EXPECT_TRUE(WaitFor(sync.Upload(client, false)));
        world.settings.m_LastLocalDataChange = DateTime(2024, 3, 15, 10, 0, 1, 0, DateTimeKind::Utc);
        EXPECT_TRUE(WaitFor(sync.Upload(client, false)));
        EXPECT_EQ(drive.uploads, 2);
        QList<QByteArray> stored;
        for (const FakeGoogleDrive::Item& item : drive.items) {
            // Folders made on the way are left out, so the list must hold exactly the one file
            // name.
            if (!item.folder) {
                stored << item.name;
                EXPECT_EQ(item.bytes, QByteArray(world.files.size, 'x'));
            }
        }
        EXPECT_EQ(stored, QList<QByteArray>{"vellora-sync-20240315.vlsync"});

        EXPECT_TRUE(WaitFor(sync.Download(client, false, false)));
        ASSERT_EQ(world.files.extracted.size(), 1);
        QFile downloaded(QDir(storage.GetTemporaryFolderPath())
                             .filePath(world.files.extracted.front().section(u'|', 0, 0)));
        ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
        EXPECT_EQ(downloaded.readAll(), QByteArray(world.files.size, 'x'));
        // A transfer can report success and still have shown the user a message, so the messages
        // are checked too and printed on failure.
        EXPECT_TRUE(world.messages.shown.isEmpty()) << world.messages.shown.join(u'\n').toStdString();
    }
    DateTime::SetClock({});
}

} // namespace
} // namespace vellora
