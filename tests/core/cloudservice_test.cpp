/*
 * Checks the HTTP layer under the cloud clients: which requests may carry the token, how error
 * statuses and broken transfers are told apart, and how listings, times and upload progress are
 * read. Requests go through a small CloudService subclass, through SendHttp or through the two API
 * clients to a local FakeHttpServer, whose handler makes the answer and whose requests list keeps
 * what arrived. WaitFor runs a coroutine to its end, so the checks after it see a finished
 * transfer. Where a test needs handler, host and token, it sets them before sending.
 */
#include "core/cloud/cloudservice.h"
#include "core/cloud/httpclientservice.h"
#include "core/cloud/progresshttpcontent.h"

#include "fakehttpserver.h"
#include "syncfakes.h"
#include "waitfor.h"

#include "common/jsonreader.h"
#include "contracts/platformerrors.h"
#include "localization/resources.h"
#include "platform/filestorageservice.h"

#include <QBuffer>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::FakeHttpRequest;
using test::FakeHttpResponse;
using test::FakeHttpServer;
using test::WaitFor;

// A drive listing whose entries name files as Google Drive version 3 does.
class ListingCloud final : public CloudService
{
public:
    using CloudService::CloudService;
    // What GetFiles returns, whatever its three arguments say, so a test decides the listing by
    // filling this.
    std::vector<CloudFile> files;
    // The service's own host, the only one the token goes to.
    QString host;

    QCoro::Task<std::vector<CloudFile>> GetFiles(QString, QString, QString) override
    {
        // A copy: a member named in co_return is moved from.
        std::vector<CloudFile> listed = files;
        co_return listed;
    }

protected:
    // Empty until a test sets it. An empty host matches no address, so a request that asks for the
    // token is then refused.
    QString ServiceHost() const override { return host; }
    // The base class finds the values of an entry by these three names, so the JSON in the listing
    // tests has to use the same keys.
    std::string GetModifiedDateTimePropertyName() const override { return "modifiedTime"; }
    std::string GetNamePropertyName() const override { return "name"; }
    std::string GetSizePropertyName() const override { return "size"; }
};

// The parsed array stays in a named variable because begin and end must come from one living
// object while the vector copies its elements.
std::vector<nlohmann::json> Entries(const char* json)
{
    const nlohmann::json array = Json::Parse(json);
    return std::vector<nlohmann::json>(array.begin(), array.end());
}

TEST(CloudRequests, WithoutTokenAnswer400AndSendNothing)
{
    FakeHttpServer server;
    // No token is set, so the 400 is made by the client itself: the server has no handler, and its
    // request list must stay empty.
    ListingCloud cloud;
    const HttpResponse response = WaitFor(cloud.Get(server.BaseUrl() + u"/files"_s));
    EXPECT_EQ(response.StatusCode, 400);
    EXPECT_TRUE(server.requests.empty());
}

TEST(CloudRequests, CarryNoCacheHeadersAndTheTokenOnlyWhenAsked)
{
    FakeHttpServer server;
    server.handler = [](const FakeHttpRequest&) { return FakeHttpResponse::Json("{}"); };
    ListingCloud cloud;
    cloud.host = server.BaseUrl();
    cloud.SetAccessToken(u"token-1"_s);
    WaitFor(cloud.Get(server.BaseUrl() + u"/a"_s));
    // The token is set and the host fits, yet the last argument is false, so this request must
    // leave the header out.
    WaitFor(cloud.Put(server.BaseUrl() + u"/b"_s, HttpContent::FromBytes("x"), false));
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[0].Header("authorization"), "Bearer token-1");
    EXPECT_FALSE(server.requests[1].Headers.contains("authorization"));
    for (const FakeHttpRequest& request : server.requests) {
        EXPECT_EQ(request.Header("cache-control"), "no-cache, no-store");
        EXPECT_EQ(request.Header("pragma"), "no-cache");
    }
}

