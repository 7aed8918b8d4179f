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
#include <QJsonDocument>
#include <QJsonObject>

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
    std::map<QByteArray, QByteArray> folders; // path -> id
    std::map<QByteArray, QByteArray> files;   // name -> bytes
    int puts = 0;

    FakeHttpResponse Answer(const FakeHttpRequest& request)
    {
        const QByteArray path = QByteArray::fromPercentEncoding(request.Path());
        if (path == "/v1.0/me/drive") {
            return FakeHttpResponse::Json(R"({"quota":{"remaining":1000000000}})");
        }
        if (request.Method == "GET" && path.startsWith("/v1.0/me/drive/root:/")) {
            const QByteArray folder = path.mid(int(qstrlen("/v1.0/me/drive/root:/")));
            if (folders.count(folder) != 0) {
                return FakeHttpResponse::Json(R"({"id":")" + folders[folder] + "\"}");
            }
            return FakeHttpResponse::WithStatus(404);
        }
        if (request.Method == "GET" && path.startsWith("/v1.0/me/drive/items/") && path.contains(":/")) {
            return FakeHttpResponse::WithStatus(404);
        }
        if (request.Method == "POST" && path.endsWith("/children")) {
            const QByteArray parent = path.mid(int(qstrlen("/v1.0/me/drive/")));
            QByteArray prefix;
            for (const auto& [name, id] : folders) {
                if ("items/" + id + "/children" == parent) {
                    prefix = name + '/';
                }
            }
            const QByteArray name =
                QJsonDocument::fromJson(request.Body).object().value(u"name"_s).toString().toUtf8();
            const QByteArray id = "folder" + QByteArray::number(folders.size());
            folders[prefix + name] = id;
            return FakeHttpResponse::Json(R"({"id":")" + id + "\"}", 201);
        }
        if (request.Method == "GET" && path.endsWith("/children")) {
            QByteArray value;
            for (const auto& [name, bytes] : files) {
                value += QByteArray(value.isEmpty() ? "" : ",") + R"({"id":")" + name + R"(","name":")" +
                         name + R"(","file":{},"size":)" + QByteArray::number(bytes.size()) +
                         R"(,"lastModifiedDateTime":"2024-03-15T08:00:00Z"})";
            }
            return FakeHttpResponse::Json("{\"value\":[" + value + "]}");
        }
        if (request.Method == "PUT" && path.endsWith(":/content")) {
            const QList<QByteArray> parts = path.split(':');
            const QByteArray name = parts.at(parts.size() - 2).mid(1);
            files[name] = request.Body;
            ++puts;
            return FakeHttpResponse::Json(R"({"id":")" + name + "\"}", 201);
        }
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

class DriveSyncTest : public ::testing::Test, protected test::SyncWorld
{
protected:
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
        services.providers = {&oneDriveClient, &googleLegacy, &google, &webDavProvider};
        sync = std::make_unique<SyncService>(std::move(services));
    }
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
    settings.m_LastLocalDataChange = DateTime(2024, 3, 15, 10, 0, 1, 0, DateTimeKind::Utc);
    EXPECT_TRUE(WaitFor(sync->Upload(oneDriveClient, false)));
    EXPECT_EQ(graph.puts, 2);
    ASSERT_EQ(graph.files.size(), 1u);
    EXPECT_EQ(graph.files.begin()->first, "vellora-sync-20240315.vlsync");
    EXPECT_EQ(graph.files.begin()->second, QByteArray(files.size, 'x'));
    EXPECT_EQ(graph.folders.count("Vellora/Sync"), 1u);

    EXPECT_TRUE(WaitFor(sync->Download(oneDriveClient, false, false)));
    ASSERT_EQ(files.extracted.size(), 1);
    const QString localName = files.extracted.front().section(u'|', 0, 0);
    QFile downloaded(QDir(storage.GetTemporaryFolderPath()).filePath(localName));
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), graph.files.begin()->second);
}

} // namespace
} // namespace vellora
