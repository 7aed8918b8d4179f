/*
 * Declares password-based encryption of bytes, streams and texts, together with salted hashes. The
 * class adds no data members, so a result depends on the arguments and on fresh random salts.
 * Decrypt and DecryptStream throw on failure, while DecryptText answers nullopt and VerifyHash
 * false.
 */
#pragma once

#include "contracts/iencryptionservice.h"

namespace vellora {

class EncryptionService final : public IEncryptionService
{
public:
    // Salt and IV lengths fix the last 48 bytes of a blob; changing either makes stored blobs
    // unreadable.
    static constexpr int SaltLength = 32;
    // AES-256 takes exactly 32 bytes; the hashes have this length too.
    static constexpr int KeyLength = 32;
    // One AES block, as CBC mode needs.
    static constexpr int IvLength = 16;

    void GenerateKeyMaterial(const QString& password, const QByteArray& salt, std::uint32_t iterations,
                             QByteArray* key, QByteArray* iv) const override;
    QByteArray Encrypt(const QString& password, const QByteArray& data) const override;
    qint64 EncryptStream(const QString& password, QIODevice& input, QIODevice& output) const override;
    QString Encrypt(const QString& password, const QString& text) const override;
    QByteArray Decrypt(const QString& password, const QByteArray& blob) const override;
    qint64 DecryptStream(const QString& password, QIODevice& input, QIODevice& output) const override;
    QString Decrypt(const QString& password, const QString& encryptedText) const override;
    std::optional<QString> DecryptText(const QByteArray& key, const QByteArray& iv,
                                       const QByteArray& blob) const override;
    QString GetHash(const QString& text) const override;
    QString ExtractHash(const QString& hashText) const override;
    bool VerifyHash(const QString& hashText, const QString& text) const override;
    QString CreateHash(const QString& text, const QString& saltText) const override;
};

// Cryptographically secure random bytes; throws Error when the generator fails.
QByteArray SecureRandomBytes(int count);

} // namespace vellora
