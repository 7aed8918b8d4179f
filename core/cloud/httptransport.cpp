#include "httptransport.h"

#include "common/awaitsignal.h"
#include "common/stringextensions.h"
#include "localization/resources.h"

#include <QHostAddress>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

constexpr qint64 ChunkSize = 1024;

// Follows one reply: streams a successful body into the sink, stops the transfer when it is
// cancelled, and signals its end. Kept out of the coroutine so no lambda there captures its frame.
class ReplyPump final : public QObject
{
    Q_OBJECT

public:
    ReplyPump(QNetworkReply* reply, HttpReceive receive)
        : m_reply(reply)
        , m_receive(std::move(receive))
    {
        connect(reply, &QNetworkReply::readyRead, this, &ReplyPump::OnReadyRead);
        connect(reply, &QNetworkReply::finished, this, &ReplyPump::OnFinished);
        // The token can only be polled; a tenth of a second is soon enough for a person.
        m_poll.setInterval(100);
        connect(&m_poll, &QTimer::timeout, this, &ReplyPump::OnPoll);
        m_poll.start();
    }

    void OnFinished()
    {
        m_poll.stop();
        if (!sinkFailure && !canceled && !tooLarge && !bodyCut) {
            OnReadyRead();
        }
        Q_EMIT done();
    }

    QByteArray body;
    bool canceled = false;
    std::exception_ptr sinkFailure;
    // A success's body passed its limit; the transfer was stopped.
    bool tooLarge = false;
    // An error answer's body passed the limit of bodies in memory and was cut there.
    bool bodyCut = false;
    // Bytes of the body received, in memory or in the sink.
    std::int64_t Received() const { return m_written + body.size(); }

Q_SIGNALS:
    void done();

private:
    bool Streams() const
    {
        if (m_receive.Sink == nullptr) {
            return false;
        }
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status <= 299;
    }

    bool IsErrorStatus() const
    {
        return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400;
    }

    // Stops the transfer once its body is past the limit that applies to it.
    void StopPastLimit()
    {
        if (!Streams() && IsErrorStatus()) {
            bodyCut = true;
        } else {
            tooLarge = true;
        }
        m_reply->abort();
    }

    // Whether the answer announces more than the limit allows: then nothing of it is read. A
    // compressed body's length says nothing about what it unpacks to; the count below still holds.
    bool AnnouncesMoreThan(std::int64_t limit) const
    {
        if (limit <= 0 || m_reply->hasRawHeader("Content-Encoding")) {
            return false;
        }
        const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
        return announced.isValid() && announced.toLongLong() > limit;
    }

    void OnReadyRead()
    {
        // A transfer that timed out is closed before it reports its end.
        if (!m_reply->isOpen() || tooLarge || bodyCut) {
            return;
        }
        if (!Streams()) {
            const std::int64_t limit = m_receive.MaxBodyBytes;
            if (limit <= 0) {
                body += m_reply->readAll();
                return;
            }
            if (AnnouncesMoreThan(limit)) {
                StopPastLimit();
                return;
            }
            // Read no further than one byte past the limit: that byte tells it was passed.
            body += m_reply->read(limit - body.size() + 1);
            if (body.size() > limit) {
                body.truncate(limit);
                StopPastLimit();
            }
            return;
        }
        const std::int64_t limit = m_receive.MaxSinkBytes;
        if (AnnouncesMoreThan(limit)) {
            StopPastLimit();
            return;
        }
        char buffer[ChunkSize];
        while (true) {
            const qint64 read = m_reply->read(buffer, ChunkSize);
            if (read <= 0) {
                break;
            }
            if (limit > 0 && m_written + read > limit) {
                StopPastLimit();
                return;
            }
            if (m_receive.Sink->write(buffer, read) != read) {
                sinkFailure = std::make_exception_ptr(
                    IoError(u"The download could not be written: %1"_s.arg(m_receive.Sink->errorString())));
                m_reply->abort();
                return;
            }
            m_written += read;
            if (m_receive.Progress) {
                m_receive.Progress(m_written);
            }
        }
    }

    void OnPoll()
    {
        if (m_receive.Cancel.IsCancellationRequested() && m_reply->isRunning()) {
            canceled = true;
            m_reply->abort();
        }
    }

    QNetworkReply* m_reply;
    HttpReceive m_receive;
    QTimer m_poll;
    std::int64_t m_written = 0;
};

// Qt names an error status (401, 404, 500 …) with an error of its own, and a server that refuses a
// request may close the connection while the request is still being sent (a 413 for a large upload):
// an error status is the answer, whatever came with it. Below 400 any error means the body did not
// arrive whole (the connection closed, the transfer timed out).
bool IsTransferFailure(QNetworkReply::NetworkError error, int status)
{
    return error != QNetworkReply::NoError && status < 400;
}

// Whether fewer bytes came than the answer announced. A compressed body is unpacked on its way in,
// so its length says nothing about what arrived; answers without a body announce nothing.
bool IsShorterThanAnnounced(const QNetworkReply& reply, const QByteArray& method, int status,
                            std::int64_t received)
{
    if (method == "HEAD" || status >= 400 || status == 204 || status == 304 || status < 200 ||
        reply.hasRawHeader("Content-Encoding")) {
        return false;
    }
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    return announced.isValid() && announced.toLongLong() != received;
}

} // namespace

