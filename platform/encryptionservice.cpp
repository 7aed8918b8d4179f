/*
 * Encrypts and decrypts with AES-256 in CBC mode under a key and IV derived from a password, and
 * makes salted hashes of texts. Decryption expects the cipher text, then the salt, then the IV, so
 * it has to look at the end of the data before it can derive the key. Byte arrays go through
 * RunCipher and devices through PumpCipher; the text overloads wrap the byte versions in UTF-16
 * and Base64. The password-based decryptions turn a cipher error into either a wrong password or
 * damaged data.
 */
#include "encryptionservice.h"

#include "keyderivation.h"

#include "common/cryptolibrary.h"
#include "common/decryptionexception.h"
#include "common/error.h"

#include <QStringList>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Set up while the program's statics are made, before the first use below.
[[maybe_unused]] const bool cryptoLibraryPrepared = PrepareCryptoLibrary();

// Takes the oldest error of this thread's OpenSSL queue and clears the rest, so a later failure
// cannot report a leftover. With an empty queue the fallback names the step that failed.
QString LastOpenSslError(const char* fallback)
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return QString::fromLatin1(fallback);
    }
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    return QString::fromLatin1(buffer);
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// OpenSSL reads key and IV through bare pointers, so they must hold 32 and 16 bytes;
// GenerateKeyMaterial and the size check in DecryptText see to that. The smart pointer frees the
// context when a step throws.
CipherContext NewCipher(bool encrypt, const QByteArray& key, const QByteArray& iv)
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) {
        throw Error(LastOpenSslError("cipher context not available"));
    }
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, keyBytes, ivBytes, encrypt ? 1 : 0) !=
        1) {
        throw Error(LastOpenSslError("cipher initialisation failed"));
    }
    return context;
}

