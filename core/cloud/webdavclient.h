#pragma once

#include "core/cloud/httptransport.h"

#include "common/datetime.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

class QAuthenticator;
class QNetworkAccessManager;
class QSslError;

namespace vellora {

// One member of a folder listing.
struct WebDavResource
{
    // As the server sent it.
    QString Href;
    std::optional<DateTime> LastModified;
    std::int64_t ContentLength = 0;
    bool IsCollection = false;
};

// A thin WebDAV client over one server address: PROPFIND, MKCOL, PUT, GET and OPTIONS. Paths are
// plain texts ("Vellora/Sync", a folder name with a blank as typed) resolved against the server
// address; this class is the one place where their segments are percent-encoded and decoded. The server's
// authentication challenge is answered once per request with the client's credentials, which are never
// logged; a certificate the system does not trust is accepted only when the client was made to.
class WebDavClient final : public QObject
{
    Q_OBJECT

public:
    WebDavClient(QUrl baseAddress, QString userName, QString password, bool acceptAnyCertificate);
    ~WebDavClient() override;

    const QUrl& BaseAddress() const { return m_base; }
    // The absolute address of a plain path below the server address.
    QUrl Resolve(const QString& path) const;
    // The address of the member of that plain name in the folder at the address.
    static QUrl Member(const QUrl& folder, const QString& name);
    // The address a server sent in a listing, absolute.
    QUrl ResolveHref(const QString& href) const;
    // The plain name of the last segment of an address or an href ("a%20b.vlsync" -> "a b.vlsync").
    static QString LastSegmentName(QStringView address);
    // A server address as a teacher types it, blanks and all, or with its blanks as %20: both are
    // the same address. Invalid when it is no absolute http or https address of a host.
    static QUrl ParseServerAddress(const QString& text);

    QCoro::Task<HttpResponse> Options();
    // Depth 0 on the server address itself: whether the folder is there and may be read with the
    // credentials. The answer is returned whatever its status.
    QCoro::Task<HttpResponse> PropfindSelf();
    // Depth 1: the folder and its members. Throws HttpRequestError on an error status.
    QCoro::Task<std::vector<WebDavResource>> Propfind(QString path);
    QCoro::Task<HttpResponse> Mkcol(QString path);
    QCoro::Task<HttpResponse> Put(QUrl address, std::unique_ptr<QIODevice> body);
    // Streams a successful answer's body into the sink, no more than maxBytes of it (0: up to
    // MaxDownloadBytes); a server that sends more is stopped there and the request fails (IsTooLarge).
    QCoro::Task<HttpResponse> Get(QString path, QIODevice& sink, CancellationToken cancel,
                                  std::int64_t maxBytes = 0);

    // Every answer held in memory (a listing, an error page) is read no further than this: a
    // sync folder's listing is a few kilobytes, a home folder of thousands of files a few
    // megabytes, and a server that floods must not take the memory.
    static constexpr std::int64_t MaxAnswerBytes = 16LL * 1024 * 1024;
    // No download is larger: many times a school year with a year of photos (a few hundred
    // megabytes), yet a server that keeps sending stops long before the disk is full.
    static constexpr std::int64_t MaxDownloadBytes = 4LL * 1024 * 1024 * 1024;

    // The failure of an error status, in words a teacher understands, in the program's language;
    // the message keeps the status number where it has no words of its own.
    static HttpRequestError StatusError(const HttpResponse& response);

    // Reads a PROPFIND multistatus answer.
    static std::vector<WebDavResource> ParseMultistatus(const QByteArray& xml);

private:
    QNetworkRequest Request(const QUrl& address) const;
    // A request whose answer is held in memory, no more than MaxAnswerBytes of it.
    QCoro::Task<HttpResponse> Send(QNetworkRequest request, QByteArray method, HttpContent content);
    void OnAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
    void OnSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);

    QUrl m_base;
    QString m_userName;
    QString m_password;
    bool m_acceptAnyCertificate;
    std::unique_ptr<QNetworkAccessManager> m_client;
    // Requests already given the credentials once: a second challenge means they are wrong.
    QSet<QNetworkReply*> m_answered;
};

} // namespace vellora