// A 404 comes back as an ordinary response with its body, which the caller can inspect. The
// exception comes when EnsureSuccessStatusCode is called.
TEST(CloudRequests, ErrorStatusIsAnAnswerNotAFailure)
{
    FakeHttpServer server;
    server.handler = [](const FakeHttpRequest&) { return FakeHttpResponse::Json(R"({"error":1})", 404); };
    ListingCloud cloud;
    cloud.host = server.BaseUrl();
    cloud.SetAccessToken(u"t"_s);
    const HttpResponse response = WaitFor(cloud.Get(server.BaseUrl() + u"/missing"_s));
    EXPECT_EQ(response.StatusCode, 404);
    EXPECT_EQ(response.Body, R"({"error":1})");
    EXPECT_THROW(response.EnsureSuccessStatusCode(), HttpRequestError);
}

// The token goes only to the service's own host, and only over TLS or on this machine; the
// address is compared as parsed, so no spelling of another host passes.
TEST(CloudRequests, TokenGoesOnlyToTheServiceOverTlsOrOnThisMachine)
{
    struct Case
    {
        const char* service;
        const char* address;
        bool token;
    };
    // Rows with true show what counts as the same host: letter case, a final dot and the standard
    // port 443 make no difference, and plain HTTP passes for loopback names. Rows with false show
    // what breaks the match: another scheme or port, a longer host name, a name before an at sign,
    // which is user information and not the host, plain HTTP to a remote host, or an empty service
    // host.
    const Case cases[] = {
        {"https://example.org", "https://example.org/x", true},
        {"https://example.org/", "https://EXAMPLE.org.:443/x", true},
        {"https://example.org", "HTTPS://example.org/x", true},
        {"http://127.0.0.1:8", "http://127.0.0.1:8/x", true},
        {"http://localhost:8", "http://localhost:8/x", true},
        {"https://example.org", "http://example.org/x", false},
        {"https://example.org", "https://example.org:8443/x", false},
        {"https://example.org", "https://example.org.elsewhere.example/x", false},
        {"https://example.org", "https://example.org@elsewhere.example/x", false},
        {"https://example.org", "https://elsewhere.example/x", false},
        {"http://example.org", "http://example.org/x", false},
        {"http://127.0.0.1:8", "http://127.0.0.1:9/x", false},
        {"", "https://example.org/x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + c.address);
        ListingCloud cloud;
        cloud.host = QString::fromUtf8(c.service);
        cloud.SetAccessToken(u"t"_s);
        const QString address = QString::fromUtf8(c.address);
        if (c.token) {
            // GetRequest just builds the request, so the hosts in the table are not contacted.
            EXPECT_EQ(cloud.GetRequest(address, true).rawHeader("Authorization"), "Bearer t");
        } else {
            // A refused address throws instead of quietly going out without the token, so the
            // caller learns of it.
            EXPECT_THROW(cloud.GetRequest(address, true), NotSupportedError);
        }
        // Without the token the same addresses are accepted, even those refused above, and the
        // header stays away although a token is set.
        EXPECT_FALSE(cloud.GetRequest(address, false).hasRawHeader("Authorization"));
    }
    ListingCloud cloud;
    cloud.host = u"https://example.org"_s;
    // Neither address is absolute: the first is a bare path, the second has a host but no scheme.
    // That gives a different error from the one for a foreign host.
    EXPECT_THROW(cloud.GetRequest(u"files/x"_s, true), UriFormatError);
    EXPECT_THROW(cloud.GetRequest(u"//example.org/x"_s, true), UriFormatError);
}

TEST(CloudRequests, ServerThatIsGoneFailsTheRequest)
{
    // Borrows the port of a server that is gone at the end of the block, so the request meets an
    // address where nothing listens any more.
    quint16 port = 0;
    {
        FakeHttpServer server;
        port = server.Port();
    }
    ListingCloud cloud;
    cloud.host = u"http://127.0.0.1:%1"_s.arg(port);
    cloud.SetAccessToken(u"t"_s);
    try {
        WaitFor(cloud.Get(u"http://127.0.0.1:%1/x"_s.arg(port)));
        FAIL() << "no failure";
    } catch (const HttpRequestError& error) {
        // No status line arrived, so the status is 0 and the failure counts as one of connection.
        EXPECT_EQ(error.StatusCode(), 0);
        EXPECT_TRUE(error.IsConnectionError());
    }
}

TEST(CloudTimes, OffsetTimesBecomeUtc)
{
    struct Case
    {
        const char* json;
        std::optional<DateTime> expected;
    };
    // The offset is taken off: 10:00 at +01:00 is 09:00 UTC. A fraction of .250 survives as 250
    // milliseconds. A time without a zone is refused rather than taken for UTC, and an empty, null
    // or absent value gives no time instead of an exception.
    const Case cases[] = {
        {R"({"t":"2024-03-15T10:00:00+01:00"})", DateTime(2024, 3, 15, 9, 0, 0, 0, DateTimeKind::Utc)},
        {R"({"t":"2024-03-15T10:00:00.250Z"})", DateTime(2024, 3, 15, 10, 0, 0, 250, DateTimeKind::Utc)},
        {R"({"t":"2024-03-15T10:00:00"})", std::nullopt},
        {R"({"t":""})", std::nullopt},
        {R"({"t":null})", std::nullopt},
        {R"({"u":"2024-03-15T10:00:00Z"})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::optional<DateTime> time =
            CloudService::TryGetUtcDateTimeFromJsonElement(Json::Parse(c.json), "t");
        ASSERT_EQ(time.has_value(), c.expected.has_value());
        if (time) {
            // Ticks and kind are checked apart, so that the right number with a wrong kind fails
            // as well.
            EXPECT_EQ(time->Ticks(), c.expected->Ticks());
            EXPECT_EQ(time->Kind(), DateTimeKind::Utc);
        }
    }
}

TEST(CloudListing, FiltersAndOrdersByNameDescending)
{
    // Collects the log of both listings below. The null name and the missing size are skipped in
    // each, which makes the four lines counted at the end.
    test::RecordingLogger log;
    ListingCloud cloud(&log);
    const auto entries = Entries(R"([
        {"name":"vellora-sync-20240101.vlsync","id":"a","modifiedTime":"2024-01-05T00:00:00Z","size":"10"},
        {"name":"vellora-sync-20240102.vlsync","id":"b","modifiedTime":"2024-01-02T00:00:00Z","size":10},
        {"name":"notes.txt","id":"c","modifiedTime":"2024-01-02T00:00:00Z","size":"1"},
        {"name":"backup.vlsync","id":"d","modifiedTime":"2024-01-02T00:00:00Z","size":"1"},
        {"name":null,"id":"e","modifiedTime":"2024-01-02T00:00:00Z","size":"1"},
        {"name":"Sync","id":"f","modifiedTime":"2024-01-02T00:00:00Z"},
        {"name":"vellora-sync-20231231.vlsync","id":"g","modifiedTime":"2024-01-02T00:00:00Z","size":"7"}
    ])");
    // Three of seven entries pass: two lack a usable name or size, notes.txt has the wrong
    // extension and backup.vlsync lacks the prefix. Entry a was modified three days after b and
    // still sorts behind it.
    const std::vector<CloudFile> sync = cloud.ToSortedCloudFiles(entries, u".vlsync"_s, u"vellora-sync-"_s);
    ASSERT_EQ(sync.size(), 3u);
    // The later day first, whatever the modification times.
    EXPECT_EQ(sync[0].Id, u"b"_s);
    EXPECT_EQ(sync[1].Id, u"a"_s);
    EXPECT_EQ(sync[2].Id, u"g"_s);
    // A size as text and as a number read the same.
    EXPECT_EQ(sync[0].Size, 10);
    EXPECT_EQ(sync[1].Size, 10);

    // An empty prefix turns that filter off, so backup.vlsync joins the three, while notes.txt
    // still fails on its extension.
    const std::vector<CloudFile> all = cloud.ToSortedCloudFiles(entries, u".vlsync"_s, QString());
    EXPECT_EQ(all.size(), 4u);
    // The nameless entry and the folder without size are skipped, each logged.
    EXPECT_EQ(
        log.lines.count(u"2|Could not extract necessary properties from JsonElement to create CloudFile."_s),
        4);
}

// Unlike a missing size, which costs one entry, a size of -1 throws, and the caller gets no list.
TEST(CloudListing, SizeThatIsNoByteCountFailsTheListing)
{
    ListingCloud cloud;
    EXPECT_THROW(
        cloud.ToSortedCloudFiles(
            Entries(R"([{"name":"a.vlsync","id":"a","modifiedTime":"2024-01-05T00:00:00Z","size":"-1"}])"),
            u".vlsync"_s, QString()),
        FormatError);
}

TEST(CloudListing, NewerMeansMoreThanTenSecondsLater)
{
    ListingCloud cloud;
    const DateTime stamp(2024, 3, 15, 10, 0, 10, 0, DateTimeKind::Utc);
    cloud.files = {CloudFile{u"vellora-sync-20240315.vlsync"_s, u"x"_s, 1, stamp}};
    const DateTime tenSecondsBefore = stamp.AddSeconds(-10);
    // Despite its name, the call answers true when the newest file is later than the given time by
    // more than ten seconds. The file's 10:00:10 against 10:00:00 is exactly ten and gives false;
    // a time one tick earlier is enough for true.
    EXPECT_FALSE(WaitFor(cloud.CheckIfNewestFileIsOlderThan({}, {}, {}, tenSecondsBefore)));
    EXPECT_TRUE(WaitFor(cloud.CheckIfNewestFileIsOlderThan({}, {}, {}, tenSecondsBefore.AddTicks(-1))));
    cloud.files.clear();
    // Without files there is no newest one, and the result is empty rather than an error.
    EXPECT_FALSE(WaitFor(cloud.GetNewestFile({}, {}, {})));
}

TEST(ProgressContent, ReportsEveryBufferWithTheRunningCount)
{
    const QByteArray bytes(2500, 'v');
    auto source = std::make_unique<QBuffer>();
    source->setData(bytes);
    source->open(QIODevice::ReadOnly);
    std::vector<std::int64_t> reported;
    // Buffers of 1024 split the 2500 bytes into 1024, 1024 and 452, and the callback gets the
    // running total after each. The loop below asks for 4096 at a time, so the steps follow the
    // buffer size and not the size of the read.
    ProgressHttpContent content(std::move(source), 1024,
                                [&reported](std::int64_t n) { reported.push_back(n); });
    EXPECT_EQ(content.size(), 2500);
    QByteArray read;
    while (!content.atEnd()) {
        read += content.read(4096);
    }
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(reported, (std::vector<std::int64_t>{1024, 2048, 2500}));
}

// The constructor itself throws, so content without a source, or with a buffer that could hold no
// byte, can't reach a request.
TEST(ProgressContent, RefusesNoSourceAndEmptyBuffer)
{
    EXPECT_THROW(ProgressHttpContent(nullptr, 1024, {}), ArgumentError);
    EXPECT_THROW(ProgressHttpContent(std::make_unique<QBuffer>(), 0, {}), ArgumentError);
}

TEST(ProgressContent, StreamsAnUploadToTheServer)
{
    FakeHttpServer server;
    server.handler = [](const FakeHttpRequest&) { return FakeHttpResponse::Json(R"({"id":"new"})"); };
    QByteArray bytes(2500, '\0');
    for (int i = 0; i < bytes.size(); ++i) {
        // The values repeat after 251 bytes, which doesn't divide 1024: the three buffers start
        // with 0, 20 and 40, so a lost or swapped buffer would change the body.
        bytes[i] = static_cast<char>(i % 251);
    }
    auto source = std::make_unique<QBuffer>();
    source->setData(bytes);
    source->open(QIODevice::ReadOnly);
    // The callback writes here through a reference, so this must outlive the request. The content
    // itself is moved into the request and can't be asked for its count afterwards.
    std::int64_t last = 0;
    auto content =
        std::make_unique<ProgressHttpContent>(std::move(source), 1024, [&last](std::int64_t n) { last = n; });
    ListingCloud cloud;
    cloud.host = server.BaseUrl();
    cloud.SetAccessToken(u"t"_s);
    const HttpResponse response = WaitFor(cloud.Send("POST", server.BaseUrl() + u"/upload"_s,
                                                     HttpContent::FromStream(std::move(content)), true));
    EXPECT_EQ(response.StatusCode, 200);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].Body, bytes);
    EXPECT_EQ(last, 2500);
}

