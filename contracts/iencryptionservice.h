#pragma once

#include "common/error.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <optional>

namespace vellora {

// Password-based encryption of byte blocks and texts, and salted password hashes. The blob and
// hash formats are read by other installations, so they never change.
class IEncryptionService
{
public:
    virtual ~IEncryptionService() = default;

    // The key derivation's iterations for blobs and texts; the stored formats fix them.
    static constexpr std::uint32_t Iterations = 1000;

    // PBKDF2-HMAC-SHA1 over the password's UTF-8 bytes: 32 bytes of key, then 16 bytes of IV.
    virtual void GenerateKeyMaterial(const QString& password, const QByteArray& salt,
                                     std::uint32_t iterations, QByteArray* key, QByteArray* iv) const = 0;
    // Ciphertext, then the 32-byte salt, then the 16-byte IV.
    virtual QByteArray Encrypt(const QString& password, const QByteArray& data) const = 0;
    // Encrypt in pieces: all that `input` gives goes into `output` as the same blob, so memory
    // stays bounded whatever the size. Answers the bytes written; throws IoError when a device fails.
    // (This default holds all of it in memory; an implementation streams.)
    virtual qint64 EncryptStream(const QString& password, QIODevice& input, QIODevice& output) const
    {
        return WriteWhole(output, Encrypt(password, input.readAll()));
    }
    // Base64 of the blob of the text's UTF-16LE bytes; empty when the password or the text is empty.
    virtual QString Encrypt(const QString& password, const QString& text) const = 0;
    // Throws ArgumentError for a blob under 48 bytes and DecryptionException when the cipher
    // rejects the data. A wrong password can still slip through the padding check now and then,
    // so callers must validate what they get (a ZIP that opens, ...).
    virtual QByteArray Decrypt(const QString& password, const QByteArray& blob) const = 0;
    // Decrypt in pieces: `input` holds a blob and gives random access (salt and IV lie at its end);
    // the plain bytes go into `output`, and their count is answered. Throws as Decrypt, and IoError when a
    // device fails. The cipher rejects data only at its end, so on a throw `output` holds bytes that must be
    // dropped.
    virtual qint64 DecryptStream(const QString& password, QIODevice& input, QIODevice& output) const
    {
        return WriteWhole(output, Decrypt(password, input.readAll()));
    }
    // As above, for the Base64 text form; also throws FormatError for text that is not Base64 and
    // DecryptionException when the plain bytes are not valid UTF-16 text.
    virtual QString Decrypt(const QString& password, const QString& encryptedText) const = 0;
    // The text of a blob of the text form (Base64 already decoded) with its key and IV given, as
    // GenerateKeyMaterial derived them for the password and the blob's salt; null when the blob
    // does not decrypt to a text with them. Decrypt with the password tells why.
    virtual std::optional<QString> DecryptText(const QByteArray& key, const QByteArray& iv,
                                               const QByteArray& blob) const = 0;

    // Salt text, "_", hash text (89 characters); empty for an empty text.
    virtual QString GetHash(const QString& text) const = 0;
    virtual QString ExtractHash(const QString& hashText) const = 0;
    virtual bool VerifyHash(const QString& hashText, const QString& text) const = 0;
    // Base64 of PBKDF2-HMAC-SHA256 over the text's UTF-8 bytes with the salt TEXT's UTF-8 bytes.
    virtual QString CreateHash(const QString& text, const QString& saltText) const = 0;

private:
    static qint64 WriteWhole(QIODevice& output, const QByteArray& bytes)
    {
        if (output.write(bytes) != bytes.size()) {
            throw IoError(QStringLiteral("Cannot write the data: %1").arg(output.errorString()));
        }
        return bytes.size();
    }
};

} // namespace vellora
