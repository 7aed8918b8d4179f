/*
 * Carries the arguments of a later start to the running instance over a local socket. Send retries
 * until the server listens, then writes one encoded message. On the other side Accept takes each
 * connection and Read looks at the buffered bytes until the message is whole, then decodes it and
 * emits ArgumentsReceived. A connection that completes or is dropped ends in Finish, which
 * detaches the handlers before it aborts the socket.
 */
#include "argumentserver.h"

#include "contracts/ilogger.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

constexpr qsizetype HeaderSize = 4;

} // namespace

QByteArray ArgumentMessage::Encode(const QStringList& arguments)
{
    const QByteArray payload = arguments.join(u'\n').toUtf8();
    QByteArray message(HeaderSize, Qt::Uninitialized);
    // Fills the four uninitialized bytes. The arguments "a" and "bc" give the payload "a\nbc", so
    // the header is 04 00 00 00 and the message has 8 bytes.
    qToLittleEndian<qint32>(static_cast<qint32>(payload.size()), message.data());
    message.append(payload);
    return message;
}

std::optional<quint32> ArgumentMessage::PayloadLength(const QByteArray& header)
{
    if (header.size() < HeaderSize) {
        return std::nullopt;
    }
    const quint32 length = qFromLittleEndian<quint32>(header.constData());
    // Read as unsigned, a negative length lands far above the cap: -1 becomes 4294967295.
    if (length > MaxPayload) {
        return std::nullopt;
    }
    return length;
}

QStringList ArgumentMessage::Decode(const QByteArray& payload)
{
    return QString::fromUtf8(payload).split(u'\n');
}

ArgumentServer::ArgumentServer(ILogger* logger, QObject* parent)
    : QObject(parent)
    , m_logger(logger)
{
    // Takes effect only when set before listen.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &ArgumentServer::Accept);
}

bool ArgumentServer::Listen(const QString& socketPath)
{
    // On Unix a socket file left by a crash would make listen fail because the address is in use.
    QLocalServer::removeServer(socketPath);
    if (m_server.listen(socketPath)) {
        return true;
    }
    if (m_logger) {
        m_logger->Error(u"The program cannot listen on {SocketPath}: {Error}", socketPath,
                        m_server.errorString());
    }
    return false;
}

ArgumentServer::~ArgumentServer()
{
    // A client deleted by the base class's clean-up would report its disconnection to a server that
    // is already half destroyed; disconnected first, it only goes.
    Close();
}

void ArgumentServer::Close()
{
    m_server.close();
    for (QLocalSocket* socket : findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly)) {
        // Comes before abort, which emits disconnected and would otherwise run Read on a socket
        // being closed.
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }
}

void ArgumentServer::Accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // The pending socket belongs to m_server at first; as a direct child of this object it is
        // found by Close.
        socket->setParent(this);
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket,
                [this, socket] { Drop(socket, u"it sent no complete message in time"_s); });
        deadline->start(m_clientTimeout);

        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { Read(socket); });
        // The last bytes can still be buffered when the client hangs up, so a final Read decides
        // whether the message was complete.
        connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
            if (Read(socket) == ReadResult::Incomplete) {
                Drop(socket, u"it closed the connection before its message was complete"_s);
            }
        });
        // Bytes that came before readyRead was connected raise no new signal, so they are read
        // here.
        Read(socket);
    }
}

ArgumentServer::ReadResult ArgumentServer::Read(QLocalSocket* socket)
{
    // Peeking leaves the header in the buffer, so each later call starts from the same place until
    // the whole message is there.
    const QByteArray header = socket->peek(HeaderSize);
    if (header.size() < HeaderSize) {
        return ReadResult::Incomplete;
    }
    const std::optional<quint32> length = ArgumentMessage::PayloadLength(header);
    if (!length) {
        Drop(socket, u"it announced more than the largest message"_s);
        return ReadResult::Done;
    }
    if (socket->bytesAvailable() < HeaderSize + static_cast<qint64>(*length)) {
        return ReadResult::Incomplete;
    }
    socket->skip(HeaderSize);
    const QStringList arguments = ArgumentMessage::Decode(socket->read(*length));
    // Finished before the signal, so a receiver that runs its own event loop cannot let the
    // deadline drop this socket.
    Finish(socket);
    Q_EMIT ArgumentsReceived(arguments);
    return ReadResult::Done;
}

void ArgumentServer::Drop(QLocalSocket* socket, const QString& reason)
{
    if (m_logger) {
        m_logger->Warning(u"A message of a later start was dropped because {Reason}", reason);
    }
    Finish(socket);
}

void ArgumentServer::Finish(QLocalSocket* socket)
{
    // This silences the socket only; the timer is a sender of its own and is stopped separately.
    // Deletion is deferred because this can run inside a handler of the socket.
    socket->disconnect();
    if (auto* deadline = socket->findChild<QTimer*>()) {
        deadline->stop();
    }
    socket->abort();
    socket->deleteLater();
}

bool ArgumentServer::Send(const QString& socketPath, const QStringList& arguments, int timeoutMilliseconds)
{
    const QDeadlineTimer deadline(timeoutMilliseconds);
    QLocalSocket socket;
    // The first instance may hold the lock and not listen yet: keep trying until the deadline.
    for (;;) {
        socket.connectToServer(socketPath, QIODevice::WriteOnly);
        // At least 1 ms, as a negative time would wait without limit.
        if (socket.waitForConnected(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
            break;
        }
        socket.abort();
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
    socket.write(ArgumentMessage::Encode(arguments));
    // One wait may write just a part of the message, so it repeats until the buffer is empty.
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() ||
            !socket.waitForBytesWritten(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
            return false;
        }
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
    // True means that the bytes were written, not that the server has read them.
    return true;
}

} // namespace vellora