TEST(HttpTransport, StreamsOnlyASuccessfulBodyIntoTheSink)
{
    FakeHttpServer server;
    const QByteArray file(3000, 'f');
    server.handler = [&file](const FakeHttpRequest& request) {
        return request.Path() == "/file" ? FakeHttpResponse{200, file, "application/octet-stream"}
                                         : FakeHttpResponse::Json(R"({"error":"gone"})", 404);
    };
    QNetworkAccessManager client;
    for (const char* path : {"/file", "/gone"}) {
        SCOPED_TRACE(path);
        // A new sink for each path, so the bytes of the first download can't be taken for output
        // of the failed one.
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        std::vector<std::int64_t> progress;
        HttpReceive receive;
        // The request gets a bare pointer: the sink stays with the test and has to live, and be
        // open for writing, until the transfer is over.
        receive.Sink = &sink;
        receive.Progress = [&progress](std::int64_t n) { progress.push_back(n); };
        const HttpResponse response =
            WaitFor(SendHttp(client, QNetworkRequest(QUrl(server.BaseUrl() + QString::fromLatin1(path))),
                             "GET", HttpContent::None(), std::move(receive)));
        // A success puts the 3000 bytes into the sink and leaves Body empty. The 404 does the
        // reverse, so the text of an error doesn't land in the file being downloaded.
        if (response.IsSuccessStatusCode()) {
            EXPECT_EQ(sink.data(), file);
            EXPECT_EQ(progress.back(), 3000);
            EXPECT_TRUE(response.Body.isEmpty());
        } else {
            EXPECT_TRUE(sink.data().isEmpty());
            EXPECT_EQ(response.Body, R"({"error":"gone"})");
        }
    }
}

