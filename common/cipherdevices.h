#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QIODevice>

namespace vellora {

// Hands every write on to another device and keeps the first bytes written, so what went through
// can be judged before the target is committed.
class HeadKeepingDevice final : public QIODevice
{
public:
    HeadKeepingDevice(QIODevice& target, qsizetype headLength);
    bool isSequential() const override { return true; }
    const QByteArray& Head() const { return m_head; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QIODevice& m_target;
    qsizetype m_headLength;
    QByteArray m_head;
};

// A SHA-256 hash of the bytes that pass: written to it (and kept nowhere else), or, when it is
// made over a source, read from that source through it.
class HashingDevice final : public QIODevice
{
public:
    explicit HashingDevice(QIODevice* source = nullptr);
    bool isSequential() const override { return true; }
    QByteArray Result() const { return m_hash.result(); }
    qint64 Length() const { return m_length; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QIODevice* m_source;
    QCryptographicHash m_hash;
    qint64 m_length = 0;
};

} // namespace vellora
