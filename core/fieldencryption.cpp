/*
 * Encrypts and decrypts the personal fields of records, one value at a time. Two metadata rows
 * give the state, whose id serves as the password. Single records pass through EncryptedCopy or
 * DecryptInPlace, while lists pass through ConvertValues, which spreads their values over the
 * worker pool. Unless its plain text is already known, a value to decrypt ends in DecryptValue,
 * which tries the key cache first, if one is set, and otherwise relies on the encryption service.
 */
#include "fieldencryption.h"

#include "fieldkeycache.h"

#include "contracts/iencryptionservice.h"

using namespace Qt::StringLiterals;

namespace vellora {

FieldCipher::FieldCipher(const IEncryptionService& encryption)
    : m_encryption(encryption)
{}

bool FieldCipher::IsEncrypted(const QList<Metadata>& metadata)
{
    // The first "is_e" row decides, whatever follows: "0" and then "1" gives false.
    for (const Metadata& row : metadata) {
        if (row.title == u"is_e"_s) {
            return row.content == u"1"_s;
        }
    }
    return false;
}

std::optional<QString> FieldCipher::EncryptionId(const QList<Metadata>& metadata)
{
    for (const Metadata& row : metadata) {
        if (row.title == u"id"_s) {
            return row.content;
        }
    }
    return std::nullopt;
}

EncryptionState FieldCipher::GetEncryptionState(const QList<Metadata>& metadata)
{
    return {IsEncrypted(metadata), EncryptionId(metadata)};
}

void FieldCipher::Encrypt(const EncryptionState& state, std::optional<QString>& field) const
{
    // Null and empty values stay as they are; Decrypt skips the same two cases, so they come back
    // unchanged.
    if (field && !field->isEmpty()) {
        field = m_encryption.Encrypt(state.EncryptionId.value_or(QString()), *field);
    }
}

void FieldCipher::Decrypt(const EncryptionState& state, std::optional<QString>& field) const
{
    if (field && !field->isEmpty()) {
        field = DecryptValue(state.EncryptionId.value_or(QString()), *field);
    }
}

QString FieldCipher::DecryptValue(const QString& password, const QString& text) const
{
    if (m_keys) {
        const auto decoded =
            QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // The salt lies in the blob just ahead of its last 16 bytes. A blob too short for both
        // goes to the service's Decrypt below, as does text that is not valid Base64.
        constexpr qsizetype Tail = FieldKeyCache::SaltLength + 16;
        if (decoded && decoded.decoded.size() >= Tail) {
            const QByteArray& blob = decoded.decoded;
            const QByteArray salt = blob.mid(blob.size() - Tail, FieldKeyCache::SaltLength);
            const std::optional<QByteArray> cached = m_keys->Find(password, salt);
            QByteArray key;
            QByteArray iv;
            if (cached) {
                // Key and iv are cached as one array, split at byte 32 here and joined in the same
                // order for Add; both places must change together.
                key = cached->left(32);
                iv = cached->mid(32);
            } else {
                m_encryption.GenerateKeyMaterial(password, salt, IEncryptionService::Iterations, &key, &iv);
            }
            if (std::optional<QString> plain = m_encryption.DecryptText(key, iv, blob)) {
                // Only a key that opened its value is kept.
                if (!cached) {
                    m_keys->Add(password, salt, key + iv);
                }
                return *std::move(plain);
            }
        }
    }
    // Also what tells why a value does not decrypt.
    return m_encryption.Decrypt(password, text);
}

void FieldCipher::ConvertValues(const EncryptionState& state,
                                const std::vector<std::optional<QString>*>& fields, bool encrypt,
                                const KnownPlainTexts* known, KnownPlainTexts* plainTexts) const
{
    std::vector<QString> plains;
    if (plainTexts) {
        plains.resize(fields.size());
    }
    const QString password = state.EncryptionId.value_or(QString());
    if (!encrypt) {
        // Raised before the work starts, so that done does not run ahead of total. Both counters
        // add up over calls: lists of 300 and 200 values make a total of 500. Encryption and
        // single records are not counted.
        m_toDecrypt += qint64(fields.size());
    }
    // The values need no lock, because each index has its own field and its own slot in plains,
    // sized beforehand. The rows behind the pointers must not be resized while this runs.
    WorkerPool::For(qsizetype(fields.size()), [&](qsizetype i) {
        QString& value = **fields[std::size_t(i)];
        if (encrypt) {
            if (plainTexts) {
                // Copied now, because the field is overwritten with its encrypted text next.
                plains[std::size_t(i)] = value;
            }
            value = m_encryption.Encrypt(password, value);
        } else if (const auto found = known ? known->constFind(value) : KnownPlainTexts::const_iterator();
                   known && found != known->cend()) {
            value = *found;
        } else {
            value = DecryptValue(password, value);
        }
        if (!encrypt) {
            // Known texts count too, so done can reach total.
            ++m_decrypted;
        }
    });
    // QHash takes no concurrent inserts, so the pairs are entered after the parallel part. By now
    // each field holds its encrypted text, which becomes the key.
    if (plainTexts) {
        plainTexts->reserve(plainTexts->size() + qsizetype(fields.size()));
        for (std::size_t i = 0; i < fields.size(); ++i) {
            plainTexts->insert(**fields[i], std::move(plains[i]));
        }
    }
}

namespace {

bool Applies(const EncryptionState& state, bool force)
{
    // A forced call converts even when the state says plain, still with that state's id as
    // password.
    return force || state.IsEncrypted;
}

} // namespace

template <class T>
T FieldCipher::EncryptedCopy(const EncryptionState& state, const T& record, bool force) const
{
    if (!Applies(state, force)) {
        return record;
    }
    // Copied before Of collects its pointers, so that they lead into the copy and the caller's
    // record stays plain.
    T copy = record;
    for (std::optional<QString>* field : PersonalFields<T>::Of(copy)) {
        Encrypt(state, *field);
    }
    return copy;
}

template <class T>
void FieldCipher::DecryptInPlace(const EncryptionState& state, T& record, bool force) const
{
    if (Applies(state, force)) {
        for (std::optional<QString>* field : PersonalFields<T>::Of(record)) {
            Decrypt(state, *field);
        }
    }
}

Student FieldCipher::EncryptStudent(const EncryptionState& state, const Student& record, bool force) const
{
    return EncryptedCopy(state, record, force);
}

Contact FieldCipher::EncryptContact(const EncryptionState& state, const Contact& record, bool force) const
{
    return EncryptedCopy(state, record, force);
}

Attendance FieldCipher::EncryptAttendance(const EncryptionState& state, const Attendance& record,
                                          bool force) const
{
    return EncryptedCopy(state, record, force);
}

CourseMembership FieldCipher::EncryptCourseMembership(const EncryptionState& state,
                                                      const CourseMembership& record, bool force) const
{
    return EncryptedCopy(state, record, force);
}

GradingRecord FieldCipher::EncryptGradingRecord(const EncryptionState& state, const GradingRecord& record,
                                                bool force) const
{
    return EncryptedCopy(state, record, force);
}

void FieldCipher::DecryptStudent(const EncryptionState& state, Student& record, bool force) const
{
    DecryptInPlace(state, record, force);
}

void FieldCipher::DecryptContact(const EncryptionState& state, Contact& record, bool force) const
{
    DecryptInPlace(state, record, force);
}

void FieldCipher::DecryptAttendance(const EncryptionState& state, Attendance& record, bool force) const
{
    DecryptInPlace(state, record, force);
}

void FieldCipher::DecryptCourseMembership(const EncryptionState& state, CourseMembership& record,
                                          bool force) const
{
    DecryptInPlace(state, record, force);
}

void FieldCipher::DecryptGradingRecord(const EncryptionState& state, GradingRecord& record, bool force) const
{
    DecryptInPlace(state, record, force);
}

} // namespace vellora