// An answer is whole only when its body is: a connection that breaks off after the status line, or
// a server that stops sending, fails the request, streamed or not.
TEST(HttpTransport, AnAnswerCutShortIsAFailureNotAResponse)
{
    struct Case
    {
        const char* name;
        QByteArray raw;
        // Tells the server to hold the connection after the raw bytes, so that it is the transfer
        // timeout that ends the request.
        bool keepOpen;
    };
    // Complete headers that promise 100 bytes. The cases send 50 or none, so the status says 200
    // while the body falls short.
    const QByteArray head =
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 100\r\n"
        "Connection: close\r\n\r\n";
    const Case cases[] = {
        {"connection closed halfway", head + QByteArray(50, 'x'), false},
        {"no body at all", head, false},
        {"server stops sending", head + QByteArray(50, 'x'), true},
    };
    for (const Case& c : cases) {
        for (const bool streamed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (streamed ? ", streamed" : ", in memory"));
            FakeHttpServer server;
            server.handler = [&c](const FakeHttpRequest&) {
                FakeHttpResponse response;
                response.Raw = c.raw;
                response.KeepOpen = c.keepOpen;
                return response;
            };
            QNetworkAccessManager client;
            // Ends the case with the open connection after 300 milliseconds without data, instead
            // of leaving the test to hang.
            client.setTransferTimeout(300);
            QBuffer sink;
            sink.open(QIODevice::WriteOnly);
            HttpReceive receive;
            // Without a sink the body is gathered in memory, and both ways must notice the missing
            // bytes.
            if (streamed) {
                receive.Sink = &sink;
            }
            try {
                WaitFor(SendHttp(client, QNetworkRequest(QUrl(server.BaseUrl() + u"/file"_s)), "GET",
                                 HttpContent::None(), std::move(receive)));
                // FAIL would return from the test here and skip the remaining combinations of
                // three cases and two modes.
                ADD_FAILURE() << "a cut answer counted as complete";
            } catch (const HttpRequestError& error) {
                EXPECT_TRUE(error.IsIncompleteTransfer());
                EXPECT_EQ(error.Message(), Resources::TransferIncomplete());
            }
        }
    }
}

