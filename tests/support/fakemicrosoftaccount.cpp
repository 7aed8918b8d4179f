/*
 * Answers the HTTP requests of a Microsoft sign-in, of OneNote and of OneDrive from data held in
 * memory. The account installs itself as the server's handler and tries its routes in a fixed
 * order: sign-in, token, OneNote, files, then the test's own `more`, and at last 404. FakeOneDrive
 * is separate and returns nullopt for what it does not handle, so it can be plugged in as `more`.
 * The sign-in route remembers the state that Redirect() later sends back, so a request must reach
 * it first.
 */
#include "fakemicrosoftaccount.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace vellora::test {

namespace {

QByteArray Quoted(const QByteArray& text)
{
    QByteArray quoted = text;
    // Backslashes go first; the other way round, the backslash put before a quote would itself be
    // doubled. The text a"b becomes "a\"b".
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

QByteArray PageJson(const FakeMicrosoftAccount::Page& page, int order)
{
    return "{\"id\":" + Quoted(page.id) + ",\"title\":" + Quoted(page.title) +
           ",\"level\":" + QByteArray::number(page.level) + ",\"order\":" + QByteArray::number(order) +
           ",\"links\":{\"oneNoteClientUrl\":{\"href\":" + Quoted(page.clientUrl) + "}}}";
}

} // namespace

FakeMicrosoftAccount::FakeMicrosoftAccount()
{
    // The handler keeps a pointer to this account. The server member is a QObject, which rules out
    // copying or moving the account away from under it.
    server.handler = [this](const FakeHttpRequest& request) {
        if (beforeAnswer) {
            // Runs before the answer is built, so it can still change what the request gets, such
            // as redirectAtOnce or the pages.
            beforeAnswer(request);
        }
        return Answer(request);
    };
}

QString FakeMicrosoftAccount::Redirect() const
{
    return u"velloraplus://msftlogin?code=c1&state="_s + m_lastState;
}

// Searches all sections, so page ids must be unique across them. The pointer leads into sections
// and holds only until the test changes them.
const FakeMicrosoftAccount::Page* FakeMicrosoftAccount::FindPage(const QByteArray& id) const
{
    for (const auto& [section, pages] : sections) {
        for (const Page& page : pages) {
            if (page.id == id) {
                return &page;
            }
        }
    }
    return nullptr;
}

FakeHttpResponse FakeMicrosoftAccount::Answer(const FakeHttpRequest& request)
{
    // Decoded after the query is cut off, so an escaped "%3F" stays part of the path. The keys in
    // sections and files must therefore be in decoded form.
    const QByteArray path = QByteArray::fromPercentEncoding(request.Path());
    if (path == "/common/oauth2/v2.0/authorize") {
        // Stored before either answer is made, because both contain Redirect(), which reads it.
        m_lastState = QUrlQuery(QString::fromUtf8(request.Query())).queryItemValue(u"state"_s);
        if (!redirectAtOnce) {
            // The user confirms with the link, which sends the browser to the redirect.
            return FakeHttpResponse{
                200,
                "<html><head><title>Sign in</title></head><body style=\"font-family:sans-serif\">"
                "<h2>Sign in to your Microsoft account</h2><p>t@example.org</p>"
                "<p><a id=\"confirm\" href=\"" +
                    Redirect().toUtf8() + "\">Accept</a></p></body></html>",
                "text/html",
                {}};
        }
        FakeHttpResponse redirect{302, {}, "text/html", {}};
        redirect.Headers.append({"Location", Redirect().toUtf8()});
        return redirect;
    }
    if (path == "/common/oauth2/v2.0/token") {
        return FakeHttpResponse::Json("{\"access_token\":" + Quoted(accessToken) +
                                      ",\"refresh_token\":" + Quoted(refreshToken) + ",\"expires_in\":3600}");
    }
    const QByteArray notes = "/v1.0/me/onenote/";
    if (path.startsWith(notes + "notebooks")) {
        return FakeHttpResponse::Json("{\"value\":[" + notebooks + "]}");
    }
    if (path.startsWith(notes + "sections/") && path.endsWith("/pages")) {
        // Cuts the id out from between "sections/" (9 characters) and "/pages" (6):
        // "/v1.0/me/onenote/sections/s1/pages" has 34 characters, 17 of them the prefix, which
        // leaves 2 for "s1".
        const QByteArray id = path.mid(notes.size() + 9, path.size() - notes.size() - 9 - 6);
        const auto found = sections.find(id);
        if (found == sections.end()) {
            return FakeHttpResponse::WithStatus(404);
        }
        // The query is not read: every page of the section comes in this one answer, ordered as in
        // the list.
        QByteArray body = "{\"value\":[";
        for (std::size_t i = 0; i < found->second.size(); ++i) {
            body += (i > 0 ? "," : "") + PageJson(found->second[i], static_cast<int>(i));
        }
        return FakeHttpResponse::Json(body + "]}");
    }
    if (path.startsWith(notes + "pages/")) {
        QByteArray id = path.mid(notes.size() + 6);
        const bool content = id.endsWith("/content");
        if (content) {
            // Takes off "/content", 8 characters: "p1/content" becomes "p1".
            id.chop(8);
        }
        const Page* page = FindPage(id);
        if (page == nullptr) {
            return FakeHttpResponse::WithStatus(404);
        }
        if (content) {
            return FakeHttpResponse{200, page->html + page->ink, "text/html", {}};
        }
        // A page asked for singly reports order 0, whatever its place in the section.
        return FakeHttpResponse::Json(PageJson(*page, 0));
    }
    // Comes after the OneNote routes, so a file stored under one of their paths is never reached.
    if (const auto file = files.find(path); file != files.end()) {
        return FakeHttpResponse{200, file->second, "application/octet-stream", {}};
    }
    // Asked last: it can add routes but not replace the ones above.
    if (more) {
        if (std::optional<FakeHttpResponse> answer = more(request)) {
            return *answer;
        }
    }
    return FakeHttpResponse::WithStatus(404);
}

std::optional<FakeHttpResponse> FakeOneDrive::Answer(const FakeHttpRequest& request)
{
    const QByteArray path = QByteArray::fromPercentEncoding(request.Path());
    const QByteArray drive = "/v1.0/me/drive";
    const QByteArray item = drive + "/items/";
    if (request.Method == "GET" && (path == "/v1.0/me" || path == "/v1.0/me/")) {
        return FakeHttpResponse::Json(R"({"displayName":"Teacher","userPrincipalName":"t@example.org"})");
    }
    if (request.Method == "GET" && path == drive) {
        return FakeHttpResponse::Json(R"({"quota":{"remaining":1000000000,"total":2000000000}})");
    }
    if (request.Method == "GET" && path == drive + "/root:/Vellora/Sync") {
        return FakeHttpResponse::Json(R"({"id":"F"})");
    }
    if (request.Method == "GET" && path == item + "F/children") {
        QByteArray list;
        // QMap walks by key, so the listing is ordered by id, not by name or time.
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            // Skips the 13 characters of "vellora-sync-": "vellora-sync-20240315" gives "20240315"
            // and the time "2024-03-15T08:00:00Z". A file without its own time needs such a name.
            const QByteArray day = it->name.mid(13, 8);
            const QByteArray modified = !it->modified.isEmpty() ? it->modified
                                                                : day.left(4) + '-' + day.mid(4, 2) + '-' +
                                                                      day.mid(6, 2) + "T08:00:00Z";
            // The empty "file" object is what marks an entry as a file rather than a folder in
            // Graph.
            list += (list.isEmpty() ? "" : ",") + QByteArray(R"({"id":)") + Quoted(it.key()) + R"(,"name":)" +
                    Quoted(it->name) + R"(,"file":{},"size":)" + QByteArray::number(it->content.size()) +
                    R"(,"lastModifiedDateTime":")" + modified + R"("})";
        }
        return FakeHttpResponse::Json("{\"value\":[" + list + "]}");
    }
    // An upload in one request: ".../items/F:/<name>:/content".
    const QByteArray intoFolder = item + "F:/";
    // Must come before the lookup by id below, which would take "F:" for a file id and answer 404.
    if (request.Method == "PUT" && path.startsWith(intoFolder) && path.endsWith(":/content")) {
        // The 9 characters cut at the end are ":/content".
        const QByteArray name = path.mid(intoFolder.size(), path.size() - intoFolder.size() - 9);
        QByteArray id;
        // An upload under a known name keeps that file's id and replaces its content; a new name
        // gets "u1", "u2" and so on, ids a test should not use for its own files.
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (it->name == name) {
                id = it.key();
            }
        }
        if (id.isEmpty()) {
            id = "u" + QByteArray::number(++m_uploads);
        }
        // Without now the time stays empty, and the listing derives it from the name.
        files[id] = {name, request.Body, now ? now() : QByteArray()};
        return FakeHttpResponse::Json(R"({"id":)" + Quoted(id) + R"(,"name":)" + Quoted(name) + "}");
    }
    if (!path.startsWith(item)) {
        return std::nullopt;
    }
    const QList<QByteArray> parts = path.mid(item.size()).split('/');
    const QByteArray id = parts.value(0);
    // An unknown id is answered here and not passed on, so deleting the same file twice gives 204,
    // then 404.
    if (!files.contains(id)) {
        return FakeHttpResponse::WithStatus(404);
    }
    if (request.Method == "DELETE" && parts.size() == 1) {
        files.remove(id);
        return FakeHttpResponse::WithStatus(204);
    }
    if (request.Method == "GET" && parts.value(1) == "content") {
        return FakeHttpResponse{200, files.value(id).content, "application/octet-stream", {}};
    }
    // Any other operation on a known file is left to the caller, which turns nullopt into 404.
    return std::nullopt;
}

} // namespace vellora::test
