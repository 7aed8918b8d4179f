/*
 * Runs the OneNote service against an HTTP server on loopback and checks both the requests it
 * sends and the values it returns. A test fills a map of exact request targets with canned answers
 * or installs a pager that computes them; the server's handler looks in the map first, then asks
 * the pager, and otherwise answers 404. WaitFor drives the service's coroutines to their end,
 * after which a test inspects the recorded requests, the text cache or the launcher's list of
 * links. Requests pile up on the server, so a test that counts them has to clear the list or
 * reckon with the earlier ones.
 */
#include "core/cloud/onenoteservice.h"

#include "fakehttpserver.h"
#include "syncfakes.h"
#include "waitfor.h"

#include "contracts/ilauncherservice.h"
#include "platform/filecachingservice.h"
#include "platform/webauthenticationservice.h"

#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::FakeHttpRequest;
using test::FakeHttpResponse;
using test::FakeHttpServer;
using test::WaitFor;

class NoBrowser final : public IWebAuthenticationBroker
{
public:
    // Finishes at once without a browser; the tests rely on the token set in SetUp instead of a
    // sign-in.
    QCoro::Task<QString> AuthenticateAsync(const QUrl&, const QUrl&) override { co_return QString(); }
};

// Records a URI before reporting the result, so a launch that is refused still shows up in the
// list.
class RecordingLauncher final : public ILauncherService
{
public:
    QList<QUrl> launched;
    // Result reported for a URI; false plays a system that has no application for the link.
    bool handled = true;
    QCoro::Task<bool> LaunchUriAsync(QUrl uri) override
    {
        launched << uri;
        co_return handled;
    }
    QCoro::Task<bool> LaunchFileAsync(IStorageFileWrapper&) override { co_return false; }
    QCoro::Task<bool> LaunchFolderAsync(IStorageFolderWrapper&) override { co_return false; }
};

// Goes behind a me, groups or sites prefix. The answers map compares the whole target, so the
// order and the punctuation have to match the request byte for byte.
const QByteArray Expansion = "/onenote/"
                             "notebooks?expand=sections,sectionGroups(expand=sections,sectionGroups(levels="
                             "max;expand=sections;$select=id,name))";
// Begins at /pages because the tests put the path of a section in front of it and a top or skip
// parameter behind it.
const QByteArray Selection = "/pages?$select=id,title,links,level,order&$orderby=order&pagelevel=true";

// The Graph service on loopback: answers by request target; the cache in a scratch folder.
class OneNote : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The service already exists when SetUp runs, so the loopback address reaches it through
        // the settings object it was given.
        settings.m_MicrosoftGraphHost = server.BaseUrl();
        server.handler = [this](const FakeHttpRequest& request) {
            // Fixed answers win over the pager, which lets a test replace a single portion of a
            // paged section, as is done for section y below.
            const auto answer = answers.find(request.Target);
            if (answer != answers.end()) {
                return answer->second;
            }
            return pager ? pager(request) : FakeHttpResponse::WithStatus(404);
        };
        service.SetAccessToken(u"token"_s);
    }

    // Prefix for absolute links inside answers; request targets start at /v1.0 and carry neither
    // scheme nor host.
    QByteArray Root() const { return server.BaseUrl().toUtf8() + "/v1.0"; }

    // A section of `total` pages served `size` at a time after the first request, each portion
    // naming the next by an absolute link.
    void ServePages(const QByteArray& first, int total, int size)
    {
        // The numbers and the path are captured by value, because the server calls this after
        // ServePages has returned.
        pager = [this, first, total, size](const FakeHttpRequest& request) {
            int from = 0;
            // The first target starts at page 0. Other targets must be next links, whose from
            // parameter is the index of the first page in the portion.
            if (request.Target != "/v1.0/" + first) {
                const QUrlQuery query(QString::fromUtf8(request.Query()));
                if (!request.Target.startsWith("/v1.0/next?")) {
                    return FakeHttpResponse::WithStatus(404);
                }
                from = query.queryItemValue(u"from"_s).toInt();
            }
            QByteArray body = "{";
            // A link is given only while pages remain: with 250 pages by 100, the portions from 0
            // and 100 name a next one, and the portion from 200 does not, as 300 is past the
            // total.
            if (from + size < total) {
                body += "\"@odata.nextLink\":\"" + Root() + "/next?from=" + QByteArray::number(from + size) +
                        "\",";
            }
            body += "\"value\":[";
            // The last portion may be short: 250 pages by 37 end with one that starts at 222 and
            // holds 28.
            for (int i = from; i < std::min(total, from + size); ++i) {
                body += (i > from ? "," : "") + QByteArray("{\"id\":\"p") + QByteArray::number(i) +
                        "\",\"title\":\"Page " + QByteArray::number(i) +
                        "\",\"order\":" + QByteArray::number(i) + "}";
            }
            return FakeHttpResponse::Json(body + "]}");
        };
    }

    // The order of these members matters. They are constructed from top to bottom, so the scratch
    // folder exists before the cache takes its path, and everything the service refers to exists
    // before the service; destruction runs the other way and ends the service first.
    FakeHttpServer server;
    std::map<QByteArray, FakeHttpResponse> answers;
    std::function<FakeHttpResponse(const FakeHttpRequest&)> pager;
    test::FakeSettings settings;
    WebAuthenticationService web{std::make_shared<NoBrowser>()};
    QTemporaryDir scratch;
    FileCachingService cache{scratch.path()};
    RecordingLauncher launcher;
    OneNoteService service{cache, launcher, settings, web};
};