QByteArray RunCipher(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& input)
{
    CipherContext context = NewCipher(encrypt, key, iv);
    // Padding adds 1 to 16 bytes when encrypting, so one block of room is enough: 32 bytes become
    // 48, and so do 33.
    QByteArray output(input.size() + 16, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    const auto* in = reinterpret_cast<const unsigned char*>(input.constData());
    // The cipher counts in int: a blob of 2 GiB or more (a database with many photos) is fed in
    // pieces, never with its size cut down to an int.
    constexpr qsizetype ChunkLength = qsizetype{1} << 30;
    qsizetype written = 0;
    // The cipher may hold back part of a block, so the output position moves by the bytes written,
    // not by the chunk length. An empty input skips the loop and encrypts to one block of padding.
    for (qsizetype offset = 0; offset < input.size(); offset += ChunkLength) {
        const int length = static_cast<int>(std::min(ChunkLength, input.size() - offset));
        int chunkWritten = 0;
        if (EVP_CipherUpdate(context.get(), out + written, &chunkWritten, in + offset, length) != 1) {
            throw Error(LastOpenSslError("cipher update failed"));
        }
        written += chunkWritten;
    }
    int finalWritten = 0;
    // When decrypting, this step checks the padding. A wrong key fails here in nearly all cases
    // but can pass by chance, which is why texts are checked again afterwards.
    if (EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        throw Error(LastOpenSslError(encrypt ? "encryption failed" : "bad decrypt"));
    }
    // The buffer was not initialised, so the unused tail has to go.
    output.truncate(written + finalWritten);
    return output;
}

// A short write counts as a failure and is not continued. A length of zero leaves the device
// alone, as a cipher step may produce nothing.
qint64 WriteAll(QIODevice& output, const char* data, qint64 length)
{
    if (length > 0 && output.write(data, length) != length) {
        throw IoError(u"Cannot write the data: %1"_s.arg(output.errorString()));
    }
    return length;
}

// Runs `length` bytes of `input` through the cipher into `output`, a piece at a time; a negative
// length runs to the end of the input. Only the last step knows whether a decryption holds.
// Answers the bytes written.
qint64 PumpCipher(EVP_CIPHER_CTX* context, QIODevice& input, qint64 length, QIODevice& output)
{
    constexpr qint64 PieceLength = qint64{1} << 20;
    QByteArray in(PieceLength, Qt::Uninitialized);
    // One update can give out up to a block more than it took in, when it releases bytes held back
    // by the call before.
    QByteArray out(PieceLength + EVP_MAX_BLOCK_LENGTH, Qt::Uninitialized);
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    qint64 left = length;
    qint64 total = 0;
    while (left != 0) {
        // With a known length, the read never goes past it, so the trailer of a blob stays out of
        // the cipher. A negative length stays as it is, and the empty read ends the loop.
        const qint64 wanted = left < 0 ? PieceLength : std::min(left, PieceLength);
        const qint64 read = input.read(in.data(), wanted);
        if (read < 0) {
            throw IoError(u"Cannot read the data: %1"_s.arg(input.errorString()));
        }
        if (read == 0) {
            if (left > 0) {
                throw IoError(u"The data ended %1 bytes early."_s.arg(left));
            }
            break;
        }
        int written = 0;
        if (EVP_CipherUpdate(context, outBytes, &written,
                             reinterpret_cast<const unsigned char*>(in.constData()),
                             static_cast<int>(read)) != 1) {
            throw Error(LastOpenSslError("cipher update failed"));
        }
        // Pieces are written as they come; when a later step throws, the output already holds part
        // of the result.
        total += WriteAll(output, out.constData(), written);
        if (left > 0) {
            left -= read;
        }
    }
    int written = 0;
    if (EVP_CipherFinal_ex(context, outBytes, &written) != 1) {
        throw Error(
            LastOpenSslError(EVP_CIPHER_CTX_encrypting(context) ? "encryption failed" : "bad decrypt"));
    }
    return total + WriteAll(output, out.constData(), written);
}

// Random bytes that passed the padding check still have to be text: an odd length, a lone
// surrogate, a non-character or a control character other than tab and line ends means the
// password was wrong and the bytes are garbage.
bool IsPlausibleUtf16Text(const QByteArray& bytes)
{
    // Zero bytes pass, as an empty text is plausible.
    if (bytes.size() % 2 != 0) {
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype units = bytes.size() / 2;
    for (qsizetype i = 0; i < units; ++i) {
        // The low byte comes first: 41 00 gives 0x0041, the letter A.
        const char16_t unit = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 >= units) {
                return false;
            }
            const char16_t next = static_cast<char16_t>(data[2 * i + 2] | (data[2 * i + 3] << 8));
            if (!QChar::isLowSurrogate(next)) {
                return false;
            }
            // The second half was checked with the first; on the next turn it would count as a
            // lone surrogate.
            ++i;
            continue;
        }
        if (QChar::isLowSurrogate(unit) || unit == 0xFFFE || unit == 0xFFFF) {
            return false;
        }
        if (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') {
            return false;
        }
    }
    return true;
}

} // namespace

QByteArray SecureRandomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1) {
        throw Error(LastOpenSslError("secure random generator failed"));
    }
    return bytes;
}

// Derives 48 bytes in one run and splits them: the first 32 are the key, the other 16 the IV. The
// same password, salt and iteration count give the same pair, which lets decryption rebuild both
// from the stored salt. Both pointers must be valid.
void EncryptionService::GenerateKeyMaterial(const QString& password, const QByteArray& salt,
                                            std::uint32_t iterations, QByteArray* key, QByteArray* iv) const
{
    const QByteArray material = Pbkdf2HmacSha1(password.toUtf8(), salt, iterations, KeyLength + IvLength);
    *key = material.left(KeyLength);
    *iv = material.mid(KeyLength, IvLength);
}

// A new salt for each call means a new key and IV, so equal data gives different blobs. Empty data
// still gives 64 bytes: 16 of padding, 32 of salt and 16 of IV.
QByteArray EncryptionService::Encrypt(const QString& password, const QByteArray& data) const
{
    const QByteArray salt = SecureRandomBytes(SaltLength);
    QByteArray key;
    QByteArray iv;
    GenerateKeyMaterial(password, salt, Iterations, &key, &iv);
    QByteArray blob = RunCipher(true, key, iv, data);
    blob.reserve(blob.size() + SaltLength + IvLength);
    blob.append(salt);
    blob.append(iv);
    return blob;
}

