/*
 * Encrypts single settings with AES-256-GCM under a random key kept in a file of the user's
 * folder. Protect and Unprotect both get the key from Key, which reads the file once and then
 * serves it from memory; the first Protect creates the file if there is none. A stored value is
 * the prefix followed by the Base64 of nonce, ciphertext and tag, in that order. The setting's
 * name is authenticated with it, so a value copied to another setting does not open.
 */
#include "secretprotector.h"

#include "encryptionservice.h"
#include "knownfolders.h"

#include "common/cryptolibrary.h"

#include <QDir>
#include <QFile>

#include <openssl/evp.h>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Set up while the program's statics are made, before the first use below.
[[maybe_unused]] const bool cryptoLibraryPrepared = PrepareCryptoLibrary();

// Lengths in bytes: 32 are the 256 bits of the AES key. NonceLength and TagLength also fix the
// layout of stored values, so changing them makes existing ones unreadable.
constexpr int KeyLength = 32;
constexpr int NonceLength = 12;
constexpr int TagLength = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

} // namespace

SecretProtector::SecretProtector(const QString& folder)
    : m_folder(folder)
    , m_keyFilePath(QDir(folder).filePath(KeyFileName.toString()))
{
    KnownFolders::RemoveReplacementLeftovers(m_keyFilePath);
}

// Protect passes true for `create`, Unprotect false: a new key could not open a value sealed with
// a lost one, so there a missing file is an error.
QByteArray SecretProtector::Key(bool create) const
{
    // Held while the file is made and read, so threads sharing this object agree on one key.
    // CreateKeyFile runs under this lock.
    QMutexLocker lock(&m_mutex);
    if (!m_key.isEmpty()) {
        return m_key;
    }
    if (!QFile::exists(m_keyFilePath)) {
        if (!create) {
            throw SecretProtectionError(u"The key file %1 is missing."_s.arg(m_keyFilePath));
        }
        CreateKeyFile();
    }
    // Read back even when it was just created, because another process may have put its key in
    // place first, and that is the one to use.
    QFile file(m_keyFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw SecretProtectionError(
            u"The key file %1 cannot be read: %2"_s.arg(m_keyFilePath, file.errorString()));
    }
    const QByteArray key = file.readAll();
    // Only a key of full length is cached; after a failure m_key stays empty and the next call
    // tries again.
    if (key.size() != KeyLength) {
        throw SecretProtectionError(u"The key file %1 is damaged."_s.arg(m_keyFilePath));
    }
    // Only this user may read the key, whatever happened to the file since.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_key = key;
    return m_key;
}

void SecretProtector::CreateKeyFile() const
{
    if (!KnownFolders::MakePrivateFolder(m_folder)) {
        throw SecretProtectionError(u"The folder %1 cannot be created."_s.arg(m_folder));
    }
    const QByteArray key = SecureRandomBytes(KeyLength);
    // Written to a private temporary file of mode 0600 and linked into place only when complete:
    // the key is never readable by others, and of two writers the first one's key stays.
    const QByteArray path = QFile::encodeName(m_keyFilePath);
    // mkstemp replaces the six X in this buffer with the name it chose. The file lies beside the
    // key file because a hard link cannot cross file systems.
    QByteArray temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        throw SecretProtectionError(u"The key file %1 cannot be created."_s.arg(m_keyFilePath));
    }
    const ssize_t written = ::write(fd, key.constData(), static_cast<size_t>(key.size()));
    // The bytes are forced to disk before the key file's name exists, so a power cut should not
    // leave that name on an incomplete key.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // link() does not replace an existing file as rename() would. It fails with EEXIST when
    // another writer was first, which is no error here, as Key then reads that writer's key.
    const bool linked =
        written == key.size() && synced && ::link(temporary.constData(), path.constData()) == 0;
    // Saved at once, because unlink() may change errno.
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (!linked && linkError != EEXIST) {
        throw SecretProtectionError(u"The key file %1 cannot be written."_s.arg(m_keyFilePath));
    }
}