// Every portion is read, whatever size the service gives them, and the pages keep their order.
TEST_F(OneNote, ASectionGivesAllItsPagesInOrder)
{
    // Holds a callable rather than a task, so that each portion size gets a coroutine of its own.
    struct Case
    {
        const char* name;
        QByteArray first;
        std::function<QCoro::Task<std::vector<OneNotePage>>()> list;
    };
    // The ids contain characters that must be escaped: s!1 is expected as s%211, site,1 as
    // site%2C1 and t/1 as t%2F1, where a bare slash would add a path segment. Own sections are
    // asked for with top=100, those of sites and teams with skip=0.
    const Case cases[] = {
        {"own", "me/onenote/sections/s%211" + Selection + "&top=100",
         [this] { return service.GetPagesFromSection(u"s!1"_s); }},
        {"site", "sites/site%2C1/onenote/sections/s%211" + Selection + "&skip=0",
         [this] { return service.GetPagesFromSectionInSite(u"site,1"_s, u"s!1"_s); }},
        {"team", "groups/t%2F1/onenote/sections/s%211" + Selection + "&skip=0",
         [this] { return service.GetPagesFromSectionInTeam(u"t/1"_s, u"s!1"_s); }},
    };
    for (const Case& c : cases) {
        for (int size : {100, 37, 250}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size));
            // Without this, front() and the count below would still see the requests of the
            // previous size.
            server.requests.clear();
            ServePages(c.first, 250, size);
            const std::vector<OneNotePage> pages = WaitFor(c.list());
            ASSERT_EQ(pages.size(), 250u);
            for (int i = 0; i < 250; ++i) {
                EXPECT_EQ(pages[i].Id, u"p"_s + QString::number(i));
            }
            EXPECT_EQ(server.requests.front().Target, "/v1.0/" + c.first);
            // Division rounded up: a size of 37 gives (250 + 36) / 37 = 7 requests, 100 gives 3
            // and 250 gives 1. One more would mean that the service asked again after the last
            // portion.
            EXPECT_EQ(server.requests.size(), static_cast<size_t>((250 + size - 1) / size));
        }
    }
    // A failing portion gives no pages at all, and a link away from the service is not followed.
    answers["/v1.0/me/onenote/sections/x" + Selection + "&top=100"] = FakeHttpResponse::Json(
        R"({"@odata.nextLink":"https://elsewhere.example/v1.0/next","value":[{"id":"a"}]})");
    EXPECT_TRUE(WaitFor(service.GetPagesFromSection(u"x"_s)).empty());
}

// A link of an answer that names another host, however it is spelt, is not followed: the token
// goes only to the configured service.
TEST_F(OneNote, LinksOfAnAnswerNeverTakeTheTokenElsewhere)
{
    FakeHttpServer elsewhere;
    elsewhere.handler = [](const FakeHttpRequest&) { return FakeHttpResponse::Json(R"({"value":[]})"); };
    const QByteArray other = "127.0.0.1:" + QByteArray::number(elsewhere.Port()) + "/v1.0/next";
    const QByteArray own = "127.0.0.1:" + QByteArray::number(server.Port());
    const QByteArray links[] = {
        "//" + other,                  // scheme-relative
        "HTTP://" + other,             // the scheme in capitals
        Root() + "/" + "//" + other,   // the root, then a scheme-relative link
        "http://" + own + "@" + other, // the own host as user name
        "http://" + other,             // plainly elsewhere
    };
    for (const QByteArray& link : links) {
        SCOPED_TRACE(link.toStdString());
        // Each round overwrites the same entry, so the first request succeeds and only the link in
        // its answer differs.
        answers["/v1.0/me/onenote/sections/x" + Selection + "&top=100"] =
            FakeHttpResponse::Json(R"({"@odata.nextLink":")" + link + R"(","value":[{"id":"a"}]})");
        WaitFor(service.GetPagesFromSection(u"x"_s));
        EXPECT_TRUE(elsewhere.requests.empty());
        // Keeps a request caused by one link from being reported again for the links after it.
        elsewhere.requests.clear();
    }
    // The own host, spelt in capitals, is still the own host.
    ServePages("me/onenote/sections/y" + Selection + "&top=100", 3, 2);
    answers["/v1.0/me/onenote/sections/y" + Selection + "&top=100"] = FakeHttpResponse::Json(
        R"({"@odata.nextLink":"HTTP://127.0.0.1:)" + QByteArray::number(server.Port()) +
        R"(/v1.0/next?from=2","value":[{"id":"a"},{"id":"b"}]})");
    EXPECT_EQ(WaitFor(service.GetPagesFromSection(u"y"_s)).size(), 3u);
    EXPECT_EQ(server.requests.back().Header("authorization"), "Bearer token");
}