// A server that takes the request and never answers runs into the transfer timeout, which Qt
// reports as a cancellation: it is a connection failure, so that the sync names the server out of
// reach instead of "Operation canceled".
TEST(HttpTransport, AServerThatNeverAnswersIsAConnectionFailure)
{
    FakeHttpServer server;
    server.handler = [](const FakeHttpRequest&) {
        FakeHttpResponse response;
        // The start of a status line and nothing more: the client receives bytes but can't read a
        // status from them.
        response.Raw = "HTTP/1.1";
        response.KeepOpen = true;
        return response;
    };
    QNetworkAccessManager client;
    client.setTransferTimeout(300);
    try {
        WaitFor(SendHttp(client, QNetworkRequest(QUrl(server.BaseUrl() + u"/file"_s)), "GET",
                         HttpContent::None()));
        FAIL() << "an unanswered request counted as answered";
    } catch (const HttpRequestError& error) {
        EXPECT_EQ(error.StatusCode(), 0);
        EXPECT_TRUE(error.IsConnectionError()) << error.Message().toStdString();
        // An incomplete transfer is one whose headers did arrive, as in the test before; here the
        // wait ended earlier.
        EXPECT_FALSE(error.IsIncompleteTransfer());
    }
}

TEST(HttpTransport, FormFieldsAreEncodedInTheirOrder)
{
    // A blank becomes a plus sign, and slash, ampersand and colon are percent encoded, so an
    // ampersand in a value can't start a new field. The null value of x still writes its name and
    // equals sign.
    const HttpContent form = HttpContent::FormUrlEncoded(
        {{u"code"_s, u"4/a b&c"_s}, {u"redirect_uri"_s, u"velloraplus://msftlogin"_s}, {u"x"_s, QString()}});
    EXPECT_EQ(form.Bytes, "code=4%2Fa+b%26c&redirect_uri=velloraplus%3A%2F%2Fmsftlogin&x=");
    EXPECT_EQ(form.ContentType, "application/x-www-form-urlencoded");
}