QString SecretProtector::Protect(const QString& name, const QString& plain) const
{
    // An empty value stays empty and causes no key file to be made.
    if (plain.isEmpty()) {
        return plain;
    }
    const QByteArray key = Key(true);
    // GCM must not use a nonce twice with the same key, so each call draws a new one. Equal texts
    // therefore give different stored values.
    const QByteArray nonce = SecureRandomBytes(NonceLength);
    const QByteArray aad = name.toUtf8();
    const QByteArray input = plain.toUtf8();
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // GCM output is as long as its input, so no room for padding is needed.
    QByteArray output(input.size(), Qt::Uninitialized);
    QByteArray tag(TagLength, Qt::Uninitialized);
    int length = 0;
    int finalLength = 0;
    // The order matters: the nonce length is set before the nonce, the name goes in before the
    // text (a null output marks it as authenticated only), and the tag exists only after the final
    // step. The second update overwrites `length`, so the name's bytes do not count.
    const bool ok =
        context && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceLength, nullptr) == 1 &&
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr,
                           reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
        EVP_EncryptUpdate(context.get(), nullptr, &length,
                          reinterpret_cast<const unsigned char*>(aad.constData()),
                          static_cast<int>(aad.size())) == 1 &&
        EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(output.data()), &length,
                          reinterpret_cast<const unsigned char*>(input.constData()),
                          static_cast<int>(input.size())) == 1 &&
        EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(output.data()) + length,
                            &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagLength, tag.data()) == 1;
    if (!ok) {
        throw SecretProtectionError(u"The setting %1 cannot be protected."_s.arg(name));
    }
    output.truncate(length + finalLength);
    // A text of 5 bytes gives 12 + 5 + 16 = 33 bytes, which are 44 Base64 characters after the
    // prefix.
    return Prefix.toString() + QString::fromLatin1((nonce + output + tag).toBase64());
}

QString SecretProtector::Unprotect(const QString& name, const QString& stored) const
{
    // A value without the prefix is returned as it is, so settings stored in plain text can still
    // be read.
    if (!IsProtected(stored)) {
        return stored;
    }
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(Prefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // At least 28 bytes are needed for nonce and tag; this also keeps the ciphertext length below
    // from turning negative.
    if (!decoded || decoded.decoded.size() < NonceLength + TagLength) {
        throw SecretProtectionError(u"The protected setting %1 is damaged."_s.arg(name));
    }
    const QByteArray key = Key(false);
    const QByteArray& blob = decoded.decoded;
    const QByteArray nonce = blob.left(NonceLength);
    // For a blob of 33 bytes, the ciphertext is the 33 - 12 - 16 = 5 bytes from offset 12, and the
    // tag starts at 17.
    const QByteArray cipher = blob.mid(NonceLength, blob.size() - NonceLength - TagLength);
    QByteArray tag = blob.right(TagLength);
    const QByteArray aad = name.toUtf8();
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray output(cipher.size(), Qt::Uninitialized);
    int length = 0;
    int finalLength = 0;
    // Mirrors the steps in Protect, except that the tag is set before the final step, which checks
    // it. That step fails if the key, the name or any stored byte differs, so `output` must not be
    // used before `ok` is known.
    const bool ok =
        context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceLength, nullptr) == 1 &&
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr,
                           reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
        EVP_DecryptUpdate(context.get(), nullptr, &length,
                          reinterpret_cast<const unsigned char*>(aad.constData()),
                          static_cast<int>(aad.size())) == 1 &&
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(output.data()), &length,
                          reinterpret_cast<const unsigned char*>(cipher.constData()),
                          static_cast<int>(cipher.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagLength, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(output.data()) + length,
                            &finalLength) == 1;
    if (!ok) {
        throw SecretProtectionError(
            u"The protected setting %1 cannot be opened with this user's key."_s.arg(name));
    }
    output.truncate(length + finalLength);
    return QString::fromUtf8(output);
}

} // namespace vellora