TEST_F(OneNote, ContentSplitsIntoHtmlAndInk)
{
    using Pair = std::pair<QString, QString>;
    EXPECT_EQ(OneNoteService::SplitContent(u"<html>X</html><inkml:ink>Y</inkml:ink>"_s),
              (Pair{u"<html>X</html>"_s, u"<inkml:ink>Y</inkml:ink>"_s}));
    // Multipart text: boundary lines and line breaks around the parts are dropped, tags may carry
    // attributes, and of two ink elements the first is taken.
    EXPECT_EQ(
        OneNoteService::SplitContent(
            u"--b\r\n<html lang=\"de\">X</html>\r\n--b\r\n<inkml:ink a>1</inkml:ink><inkml:ink>2</inkml:ink>"_s),
        (Pair{u"<html lang=\"de\">X</html>"_s, u"<inkml:ink a>1</inkml:ink>"_s}));
    EXPECT_EQ(OneNoteService::SplitContent(u"<inkml:ink>Y</inkml:ink>"_s),
              (Pair{QString(), u"<inkml:ink>Y</inkml:ink>"_s}));
    // A closing tag ahead of the opening one encloses nothing, so both halves stay empty.
    EXPECT_EQ(OneNoteService::SplitContent(u"</html><html>"_s), (Pair{}));

    // The two query parameters belong to the key; a request without them would get 404.
    answers["/v1.0/groups/t1/onenote/pages/p1/content?preAuthenticated=true&includeInkML=true"] =
        FakeHttpResponse{200, "<html>T</html>", "text/html"};
    EXPECT_EQ(WaitFor(service.GetPageHtmlContentWithInkmlByTeam(u"t1"_s, u"p1"_s)),
              (Pair{u"<html>T</html>"_s, QString()}));
    // No answer is registered for this page, so the server replies 404 and the service gives an
    // empty pair instead of throwing.
    EXPECT_EQ(WaitFor(service.GetPageHtmlContentWithInkml(u"missing"_s)), (Pair{}));
}

