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
// relative references resolved against the server address. The server's authentication challenge
// is answered once per request with the client's credentials, which are never logged; a
// certificate the system does not trust is accepted only when the client was made to.
class WebDavClient final : public QObject
{
    Q_OBJECT

public:
    WebDavClient(QUrl baseAddress, QString userName, QString password, bool acceptAnyCertificate);
    ~WebDavClient() override;

    const QUrl& BaseAddress() const { return m_base; }
    // The absolute address of a path below the server address.
    QUrl Resolve(const QString& path) const;

    QCoro::Task<HttpResponse> Options();
    // Depth 1: the folder and its members. Throws HttpRequestError on an error status.
    QCoro::Task<std::vector<WebDavResource>> Propfind(QString path);
    QCoro::Task<HttpResponse> Mkcol(QString path);
    QCoro::Task<HttpResponse> Put(QUrl address, std::unique_ptr<QIODevice> body);
    // Streams a successful answer's body into the sink.
    QCoro::Task<HttpResponse> Get(QString path, QIODevice& sink, CancellationToken cancel);

    // Reads a PROPFIND multistatus answer.
    static std::vector<WebDavResource> ParseMultistatus(const QByteArray& xml);

private:
    QNetworkRequest Request(const QUrl& address) const;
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
