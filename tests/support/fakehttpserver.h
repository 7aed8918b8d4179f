#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <vector>

class QTcpSocket;

namespace vellora::test {

// One request as the fake server received it.
struct FakeHttpRequest
{
    QByteArray Method;
    // The request target as sent: path and query.
    QByteArray Target;
    // Header names in lower case.
    QHash<QByteArray, QByteArray> Headers;
    QByteArray Body;

    QByteArray Path() const;
    QByteArray Query() const;
    QByteArray Header(const QByteArray& lowerCaseName) const { return Headers.value(lowerCaseName); }
};

struct FakeHttpResponse
{
    int Status = 200;
    QByteArray Body;
    QByteArray ContentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> Headers{};
    // Sent as it is in place of the answer made of the fields above: a server that breaks the rules.
    QByteArray Raw{};
    // The connection stays open after the answer, as a server that hangs does.
    bool KeepOpen = false;
    // When above 0, the answer goes out this many bytes every 20 ms: a slow server.
    int BytesPerTick = 0;
    // When set, this follows the answer again and again until the client goes or EndlessUpTo bytes
    // of it went out: a server that keeps sending. The server counts them in endlessSent.
    QByteArray EndlessChunk{};
    qint64 EndlessUpTo = 256LL * 1024 * 1024;

    static FakeHttpResponse Json(const QByteArray& body, int status = 200) { return {status, body}; }
    static FakeHttpResponse WithStatus(int status) { return {status, {}, "text/plain"}; }
};

// An HTTP/1.1 server on 127.0.0.1 for the tests of the cloud clients: it records every request and
// answers each through the test's handler (404 without one). One request per connection.
class FakeHttpServer final : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<FakeHttpResponse(const FakeHttpRequest&)>;

    FakeHttpServer();
    ~FakeHttpServer() override;

    // "http://127.0.0.1:<port>", without a trailing "/".
    QString BaseUrl() const;
    quint16 Port() const { return m_server.serverPort(); }

    Handler handler;
    std::vector<FakeHttpRequest> requests;
    // Bytes of EndlessChunk sent so far, over all answers.
    qint64 endlessSent = 0;

    // "METHOD target" of each request, in order.
    QStringList Lines() const;

private:
    struct Connection
    {
        QByteArray buffer;
    };
    void OnNewConnection();
    void OnReadyRead(QTcpSocket* socket);
    void Send(QTcpSocket* socket, QByteArray out, const FakeHttpResponse& response);
    void SendEndlessly(QTcpSocket* socket, const FakeHttpResponse& response, qint64 left);

    // Declared before the server, so that it outlives it: a socket still open when the server goes
    // says it disconnected while it is freed, and that removes it from here.
    QHash<QTcpSocket*, Connection> m_connections;
    QTcpServer m_server;
};

} // namespace vellora::test
