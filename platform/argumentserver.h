#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vellora {

class ILogger;

// The message a later start sends to the running instance: a 32-bit little-endian length, then
// that many bytes of the arguments in UTF-8 joined by "\n". One message per connection, no reply.
struct ArgumentMessage
{
    // Longer payloads (and every negative length) are refused before they are read.
    static constexpr quint32 MaxPayload = 1024 * 1024;

    static QByteArray Encode(const QStringList& arguments);
    // The length the header announces, or none when it is above the cap.
    static std::optional<quint32> PayloadLength(const QByteArray& header);
    // An empty payload gives one empty argument, as a start without arguments sends.
    static QStringList Decode(const QByteArray& payload);
};

// Listens on the local socket of the running instance and hands each complete message on. Every
// connection is read on its own, so a client that sends a bad length, stops halfway or stays idle
// never holds up the next one; an idle connection is dropped after a while.
class ArgumentServer : public QObject
{
    Q_OBJECT
public:
    explicit ArgumentServer(ILogger* logger = nullptr, QObject* parent = nullptr);
    // Lets go of the clients still connected before the server goes.
    ~ArgumentServer() override;

    // Takes the socket over from a crashed run (the caller holds the instance lock) and listens,
    // readable and writable by this user only.
    bool Listen(const QString& socketPath);
    // Stops listening and drops the clients still connected, unheard.
    void Close();
    QString ErrorString() const { return m_server.errorString(); }

    // How long a connected client may take to send its whole message.
    void SetClientTimeout(int milliseconds) { m_clientTimeout = milliseconds; }

    // The client side: sends the arguments to the running instance, giving up after the time-out
    // (the first instance may still be starting its server). Blocks: a later start has no window.
    static bool Send(const QString& socketPath, const QStringList& arguments, int timeoutMilliseconds = 3000);

Q_SIGNALS:
    void ArgumentsReceived(const QStringList& arguments);

private:
    enum class ReadResult
    {
        Incomplete,
        Done,
    };
    void Accept();
    ReadResult Read(QLocalSocket* socket);
    void Drop(QLocalSocket* socket, const QString& reason);
    void Finish(QLocalSocket* socket);

    QLocalServer m_server;
    ILogger* m_logger;
    int m_clientTimeout = 3000;
};

} // namespace vellora
