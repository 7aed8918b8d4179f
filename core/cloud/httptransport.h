#pragma once

#include "common/cancellation.h"
#include "common/error.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>

class QHttpMultiPart;
class QNetworkAccessManager;

namespace vellora {

// An answer of an HTTP server as received; an error status is an answer, not a failure.
struct HttpResponse
{
    int StatusCode = 0;
    QString ReasonPhrase;
    QByteArray Body;
    // The address that answered, after any redirection.
    QUrl Url;
    QList<QPair<QByteArray, QByteArray>> Headers;

    bool IsSuccessStatusCode() const { return StatusCode >= 200 && StatusCode <= 299; }
    // Throws HttpRequestError naming the status when it is not a success.
    const HttpResponse& EnsureSuccessStatusCode() const;
};

// A request that failed: an error status (StatusCode set), or no answer at all (StatusCode 0, the
// network error kept). The message names the status number, so callers that only see the text
// can still tell a 404 from a 401.
class HttpRequestError : public IoError
{
public:
    HttpRequestError(const QString& message, int statusCode,
                     QNetworkReply::NetworkError networkError = QNetworkReply::NoError,
                     bool incomplete = false, bool tooLarge = false)
        : IoError(message)
        , m_statusCode(statusCode)
        , m_networkError(networkError)
        , m_incomplete(incomplete)
        , m_tooLarge(tooLarge)
    {}
    int StatusCode() const { return m_statusCode; }
    QNetworkReply::NetworkError NetworkError() const { return m_networkError; }
    // A certificate the client does not trust, or a TLS handshake that failed.
    bool IsCertificateError() const { return m_networkError == QNetworkReply::SslHandshakeFailedError; }
    // No connection could be made, or it broke off.
    bool IsConnectionError() const;
    // An answer began but its body did not arrive whole: the connection broke off, the server
    // stopped sending, or fewer bytes came than it announced.
    bool IsIncompleteTransfer() const { return m_incomplete; }
    // The answer's body passed the limit the request set (HttpReceive) and was stopped there.
    bool IsTooLarge() const { return m_tooLarge; }

private:
    int m_statusCode;
    QNetworkReply::NetworkError m_networkError;
    bool m_incomplete;
    bool m_tooLarge;
};

// The body of a request: fixed bytes, or a stream read while the request is sent.
struct HttpContent
{
    QByteArray Bytes;
    std::unique_ptr<QIODevice> Stream;
    // A multipart body; its parts may stream devices of their own.
    std::shared_ptr<QHttpMultiPart> MultiPart;
    QByteArray ContentType;
    // Extra headers of the content (Content-Range).
    QList<QPair<QByteArray, QByteArray>> Headers;
    bool HasBody = false;

    static HttpContent None() { return {}; }
    static HttpContent FromBytes(QByteArray bytes, QByteArray contentType = {});
    static HttpContent FromStream(std::unique_ptr<QIODevice> stream, QByteArray contentType = {});
    static HttpContent FormUrlEncoded(const QList<QPair<QString, QString>>& fields);
};

// How a request's answer is taken: whole into HttpResponse::Body, or its body streamed into a sink
// (only when the status is a success; an error answer's body stays in Body).
struct HttpReceive
{
    QIODevice* Sink = nullptr;
    // Called with the running count after each 1,024 bytes written to the sink.
    std::function<void(std::int64_t)> Progress;
    CancellationToken Cancel;
    // The most bytes of a body held in memory (a listing, an error page); 0: no limit. A success
    // whose body passes it fails (IsTooLarge); an error status is still its answer, with the body
    // cut at the limit. Either way the transfer is stopped there, so a server cannot fill the memory.
    std::int64_t MaxBodyBytes = 0;
    // The most bytes streamed into the sink; 0: no limit. Past it the transfer is stopped and fails
    // (IsTooLarge), so a server that keeps sending cannot fill the disk.
    std::int64_t MaxSinkBytes = 0;
};

// Whether a bearer token or another secret may go to the address: only over TLS, or to this
// machine (where the tests' fake servers listen).
bool MaySendSecretsTo(const QUrl& url);

// Sends one request and waits for its answer on the calling thread's event loop. A request that
// gets no answer (refused, unreachable, TLS failure, cancelled) fails with HttpRequestError or
// OperationCanceledError; so does one whose answer's body did not arrive whole
// (IsIncompleteTransfer), since a part of a file or a listing must never pass for all of it, and one
// whose body passes the receive's limits (IsTooLarge).
QCoro::Task<HttpResponse> SendHttp(QNetworkAccessManager& client, QNetworkRequest request, QByteArray method,
                                   HttpContent content, HttpReceive receive = {});

} // namespace vellora
