/*
 * Keeps derived field keys by salt in memory and, between runs, in a file sealed with AES-256-GCM
 * under a key derived from the same password. Open sets the password and loads the file; until
 * then Find and Add have nothing to match. Both also mark the salts they touch as used, and Save
 * writes only the marked entries. One mutex guards all of this state: the public methods take it,
 * while Read and SealingKey rely on their caller holding it.
 */
#include "fieldkeycache.h"

#include "common/cryptolibrary.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QSaveFile>
#include <QtEndian>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcFieldKeys, "vellora.store.fieldkeys")

namespace vellora {

namespace {

// Set up while the program's statics are made, before the first use below.
[[maybe_unused]] const bool cryptoLibraryPrepared = PrepareCryptoLibrary();

// "VLKC", a format byte, the iterations, the sealing salt and the nonce; the sealed entries and
// the GCM tag follow. The header is authenticated with the entries.
constexpr char Magic[] = {'V', 'L', 'K', 'C', '\x01'};
// An array of single characters has no terminating zero, so this is 5.
constexpr int MagicLength = int(sizeof Magic);
constexpr int SealSaltLength = 16;
constexpr int NonceLength = 12;
constexpr int TagLength = 16;
// 5 + 4 + 16 + 12 = 37 bytes. Read cuts the header at these offsets and Save appends in the same
// order.
constexpr int HeaderLength = MagicLength + 4 + SealSaltLength + NonceLength;
constexpr int EntryLength = FieldKeyCache::SaltLength + FieldKeyCache::MaterialLength;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

// AES-256-GCM over the entries with the header as associated data; null when the cipher fails or,
// opening, the tag does not match.
std::optional<QByteArray> Gcm(bool seal, const QByteArray& key, const QByteArray& nonce,
                              const QByteArray& header, const QByteArray& input, QByteArray* tag)
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // Initialized in two steps, because the nonce length has to be set after the cipher is chosen
    // and before key and nonce are given.
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, seal ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceLength, nullptr) != 1 ||
        EVP_CipherInit_ex(context.get(), nullptr, nullptr, Bytes(key), Bytes(nonce), seal ? 1 : 0) != 1) {
        return std::nullopt;
    }
    int length = 0;
    // A null output buffer marks the input as associated data: authenticated, but not encrypted.
    if (EVP_CipherUpdate(context.get(), nullptr, &length, Bytes(header), int(header.size())) != 1) {
        return std::nullopt;
    }
    QByteArray output(input.size() + 16, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &length, Bytes(input), int(input.size())) != 1) {
        return std::nullopt;
    }
    int written = length;
    // When opening, the expected tag must be in place before the final call, which compares it.
    if (!seal && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagLength,
                                     const_cast<char*>(tag->constData())) != 1) {
        return std::nullopt;
    }
    // Until this succeeds, opened bytes are unauthenticated, so output is not returned on any
    // earlier path.
    if (EVP_CipherFinal_ex(context.get(), out + written, &length) != 1) {
        return std::nullopt;
    }
    written += length;
    if (seal) {
        tag->resize(TagLength);
        if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagLength, tag->data()) != 1) {
            return std::nullopt;
        }
    }
    output.truncate(written);
    return output;
}

std::optional<QByteArray> RandomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

FieldKeyCache::FieldKeyCache(QString path)
    : m_path(std::move(path))
{}

// Gives an empty array when the derivation fails, which Save checks before sealing.
QByteArray FieldKeyCache::SealingKey(const QByteArray& salt) const
{
    const QByteArray password = m_password.toUtf8();
    QByteArray key(32, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), Bytes(salt), int(salt.size()),
                          SealIterations, EVP_sha256(), int(key.size()),
                          reinterpret_cast<unsigned char*>(key.data())) != 1) {
        return {};
    }
    return key;
}

void FieldKeyCache::Open(const QString& password)
{
    QMutexLocker lock(&m_mutex);
    // Opening again with the same password keeps the keys and spares the costly sealing
    // derivation.
    if (!m_password.isNull() && m_password == password) {
        return;
    }
    m_password = password;
    m_keys.clear();
    m_used.clear();
    // Salt and sealing key belong to the previous password; if they were kept, Save would seal the
    // new keys under the old one.
    m_sealSalt.clear();
    m_sealKey.clear();
    m_changed = false;
    if (!m_path.isEmpty() && !Read()) {
        m_keys.clear();
    }
}