TEST_F(OneNote, HierarchiesAreCachedPerSiteAndForgottenTogether)
{
    answers["/v1.0/me" + Expansion] = FakeHttpResponse::Json(
        R"({"value":[{"displayName":"Mine","id":"n1","sections":[{"displayName":"S","id":"s1"}]},{"displayName":"Empty","id":"n2"}]})");
    // The own hierarchy keeps an empty notebook, and the cache writes its missing lists as null.
    const std::vector<Notebook> own = WaitFor(service.GetHierarchy(false));
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].Sections->at(0).Id, u"s1"_s);
    EXPECT_TRUE(WaitFor(cache.GetText(u"onenotenotebooks"_s))
                    .contains(uR"("DisplayName":"Empty","Id":"n2","Sections":null,"SectionGroups":null)"_s));
    // Served from the cache: after two calls the server has still seen a single request.
    EXPECT_EQ(WaitFor(service.GetHierarchy(false)).size(), 2u);
    EXPECT_EQ(server.requests.size(), 1u);

    // The hierarchy of a site is put together from the joined teams, the notebooks of each team
    // and those of the site itself.
    answers["/v1.0/me/joinedTeams"] =
        FakeHttpResponse::Json(R"({"value":[{"id":"t1","displayName":"Class 7b"}]})");
    // Bare has neither sections nor section groups and is left out of the site's result below,
    // whereas Empty was kept in the own hierarchy. Site A stays because it has a section group.
    answers["/v1.0/groups/t1" + Expansion] = FakeHttpResponse::Json(
        R"({"value":[{"displayName":"Team book","id":"tn","sections":[{"displayName":"TS","id":"ts"}]},{"displayName":"Bare","id":"b"}]})");
    answers["/v1.0/sites/a" + Expansion] = FakeHttpResponse::Json(
        R"({"value":[{"displayName":"Site A","id":"sa","sectionGroups":[{"id":"g"}]}]})");
    answers["/v1.0/sites/b" + Expansion] = FakeHttpResponse::Json(R"({"value":[]})");
    server.requests.clear();
    const std::vector<Notebook> siteA = WaitFor(service.GetHierarchyBySite(u"a"_s, false));
    ASSERT_EQ(siteA.size(), 2u);
    EXPECT_TRUE(siteA[0].IsTeamsNotebook);
    EXPECT_EQ(siteA[0].TeamsId, u"t1"_s);
    EXPECT_EQ(siteA[0].Sections->at(0).Id, u"ts"_s);
    EXPECT_TRUE(siteA[1].IsSiteNotebook);
    EXPECT_EQ(siteA[1].SiteId, u"a"_s);
    // Another site is not served the first one's notebooks.
    EXPECT_EQ(WaitFor(service.GetHierarchyBySite(u"b"_s, false)).size(), 1u);
    // Three requests for each of the two sites: the joined teams, the notebooks of t1 and those of
    // the site. The repeated call for a must leave the count at 6.
    EXPECT_EQ(server.requests.size(), 6u);
    // From the cache, with the kinds the service set.
    const std::vector<Notebook> again = WaitFor(service.GetHierarchyBySite(u"a"_s, false));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE(again[1].IsSiteNotebook);
    EXPECT_EQ(server.requests.size(), 6u);

    // One call without a site id removes the own entry and the entries of both sites.
    WaitFor(service.ForgetHierarchies());
    EXPECT_EQ(WaitFor(cache.GetText(u"onenotenotebooks"_s)), QString());
    EXPECT_EQ(WaitFor(cache.GetText(OneNoteService::SiteCacheKey(u"a"_s))), QString());
    EXPECT_EQ(WaitFor(cache.GetText(OneNoteService::SiteCacheKey(u"b"_s))), QString());

    // A failed load gives nothing and leaves no entry behind.
    WaitFor(cache.InsertText(u"onenotenotebooks"_s, u"not json"_s));
    // The cached text cannot be parsed and the server now answers 404, so neither source has a
    // hierarchy to offer. The unreadable entry has to be gone afterwards as well.
    answers.erase("/v1.0/me" + Expansion);
    EXPECT_TRUE(WaitFor(service.GetHierarchy(false)).empty());
    EXPECT_EQ(WaitFor(cache.GetText(u"onenotenotebooks"_s)), QString());
}

TEST_F(OneNote, TheClientOpensThePageWhereItLives)
{
    const QByteArray page =
        R"({"title":"T","id":"p","links":{"oneNoteClientUrl":{"href":"onenote:https://x/p"}}})";
    answers["/v1.0/sites/s1/onenote/pages/p"] = FakeHttpResponse::Json(page);
    answers["/v1.0/groups/t1/onenote/pages/p"] = FakeHttpResponse::Json(page);
    answers["/v1.0/me/onenote/pages/p"] = FakeHttpResponse::Json(page);
    // The second argument names a site and the third a team; with both empty the page is looked up
    // under me. The targets compared below follow the order of these calls.
    WaitFor(service.LaunchClient(u"p"_s, u"s1"_s, QString()));
    WaitFor(service.LaunchClient(u"p"_s, QString(), u"t1"_s));
    WaitFor(service.LaunchClient(u"p"_s, QString(), QString()));
    ASSERT_EQ(launcher.launched.size(), 3);
    EXPECT_EQ(launcher.launched[0].toString(), u"onenote:https://x/p"_s);
    QStringList targets;
    for (const FakeHttpRequest& request : server.requests) {
        targets << QString::fromUtf8(request.Target);
    }
    EXPECT_EQ(targets, (QStringList{u"/v1.0/sites/s1/onenote/pages/p"_s, u"/v1.0/groups/t1/onenote/pages/p"_s,
                                    u"/v1.0/me/onenote/pages/p"_s}));

    // No handler for the link: the caller learns it. A page that cannot be read: nothing happens.
    launcher.handled = false;
    EXPECT_THROW(WaitFor(service.LaunchClient(u"p"_s, QString(), QString())), Error);
    WaitFor(service.LaunchClient(u"gone"_s, QString(), QString()));
    // Three handled launches and the refused one, which was recorded before the error; the page
    // that answered 404 adds none.
    EXPECT_EQ(launcher.launched.size(), 4);
}

} // namespace
} // namespace vellora
