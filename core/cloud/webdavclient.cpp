/*
 * Speaks WebDAV to one server through a Qt network manager. Plain paths are encoded by Resolve,
 * and Request builds each request with redirects off; Send and Get then set how much of the answer
 * may be read and pass it to SendHttp. While a request runs, the manager's signals for a login
 * challenge or a certificate error are answered from the constructor's values. Propfind turns its
 * answer into entries with ParseMultistatus or a bad status into an error with StatusError; the
 * other requests hand the response back without judging its status.
 */
#include "webdavclient.h"

#include "common/stringextensions.h"
#include "localization/resources.h"

#include <QAuthenticator>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Elements are matched by this namespace, not by prefix, as each server picks its own prefix.
const QString Dav = u"DAV:"_s;

// The C locale reads the English day and month names whatever the system's language. Text in
// neither form gives no date, not an error.
std::optional<DateTime> ParseHttpDate(const QString& text)
{
    // RFC 7231's preferred form; the servers we meet send nothing else in getlastmodified.
    QDateTime moment = QLocale::c().toDateTime(text.trimmed(), u"ddd, dd MMM yyyy HH:mm:ss 'GMT'"_s);
    if (moment.isValid()) {
        // The quoted 'GMT' is matched as plain text and sets no zone. Relabelling keeps the clock
        // time, so 08:49:37 stays 08:49:37 UTC; a conversion would shift it by the local offset.
        moment.setTimeSpec(Qt::UTC);
        return DateTime::FromQDateTime(moment);
    }
    moment = QDateTime::fromString(text.trimmed(), Qt::RFC2822Date);
    if (!moment.isValid()) {
        return std::nullopt;
    }
    // This form carries its own offset, so here a conversion is right: 10:00 +0200 becomes 08:00
    // UTC.
    return DateTime::FromQDateTime(moment.toUTC());
}

} // namespace

WebDavClient::WebDavClient(QUrl baseAddress, QString userName, QString password, bool acceptAnyCertificate)
    : m_base(std::move(baseAddress))
    , m_userName(std::move(userName))
    , m_password(std::move(password))
    , m_acceptAnyCertificate(acceptAnyCertificate)
    , m_client(std::make_unique<QNetworkAccessManager>())
{
    m_client->setTransferTimeout(60'000);
    connect(m_client.get(), &QNetworkAccessManager::authenticationRequired, this,
            &WebDavClient::OnAuthenticationRequired);
    connect(m_client.get(), &QNetworkAccessManager::sslErrors, this, &WebDavClient::OnSslErrors);
    // A later reply may be allocated at the address of a finished one. Left in the set, the old
    // pointer would make that new request look already answered, and it would get no credentials.
    connect(m_client.get(), &QNetworkAccessManager::finished, this,
            [this](QNetworkReply* reply) { m_answered.remove(reply); });
}

WebDavClient::~WebDavClient() = default;

void WebDavClient::OnAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator)
{
    if (m_answered.contains(reply)) {
        // Leaving the authenticator empty ends the request with its 401.
        return;
    }
    // Refused credentials raise the signal again for the same reply, and this mark is how that
    // second call is recognised.
    m_answered.insert(reply);
    authenticator->setUser(m_userName);
    authenticator->setPassword(m_password);
}

// Qt aborts the connection unless the errors are ignored before this slot returns, so doing
// nothing is the refusal.
void WebDavClient::OnSslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    if (m_acceptAnyCertificate) {
        reply->ignoreSslErrors(errors);
    }
}

// Resolving replaces what follows the last "/" of the base: "x" on "/dav/" gives "/dav/x", but on
// "/dav" it gives "/x". A path that starts with "/" begins at the root of the host.
QUrl WebDavClient::Resolve(const QString& path) const
{
    if (path.isEmpty()) {
        return m_base;
    }
    // Each segment encoded on its own keeps the "/" between them, and a ":" in the first one from
    // reading as a scheme.
    QByteArray encoded;
    const QStringList segments = path.split(u'/');
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0) {
            encoded += '/';
        }
        encoded += QUrl::toPercentEncoding(segments.at(i));
    }
    return m_base.resolved(QUrl::fromEncoded(encoded, QUrl::StrictMode));
}