bool FieldKeyCache::Read()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The smallest accepted file has 37 + 16 = 53 bytes and holds no entries.
    if (bytes.size() < HeaderLength + TagLength ||
        !bytes.startsWith(QByteArray::fromRawData(Magic, MagicLength))) {
        return false;
    }
    // A file of other iterations is no file of ours: its cost is never paid.
    if (qFromLittleEndian<quint32>(bytes.constData() + MagicLength) != quint32(SealIterations)) {
        return false;
    }
    const QByteArray header = bytes.left(HeaderLength);
    const QByteArray salt = bytes.mid(MagicLength + 4, SealSaltLength);
    const QByteArray nonce = bytes.mid(MagicLength + 4 + SealSaltLength, NonceLength);
    QByteArray tag = bytes.right(TagLength);
    const QByteArray sealed = bytes.mid(HeaderLength, bytes.size() - HeaderLength - TagLength);
    const QByteArray key = SealingKey(salt);
    const std::optional<QByteArray> entries = Gcm(false, key, nonce, header, sealed, &tag);
    if (!entries || entries->size() % EntryLength != 0) {
        qCInfo(lcFieldKeys)
            << "The field key cache belongs to another password or is damaged; it starts anew";
        return false;
    }
    // Filled only after the last check, so a rejected file leaves no entries behind.
    m_keys.reserve(entries->size() / EntryLength);
    for (qsizetype at = 0; at < entries->size(); at += EntryLength) {
        m_keys.insert(entries->mid(at, SaltLength), entries->mid(at + SaltLength, MaterialLength));
    }
    // Kept so that Save can seal again without another derivation.
    m_sealSalt = salt;
    m_sealKey = key;
    return true;
}

std::optional<QByteArray> FieldKeyCache::Find(const QString& password, const QByteArray& salt) const
{
    QMutexLocker lock(&m_mutex);
    if (m_password.isNull() || password != m_password) {
        return std::nullopt;
    }
    const auto found = m_keys.constFind(salt);
    if (found == m_keys.cend()) {
        return std::nullopt;
    }
    // Marks the key as still needed; Save drops those without a mark.
    m_used.insert(salt);
    ++m_hits;
    return *found;
}

void FieldKeyCache::Add(const QString& password, const QByteArray& salt, const QByteArray& material)
{
    QMutexLocker lock(&m_mutex);
    // Entries are stored without separators, so one of another length would shift all that follow
    // it in the file.
    if (m_password.isNull() || password != m_password || salt.size() != SaltLength ||
        material.size() != MaterialLength) {
        return;
    }
    m_keys.insert(salt, material);
    m_used.insert(salt);
    m_changed = true;
}

void FieldKeyCache::Save()
{
    QMutexLocker lock(&m_mutex);
    // Used salts are a subset of the cached ones, so equal sizes mean that no key is left over.
    // With 5 keys read, all 5 used and none added, nothing is written; with 4 used, the file is
    // rewritten with 4.
    if (m_path.isEmpty() || m_password.isNull() || (!m_changed && m_used.size() == m_keys.size())) {
        return;
    }
    // Keys of values that are gone (changed, deleted) are dropped.
    m_keys.removeIf([&](const auto& entry) { return !m_used.contains(entry.key()); });
    if (m_sealKey.isEmpty()) {
        const std::optional<QByteArray> salt = RandomBytes(SealSaltLength);
        if (!salt) {
            return;
        }
        m_sealSalt = *salt;
        m_sealKey = SealingKey(m_sealSalt);
        if (m_sealKey.isEmpty()) {
            return;
        }
    }
    // The sealing key is reused from save to save, so each needs a fresh nonce: GCM loses its
    // protection when a nonce repeats under one key.
    const std::optional<QByteArray> nonce = RandomBytes(NonceLength);
    if (!nonce) {
        return;
    }
    QByteArray header(Magic, MagicLength);
    // Placeholder for the iteration count, written in little-endian order as Read expects it.
    header.append(4, '\0');
    qToLittleEndian<quint32>(quint32(SealIterations), header.data() + MagicLength);
    header.append(m_sealSalt);
    header.append(*nonce);
    QByteArray entries;
    entries.reserve(m_keys.size() * EntryLength);
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        entries.append(it.key());
        entries.append(it.value());
    }
    QByteArray tag;
    const std::optional<QByteArray> sealed = Gcm(true, m_sealKey, *nonce, header, entries, &tag);
    // The plain entries are wiped: they hold every key.
    entries.fill('\0');
    if (!sealed) {
        return;
    }
    // The data goes to a temporary file that replaces the old cache only on commit, so a failed
    // write leaves the old file intact.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcFieldKeys).noquote() << u"Cannot write the field key cache: "_s + file.errorString();
        return;
    }
    // Restricted to the owner before any content is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(header);
    file.write(*sealed);
    file.write(tag);
    // Also fails when one of the writes above did, which is why their results are not checked
    // singly.
    if (!file.commit()) {
        qCWarning(lcFieldKeys).noquote() << u"Cannot write the field key cache: "_s + file.errorString();
        return;
    }
    m_used.clear();
    m_changed = false;
}

qsizetype FieldKeyCache::Size() const
{
    QMutexLocker lock(&m_mutex);
    return m_keys.size();
}

qsizetype FieldKeyCache::Hits() const
{
    QMutexLocker lock(&m_mutex);
    // Open does not reset this count, so it runs on across passwords.
    return m_hits;
}

} // namespace vellora