TEST(HttpClientService, SendsTheTokenOnlyToTheServicesOwnHost)
{
    FakeHttpServer own;
    FakeHttpServer other;
    const auto picture = [](const FakeHttpRequest&) { return FakeHttpResponse{200, "png", "image/png"}; };
    own.handler = picture;
    other.handler = picture;
    test::FakeSettings settings;
    // Makes the first server the Graph host. The second runs on the same machine and differs by
    // its port, which is enough to lose the token.
    settings.m_MicrosoftGraphHost = own.BaseUrl();
    FileStorageService storage;
    HttpClientService client(storage, settings);
    for (FakeHttpServer* server : {&own, &other}) {
        // Both downloads are given the token. For the foreign host the client leaves it out and
        // still fetches the file, where GetRequest of the cloud service throws.
        auto file = WaitFor(client.DownloadFile(server->BaseUrl() + u"/picture.png"_s,
                                                StorageFolderKind::Temporary, u"picture.png"_s, u"token"_s));
        EXPECT_EQ(WaitFor(file->ReadAllBytesAsync()), "png");
    }
    EXPECT_EQ(own.requests.at(0).Header("authorization"), "Bearer token");
    EXPECT_FALSE(other.requests.at(0).Headers.contains("authorization"));

    // An error status throws here, so the body of a 404 isn't handed back as if it were the file.
    other.handler = [](const FakeHttpRequest&) { return FakeHttpResponse::WithStatus(404); };
    EXPECT_THROW(WaitFor(client.DownloadFile(other.BaseUrl() + u"/gone.png"_s, StorageFolderKind::Temporary,
                                             u"gone.png"_s, QString())),
                 HttpRequestError);
}

TEST(SimpleApiClient, FillsTheTokenAndFailsOnAnErrorStatus)
{
    FakeHttpServer server;
    server.handler = [](const FakeHttpRequest& request) {
        return request.Path() == "/v1.0/me/onenote/notebooks" ? FakeHttpResponse::Json(R"({"value":[]})")
                                                              : FakeHttpResponse::WithStatus(404);
    };
    QString token = u"first"_s;
    // The relative paths below are joined to this base, which gives /v1.0/me/onenote/notebooks as
    // the handler expects. The token comes from a function that is asked again for the next
    // request, so a renewed token takes effect without a new client.
    SimpleApiClient client(QUrl(server.BaseUrl() + u"/v1.0/"_s), [&token] { return token; });
    EXPECT_EQ(WaitFor(client.GetJsonAsync(u"me/onenote/notebooks"_s)), u"{\"value\":[]}"_s);
    token = u"second"_s;
    // The request goes out with the new token before its 404 turns into an exception, so the
    // server has it on its list.
    EXPECT_THROW(WaitFor(client.GetJsonAsync(u"me/missing"_s)), HttpRequestError);
    EXPECT_EQ(server.requests.at(0).Header("authorization"), "Bearer first");
    EXPECT_EQ(server.requests.at(1).Header("authorization"), "Bearer second");
    // The token function is required: without one the constructor throws, before a request can be
    // made.
    EXPECT_THROW(SimpleApiClient(QUrl(server.BaseUrl()), {}), ArgumentError);
}

} // namespace
} // namespace vellora
