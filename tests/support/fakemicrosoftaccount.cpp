#include "fakemicrosoftaccount.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace vellora::test {

namespace {

QByteArray Quoted(const QByteArray& text)
{
    QByteArray quoted = text;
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
    server.handler = [this](const FakeHttpRequest& request) {
        if (beforeAnswer) {
            beforeAnswer(request);
        }
        return Answer(request);
    };
}

QString FakeMicrosoftAccount::Redirect() const
{
    return u"velloraplus://msftlogin?code=c1&state="_s + m_lastState;
}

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
    const QByteArray path = QByteArray::fromPercentEncoding(request.Path());
    if (path == "/common/oauth2/v2.0/authorize") {
        m_lastState = QUrlQuery(QString::fromUtf8(request.Query())).queryItemValue(u"state"_s);
        if (!redirectAtOnce) {
            return FakeHttpResponse{
                200, "<html><body><p>Sign in to your Microsoft account</p></body></html>", "text/html", {}};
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
        const QByteArray id = path.mid(notes.size() + 9, path.size() - notes.size() - 9 - 6);
        const auto found = sections.find(id);
        if (found == sections.end()) {
            return FakeHttpResponse::WithStatus(404);
        }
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
            id.chop(8);
        }
        const Page* page = FindPage(id);
        if (page == nullptr) {
            return FakeHttpResponse::WithStatus(404);
        }
        if (content) {
            return FakeHttpResponse{200, page->html + page->ink, "text/html", {}};
        }
        return FakeHttpResponse::Json(PageJson(*page, 0));
    }
    if (const auto file = files.find(path); file != files.end()) {
        return FakeHttpResponse{200, file->second, "application/octet-stream", {}};
    }
    if (more) {
        if (std::optional<FakeHttpResponse> answer = more(request)) {
            return *answer;
        }
    }
    return FakeHttpResponse::WithStatus(404);
}

} // namespace vellora::test