// The folder is already encoded and only the name is encoded here. A "/" in the name becomes %2F,
// so the name stays one segment.
QUrl WebDavClient::Member(const QUrl& folder, const QString& name)
{
    QByteArray encoded = folder.toEncoded();
    if (!encoded.endsWith('/')) {
        encoded += '/';
    }
    return QUrl::fromEncoded(encoded + QUrl::toPercentEncoding(name), QUrl::StrictMode);
}

// Takes a full address or a bare path. An href arrives encoded, so it must not go through Resolve,
// which would turn "%20" into "%2520".
QUrl WebDavClient::ResolveHref(const QString& href) const
{
    return m_base.resolved(QUrl::fromEncoded(href.toUtf8(), QUrl::TolerantMode));
}

QString WebDavClient::LastSegmentName(QStringView address)
{
    while (address.endsWith(u'/')) {
        address.chop(1);
    }
    // Cut first and decoded after, so a %2F inside the name doesn't split it. Without any "/" the
    // index is -1 and the whole text is the name.
    return QUrl::fromPercentEncoding(address.mid(address.lastIndexOf(u'/') + 1).toUtf8());
}

QUrl WebDavClient::ParseServerAddress(const QString& text)
{
    // Tolerant: a blank becomes %20 and a typed %20 stays what it is.
    const QUrl address(text.trimmed(), QUrl::TolerantMode);
    // QUrl lowers the scheme while parsing, so "HTTPS" passes this comparison as well.
    if (!address.isValid() || address.isRelative() ||
        (address.scheme() != u"http"_s && address.scheme() != u"https"_s) || address.host().isEmpty()) {
        return QUrl();
    }
    return address;
}