const HttpResponse& HttpResponse::EnsureSuccessStatusCode() const
{
    if (!IsSuccessStatusCode()) {
        throw HttpRequestError(
            u"Response status code does not indicate success: %1 (%2)."_s.arg(StatusCode).arg(ReasonPhrase),
            StatusCode);
    }
    return *this;
}

bool HttpRequestError::IsConnectionError() const
{
    switch (m_networkError) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

HttpContent HttpContent::FromBytes(QByteArray bytes, QByteArray contentType)
{
    HttpContent content;
    content.Bytes = std::move(bytes);
    content.ContentType = std::move(contentType);
    content.HasBody = true;
    return content;
}

HttpContent HttpContent::FromStream(std::unique_ptr<QIODevice> stream, QByteArray contentType)
{
    HttpContent content;
    content.Stream = std::move(stream);
    content.ContentType = std::move(contentType);
    content.HasBody = true;
    return content;
}

HttpContent HttpContent::FormUrlEncoded(const QList<QPair<QString, QString>>& fields)
{
    // application/x-www-form-urlencoded: every reserved character escaped, blanks as "+".
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) {
            body += '&';
        }
        body += QUrl::toPercentEncoding(name, " ").replace(' ', '+');
        body += '=';
        body += QUrl::toPercentEncoding(value, " ").replace(' ', '+');
    }
    return FromBytes(body, "application/x-www-form-urlencoded");
}

bool MaySendSecretsTo(const QUrl& url)
{
    if (url.scheme() == u"https"_s) {
        return true;
    }
    if (url.scheme() != u"http"_s) {
        return false;
    }
    if (url.host() == u"localhost"_s) {
        return true;
    }
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QCoro::Task<HttpResponse> SendHttp(QNetworkAccessManager& client, QNetworkRequest request, QByteArray method,
                                   HttpContent content, HttpReceive receive)
{
    receive.Cancel.ThrowIfCancellationRequested();
    if (!content.ContentType.isEmpty()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, content.ContentType);
    }
    for (const auto& [name, value] : content.Headers) {
        request.setRawHeader(name, value);
    }
    QNetworkReply* reply = nullptr;
    if (content.MultiPart) {
        reply = client.sendCustomRequest(request, method, content.MultiPart.get());
    } else if (content.Stream) {
        request.setHeader(QNetworkRequest::ContentLengthHeader, content.Stream->size());
        reply = client.sendCustomRequest(request, method, content.Stream.get());
    } else if (content.HasBody) {
        reply = client.sendCustomRequest(request, method, content.Bytes);
    } else {
        reply = client.sendCustomRequest(request, method);
    }
    // The request's body lives as long as its reply: the network thread may still read from it after
    // the reply has finished (a server that answers a large upload with 413 and closes the connection
    // while it is being sent), and the reply is deleted only later.
    if (content.Stream) {
        content.Stream.release()->setParent(reply);
    }
    if (content.MultiPart) {
        QObject::connect(reply, &QObject::destroyed, reply, [body = content.MultiPart] { Q_UNUSED(body); });
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(
        reply, [](QNetworkReply* r) { r->deleteLater(); });
    ReplyPump pump(reply, receive);
    if (reply->isFinished()) {
        pump.OnFinished();
    } else {
        co_await AwaitSignal(&pump, &ReplyPump::done);
    }
    if (pump.sinkFailure) {
        std::rethrow_exception(pump.sinkFailure);
    }
    if (pump.canceled) {
        throw OperationCanceledError(u"The operation was canceled."_s);
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (pump.tooLarge) {
        const std::int64_t limit = receive.Sink != nullptr ? receive.MaxSinkBytes : receive.MaxBodyBytes;
        throw HttpRequestError(
            Resources::Format(Resources::TransferTooLarge(), StringExtensions::ToFileSize(quint64(limit))),
            status.toInt(), QNetworkReply::NoError, false, true);
    }
    if (!status.isValid()) {
        // A server that took the request and never answered ends in the transfer timeout, which
        // shows as a cancellation nobody asked for: it is a connection failure, told as one.
        const QNetworkReply::NetworkError error = reply->error() == QNetworkReply::OperationCanceledError
                                                      ? QNetworkReply::TimeoutError
                                                      : reply->error();
        throw HttpRequestError(reply->errorString(), 0, error);
    }
    const int statusCode = status.toInt();
    if (IsTransferFailure(reply->error(), statusCode) ||
        IsShorterThanAnnounced(*reply, method, statusCode, pump.Received())) {
        // A transfer timeout shows as a cancellation, which nobody asked for here.
        const QNetworkReply::NetworkError error = reply->error() == QNetworkReply::OperationCanceledError
                                                      ? QNetworkReply::TimeoutError
                                                      : reply->error();
        throw HttpRequestError(Resources::TransferIncomplete(), statusCode, error, true);
    }
    HttpResponse response;
    response.StatusCode = statusCode;
    response.ReasonPhrase =
        QString::fromUtf8(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    response.Body = std::move(pump.body);
    response.Url = reply->url();
    response.Headers = reply->rawHeaderPairs();
    co_return response;
}

} // namespace vellora

#include "httptransport.moc"
