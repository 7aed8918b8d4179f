#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>

#include <optional>

namespace vellora {

// The key and IV of each encrypted field value, found by the value's salt, so that a value read
// again costs no key derivation. Every value has a salt of its own and its key follows from the
// password and that salt alone, so a cached key stands for exactly one value of one password.
//
// On disk the keys are sealed: AES-256-GCM under a key that one strong derivation
// (PBKDF2-HMAC-SHA256 over the password, with a salt of the file's own) makes once per opening.
// Neither a key nor a value is ever written in the clear; a file sealed under another password,
// or changed, does not open and is treated as empty, so a changed password derives every key
// again and fails where it always failed. The file is local to this installation and never
// travels with backups or sync files.
class FieldKeyCache
{
public:
    static constexpr int SaltLength = 32;
    static constexpr int MaterialLength = 48;
    // The sealing derivation: its cost is paid once per open and keeps the cache as hard to open
    // as it is to guess the password.
    static constexpr int SealIterations = 100000;

    // Without a path the keys live in memory only.
    explicit FieldKeyCache(QString path);

    // Makes the cache serve this password: the sealed file is read when it was made for it, else
    // the cache starts empty. Nothing happens when it serves that password already.
    void Open(const QString& password);
    // The key material (key, then IV) of the value with this salt under this password.
    std::optional<QByteArray> Find(const QString& password, const QByteArray& salt) const;
    void Add(const QString& password, const QByteArray& salt, const QByteArray& material);
    // Writes the keys used since the last save (the values of the database as loaded) when they
    // differ from what the file holds. A file that cannot be written is left out: it only saves time.
    void Save();

    // The number of keys held, and of derivations spared since the cache was made.
    qsizetype Size() const;
    qsizetype Hits() const;

private:
    bool Read();
    QByteArray SealingKey(const QByteArray& salt) const;

    const QString m_path;
    // Workers of the list decryption look keys up at once.
    mutable QMutex m_mutex;
    QString m_password;
    QByteArray m_sealSalt;
    QByteArray m_sealKey;
    QHash<QByteArray, QByteArray> m_keys;
    mutable QSet<QByteArray> m_used;
    mutable qsizetype m_hits = 0;
    bool m_changed = false;
};

} // namespace vellora