// Works without holding the data in memory. The input is read from its current position to its
// end, and salt and IV follow the cipher text, so the output never has to seek. The answer counts
// them too.
qint64 EncryptionService::EncryptStream(const QString& password, QIODevice& input, QIODevice& output) const
{
    const QByteArray salt = SecureRandomBytes(SaltLength);
    QByteArray key;
    QByteArray iv;
    GenerateKeyMaterial(password, salt, Iterations, &key, &iv);
    CipherContext context = NewCipher(true, key, iv);
    const qint64 written = PumpCipher(context.get(), input, -1, output);
    return written + WriteAll(output, salt.constData(), salt.size()) +
           WriteAll(output, iv.constData(), iv.size());
}

QString EncryptionService::Encrypt(const QString& password, const QString& text) const
{
    // Without a password or a text the answer is a null string, which is no blob: Decrypt throws
    // ArgumentError on it.
    if (password.isEmpty() || text.isEmpty()) {
        return QString();
    }
    // QString holds UTF-16 in host order; the blob carries little-endian code units.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        bytes[2 * i] = static_cast<char>(unit & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(unit >> 8);
    }
    return QString::fromLatin1(Encrypt(password, bytes).toBase64());
}

QByteArray EncryptionService::Decrypt(const QString& password, const QByteArray& blob) const
{
    if (blob.size() < SaltLength + IvLength) {
        throw ArgumentError(u"The encrypted data is shorter than its salt and initialisation vector."_s);
    }
    // In the smallest blob, of 64 bytes, the cipher text is in 0 to 15, the salt in 16 to 47 and
    // the IV in 48 to 63.
    const qsizetype cipherLength = blob.size() - SaltLength - IvLength;
    const QByteArray salt = blob.mid(cipherLength, SaltLength);
    QByteArray key;
    QByteArray iv;
    // The IV is derived again from password and salt; the stored copy is not read.
    GenerateKeyMaterial(password, salt, Iterations, &key, &iv);
    try {
        // A view, not a copy: a backup of a large database should not be held twice.
        return RunCipher(false, key, iv, QByteArray::fromRawData(blob.constData(), cipherLength));
    } catch (const Error& error) {
        // The stored copy of the IV is not needed to decrypt, but when it is the one this password
        // derives, the password fits and the data itself is damaged: telling the user to check the
        // password would send them the wrong way.
        if (QByteArray::fromRawData(blob.constData() + cipherLength + SaltLength, IvLength) == iv) {
            throw FormatError(
                u"The encrypted data fits the password but is damaged: %1"_s.arg(error.Message()));
        }
        // A different IV means another password or a damaged salt. The cipher error travels along
        // as the cause.
        throw DecryptionException(error.Message(), std::current_exception());
    }
}

qint64 EncryptionService::DecryptStream(const QString& password, QIODevice& input, QIODevice& output) const
{
    const qint64 size = input.size();
    // The salt stands at the end, so the device is read there first and then again from position
    // 0, where the blob must begin.
    if (input.isSequential() || size < 0) {
        throw ArgumentError(u"The encrypted data must be read from a device with random access."_s);
    }
    if (size < SaltLength + IvLength) {
        throw ArgumentError(u"The encrypted data is shorter than its salt and initialisation vector."_s);
    }
    const qint64 cipherLength = size - SaltLength - IvLength;
    if (!input.seek(cipherLength)) {
        throw IoError(u"Cannot read the data: %1"_s.arg(input.errorString()));
    }
    const QByteArray trailer = input.read(SaltLength + IvLength);
    if (trailer.size() != SaltLength + IvLength || !input.seek(0)) {
        throw IoError(u"Cannot read the data: %1"_s.arg(input.errorString()));
    }
    QByteArray key;
    QByteArray iv;
    GenerateKeyMaterial(password, trailer.left(SaltLength), Iterations, &key, &iv);
    CipherContext context = NewCipher(false, key, iv);
    try {
        // The length stops the pump before the trailer, which is not cipher text and would spoil
        // the final step.
        return PumpCipher(context.get(), input, cipherLength, output);
    } catch (const IoError&) {
        // Device failures pass through unchanged; this handler stands before the one for Error so
        // that they are not reported as a wrong password.
        throw;
    } catch (const Error& error) {
        // As Decrypt: a stored IV that this password derives means the data, not the password, is wrong.
        if (trailer.mid(SaltLength) == iv) {
            throw FormatError(
                u"The encrypted data fits the password but is damaged: %1"_s.arg(error.Message()));
        }
        throw DecryptionException(error.Message(), std::current_exception());
    }
}