// With redirects off, a 301 comes back to the caller as the answer itself.
QNetworkRequest WebDavClient::Request(const QUrl& address) const
{
    QNetworkRequest request(address);
    // Redirects would carry the credentials elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

QCoro::Task<HttpResponse> WebDavClient::Send(QNetworkRequest request, QByteArray method, HttpContent content)
{
    HttpReceive receive;
    receive.MaxBodyBytes = MaxAnswerBytes;
    QCoro::Task<HttpResponse> sending =
        SendHttp(*m_client, std::move(request), std::move(method), std::move(content), std::move(receive));
    co_return co_await std::move(sending);
}

QCoro::Task<HttpResponse> WebDavClient::Options()
{
    QCoro::Task<HttpResponse> sending = Send(Request(m_base), "OPTIONS", HttpContent::None());
    co_return co_await std::move(sending);
}

QCoro::Task<HttpResponse> WebDavClient::PropfindSelf()
{
    QNetworkRequest request = Request(m_base);
    // Without a Depth header, PROPFIND means the whole tree below the address.
    request.setRawHeader("Depth", "0");
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                            "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/></D:prop></D:propfind>";
    QCoro::Task<HttpResponse> sending =
        Send(std::move(request), "PROPFIND", HttpContent::FromBytes(body, "application/xml; charset=utf-8"));
    co_return co_await std::move(sending);
}

QCoro::Task<std::vector<WebDavResource>> WebDavClient::Propfind(QString path)
{
    QNetworkRequest request = Request(Resolve(path));
    request.setRawHeader("Depth", "1");
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                            "<D:propfind xmlns:D=\"DAV:\"><D:allprop/></D:propfind>";
    std::optional<HttpResponse> response;
    bool tooLarge = false;
    try {
        QCoro::Task<HttpResponse> sending = Send(
            std::move(request), "PROPFIND", HttpContent::FromBytes(body, "application/xml; charset=utf-8"));
        response = co_await std::move(sending);
    } catch (const HttpRequestError& error) {
        // Only the size limit gets a message of its own; other failures go on unchanged.
        if (!error.IsTooLarge()) {
            throw;
        }
        tooLarge = true;
    }
    if (tooLarge) {
        // The status is 0 because the limit was hit on this side and the server reported no error.
        throw HttpRequestError(Resources::Format(Resources::WebDavListingTooLarge(),
                                                 StringExtensions::ToFileSize(quint64(MaxAnswerBytes))),
                               0, QNetworkReply::NoError, false, true);
    }
    if (!response->IsSuccessStatusCode()) {
        // The response has a value here: each path that left it empty has already thrown.
        throw StatusError(*response);
    }
    co_return ParseMultistatus(response->Body);
}

QCoro::Task<HttpResponse> WebDavClient::Mkcol(QString path)
{
    QCoro::Task<HttpResponse> sending = Send(Request(Resolve(path)), "MKCOL", HttpContent::None());
    co_return co_await std::move(sending);
}

// The address is used as it stands, so it must already be encoded, as Resolve and Member return
// it. The body passes to the request.
QCoro::Task<HttpResponse> WebDavClient::Put(QUrl address, std::unique_ptr<QIODevice> body)
{
    QCoro::Task<HttpResponse> sending =
        Send(Request(address), "PUT", HttpContent::FromStream(std::move(body)));
    co_return co_await std::move(sending);
}

// The sink is held by reference and must stay alive until the task ends.
QCoro::Task<HttpResponse> WebDavClient::Get(QString path, QIODevice& sink, CancellationToken cancel,
                                            std::int64_t maxBytes)
{
    QNetworkRequest request = Request(Resolve(path));
    request.setRawHeader("Translate", "t");
    HttpReceive receive;
    receive.Sink = &sink;
    receive.Cancel = std::move(cancel);
    receive.MaxBodyBytes = MaxAnswerBytes;
    // A caller can lower the limit but not raise it: 1000 stays 1000, while 0 and 6 GiB both give
    // 4 GiB.
    receive.MaxSinkBytes = maxBytes > 0 ? std::min(maxBytes, MaxDownloadBytes) : MaxDownloadBytes;
    QCoro::Task<HttpResponse> sending =
        SendHttp(*m_client, std::move(request), "GET", HttpContent::None(), std::move(receive));
    co_return co_await std::move(sending);
}

HttpRequestError WebDavClient::StatusError(const HttpResponse& response)
{
    QString message;
    switch (response.StatusCode) {
    case 401:
        message = Resources::WebDavWrongLogin();
        break;
    case 403:
        message = Resources::Format(Resources::WebDavAccessDenied(), response.Url.path(QUrl::FullyDecoded));
        break;
    case 405:
        message = Resources::WebDavNoAccess();
        break;
    case 413:
        message = Resources::WebDavFileTooLarge();
        break;
    default:
        // The reason phrase can be empty, as in HTTP/2; trimming then leaves "507" without a
        // trailing blank.
        message = Resources::Format(Resources::WebDavServerAnswer(),
                                    u"%1 %2"_s.arg(response.StatusCode).arg(response.ReasonPhrase).trimmed());
        break;
    }
    return HttpRequestError(message, response.StatusCode);
}

// Reads the XML as a stream. A response element opens an entry, its properties fill it and its end
// tag stores it; the same properties outside a response are passed over.
std::vector<WebDavResource> WebDavClient::ParseMultistatus(const QByteArray& xml)
{
    std::vector<WebDavResource> resources;
    QXmlStreamReader reader(xml);
    std::optional<WebDavResource> current;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.namespaceUri() == Dav) {
            const QStringView name = reader.name();
            if (name == u"response") {
                current.emplace();
            } else if (current && name == u"href") {
                current->Href = reader.readElementText().trimmed();
            } else if (current && name == u"getlastmodified") {
                current->LastModified = ParseHttpDate(reader.readElementText());
            } else if (current && name == u"getcontentlength") {
                // Text that is no number gives 0, the same as a missing length.
                current->ContentLength = reader.readElementText().trimmed().toLongLong();
            } else if (current && name == u"collection") {
                current->IsCollection = true;
            }
        } else if (reader.isEndElement() && reader.namespaceUri() == Dav && reader.name() == u"response" &&
                   current) {
            resources.push_back(std::move(*current));
            // Closes the entry, so elements before the next response can't write into the
            // moved-from one.
            current.reset();
        }
    }
    // The loop also ends at broken or cut-off XML. Throwing drops the entries read so far, so a
    // caller can't take part of a folder for all of it.
    if (reader.hasError()) {
        throw FormatError(u"The WebDAV listing could not be read: %1"_s.arg(reader.errorString()));
    }
    return resources;
}

} // namespace vellora
