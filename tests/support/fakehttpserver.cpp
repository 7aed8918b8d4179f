/*
 * Serves canned HTTP answers over real local sockets, driven by the Qt event loop. A new
 * connection gets a buffer, which fills until headers and body are complete; the request is then
 * recorded, given to the handler, and its response written whole, in slices or endlessly. Slices
 * and endless chunks are sent by timers that call the sending method again, so the thread must
 * keep running its event loop while a client waits.
 */
#include "fakehttpserver.h"

#include <QHostAddress>
#include <QPointer>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

namespace vellora::test {

namespace {

QByteArray ReasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    default:
        // A status outside the list still gives a complete status line: 429 goes out as "HTTP/1.1
        // 429 Status".
        return "Status";
    }
}

} // namespace

QByteArray FakeHttpRequest::Path() const
{
    // Cuts at the first "?" and leaves percent escapes alone: "/a%20b?x=1" gives "/a%20b".
    const qsizetype question = Target.indexOf('?');
    return question < 0 ? Target : Target.left(question);
}

QByteArray FakeHttpRequest::Query() const
{
    const qsizetype question = Target.indexOf('?');
    return question < 0 ? QByteArray() : Target.mid(question + 1);
}

FakeHttpServer::FakeHttpServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::OnNewConnection);
    // Port 0 lets the system pick a free port, so servers can run side by side and the address is
    // known only after construction.
    m_server.listen(QHostAddress::LocalHost, 0);
}

FakeHttpServer::~FakeHttpServer() = default;

QString FakeHttpServer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

QStringList FakeHttpServer::Lines() const
{
    QStringList lines;
    for (const FakeHttpRequest& request : requests) {
        lines << QString::fromUtf8(request.Method + ' ' + request.Target);
    }
    return lines;
}

void FakeHttpServer::OnNewConnection()
{
    // One newConnection signal can stand for several waiting connections, hence the loop.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_connections.insert(socket, Connection{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            // Deleted later, because the socket is still emitting the signal that runs this.
            socket->deleteLater();
        });
    }
}

void FakeHttpServer::OnReadyRead(QTcpSocket* socket)
{
    auto found = m_connections.find(socket);
    if (found == m_connections.end()) {
        return;
    }
    QByteArray& buffer = found->buffer;
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    // Data arrives in arbitrary pieces; the buffer keeps what came and the next readyRead tries
    // again.
    if (headerEnd < 0) {
        return;
    }
    FakeHttpRequest request;
    // Splitting at "\n" leaves a "\r" on each line, which trimmed() takes off.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.Method = first.value(0);
    request.Target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            request.Headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
    }
    // Without a Content-Length the body counts as empty. With headers ending at 80 and a length of
    // 20, the request is complete at 104 bytes, 4 of them the blank line's.
    const qsizetype length = request.Headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length) {
        return;
    }
    request.Body = buffer.mid(headerEnd + 4, length);
    // Emptied so that a later readyRead does not parse the answered request again.
    buffer.clear();
    // Recorded before the handler runs, so the handler already finds the current request at the
    // end of requests.
    requests.push_back(request);

    const FakeHttpResponse response = handler ? handler(request) : FakeHttpResponse::WithStatus(404);
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(response.Status) + ' ' + ReasonOf(response.Status) + "\r\n";
    if (!response.ContentType.isEmpty()) {
        out += "Content-Type: " + response.ContentType + "\r\n";
    }
    for (const auto& [name, value] : response.Headers) {
        out += name + ": " + value + "\r\n";
    }
    out += "Content-Length: " + QByteArray::number(response.Body.size()) + "\r\nConnection: close\r\n\r\n";
    out += response.Body;
    Send(socket, response.Raw.isEmpty() ? out : response.Raw, response);
}

// Writes one slice and leaves the rest to a timer that calls it again: 250 bytes at 100 per tick
// go out as 100, 100 and 50, and the connection closes after the last. An endless answer is
// checked first, so BytesPerTick and KeepOpen have no effect on it.
void FakeHttpServer::Send(QTcpSocket* socket, QByteArray out, const FakeHttpResponse& response)
{
    if (!response.EndlessChunk.isEmpty()) {
        socket->write(out);
        SendEndlessly(socket, response, response.EndlessUpTo);
        return;
    }
    if (response.BytesPerTick <= 0 || out.size() <= response.BytesPerTick) {
        socket->write(out);
        if (!response.KeepOpen) {
            // Closes only after the bytes still waiting in the socket have been written.
            socket->disconnectFromHost();
        }
        return;
    }
    socket->write(out.left(response.BytesPerTick));
    // The socket may go (the client gave up) before the rest is due.
    QPointer<QTcpSocket> alive(socket);
    // The response is captured by value, since the caller's object is gone when the timer fires.
    QTimer::singleShot(20, this, [this, alive, rest = out.mid(response.BytesPerTick), response] {
        if (alive && alive->state() == QAbstractSocket::ConnectedState) {
            Send(alive, rest, response);
        }
    });
}

// Counts left down by whole chunks, so the total can pass the limit by less than one chunk: a
// limit of 100 with chunks of 64 sends 128 bytes.
void FakeHttpServer::SendEndlessly(QTcpSocket* socket, const FakeHttpResponse& response, qint64 left)
{
    if (left <= 0) {
        socket->disconnectFromHost();
        return;
    }
    // Only as fast as the client reads: what waits in the socket's buffer is not yet sent.
    if (socket->bytesToWrite() < 1024 * 1024) {
        const QByteArray& chunk = response.EndlessChunk;
        socket->write(chunk);
        endlessSent += chunk.size();
        left -= chunk.size();
    }
    QPointer<QTcpSocket> alive(socket);
    // Going back to the event loop between chunks is what lets the socket write them out and other
    // connections be served.
    QTimer::singleShot(1, this, [this, alive, response, left] {
        if (alive && alive->state() == QAbstractSocket::ConnectedState) {
            SendEndlessly(alive, response, left);
        }
    });
}

} // namespace vellora::test