namespace {

// Expects an even length, which both callers establish with IsPlausibleUtf16Text. Joining the
// bytes by shifts gives the same units on hosts of either byte order.
QString FromUtf16Le(const QByteArray& plain)
{
    QString text(plain.size() / 2, Qt::Uninitialized);
    const auto* data = reinterpret_cast<const unsigned char*>(plain.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        text[i] = QChar(static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
    }
    return text;
}

} // namespace

QString EncryptionService::Decrypt(const QString& password, const QString& encryptedText) const
{
    // By default Qt skips characters outside the Base64 alphabet; with this option they are
    // reported here, instead of surfacing later as a wrong password.
    const auto decoded =
        QByteArray::fromBase64Encoding(encryptedText.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        throw FormatError(u"The encrypted text is not a valid Base64 text."_s);
    }
    const QByteArray plain = Decrypt(password, decoded.decoded);
    if (!IsPlausibleUtf16Text(plain)) {
        throw DecryptionException(u"The decrypted data is not a text; the password is probably wrong."_s);
    }
    return FromUtf16Le(plain);
}

// Takes a key and IV derived beforehand, which spares the costly derivation. They fit only a blob
// made with the same password and salt, as the salt inside the blob is not read. Wrong sizes, a
// cipher error and an implausible text answer nullopt instead of throwing.
std::optional<QString> EncryptionService::DecryptText(const QByteArray& key, const QByteArray& iv,
                                                      const QByteArray& blob) const
{
    if (blob.size() < SaltLength + IvLength || key.size() != KeyLength || iv.size() != IvLength) {
        return std::nullopt;
    }
    QByteArray plain;
    try {
        plain = RunCipher(false, key, iv,
                          QByteArray::fromRawData(blob.constData(), blob.size() - SaltLength - IvLength));
    } catch (const Error&) {
        return std::nullopt;
    }
    if (!IsPlausibleUtf16Text(plain)) {
        return std::nullopt;
    }
    return FromUtf16Le(plain);
}

QString EncryptionService::GetHash(const QString& text) const
{
    if (text.isEmpty()) {
        return QString();
    }
    const QString saltText = QString::fromLatin1(SecureRandomBytes(SaltLength).toBase64());
    // Standard Base64 has no underscore, so the text later splits into exactly two parts, salt and
    // hash.
    return saltText + u'_' + CreateHash(text, saltText);
}

// The salt enters as the UTF-8 bytes of its Base64 text, not as the 32 bytes behind it. GetHash
// and VerifyHash both pass that text, and hashes match only while they do.
QString EncryptionService::CreateHash(const QString& text, const QString& saltText) const
{
    const QByteArray hash = Pbkdf2HmacSha256(text.toUtf8(), saltText.toUtf8(), Iterations, KeyLength);
    return QString::fromLatin1(hash.toBase64());
}

QString EncryptionService::ExtractHash(const QString& hashText) const
{
    if (hashText.isEmpty()) {
        return QString();
    }
    const QStringList parts = hashText.split(u'_');
    // Another number of parts means the text is not in the form GetHash writes, and gives a null
    // string.
    return parts.size() == 2 ? parts.at(1) : QString();
}

// Hashes the text again with the stored salt and compares the Base64 texts. The iteration count is
// not part of the hash text, so a hash made with another count does not match.
bool EncryptionService::VerifyHash(const QString& hashText, const QString& text) const
{
    if (hashText.isEmpty()) {
        return false;
    }
    const QStringList parts = hashText.split(u'_');
    if (parts.size() != 2) {
        return false;
    }
    return CreateHash(text, parts.at(0)) == parts.at(1);
}

} // namespace vellora
