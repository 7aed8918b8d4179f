#pragma once

#include "models/attendance.h"
#include "models/contact.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/metadata.h"
#include "models/student.h"

#include "workerpool.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <atomic>
#include <optional>
#include <type_traits>
#include <vector>

namespace vellora {

class FieldKeyCache;
class IEncryptionService;

// Whether the personal fields of the database are stored encrypted, and with which password.
struct EncryptionState
{
    bool IsEncrypted = false;
    // The database's own id; null when there is no "id" row.
    std::optional<QString> EncryptionId;
};

// The personal fields of each record type that field encryption covers, with their column names
// in the same order: the one list the record operations, the list loads and the conversions of
// the whole database read.
template <class T>
struct PersonalFields
{
    static constexpr bool Any = false;
};

template <>
struct PersonalFields<Student>
{
    static constexpr bool Any = true;
    static constexpr std::array<const char16_t*, 7> Columns{
        u"firstName", u"lastName", u"studentId", u"address", u"remark", u"picture", u"birthday"};
    template <class R>
    static auto Of(R& r)
    {
        return std::array{&r.firstName, &r.lastName, &r.studentId, &r.address,
                          &r.remark,    &r.picture,  &r.birthday};
    }
};

template <>
struct PersonalFields<Contact>
{
    static constexpr bool Any = true;
    static constexpr std::array<const char16_t*, 2> Columns{u"contactName", u"contactContent"};
    template <class R>
    static auto Of(R& r)
    {
        return std::array{&r.contactName, &r.contactContent};
    }
};

// The three tables whose one personal field is the remark.
template <class T>
struct RemarkOnly
{
    static constexpr bool Any = true;
    static constexpr std::array<const char16_t*, 1> Columns{u"remark"};
    template <class R>
    static auto Of(R& r)
    {
        return std::array{&r.remark};
    }
};
template <>
struct PersonalFields<Attendance> : RemarkOnly<Attendance>
{};
template <>
struct PersonalFields<CourseMembership> : RemarkOnly<CourseMembership>
{};
template <>
struct PersonalFields<GradingRecord> : RemarkOnly<GradingRecord>
{};

// Encrypted texts whose plain values are known, because they were encrypted a moment ago: a
// reload after turning encryption on takes them from here instead of deriving keys again. Every
// encrypted text has a salt of its own, so one text never stands for two values.
using KnownPlainTexts = QHash<QString, QString>;

// The personal text fields of students, contacts, attendances, memberships and grades, each value
// encrypted on its own. The password is the database's id, which travels with the data in every
// sync file: the other installations read the fields with it. It keeps the names out of a casual
// look into the file, no more; whoever has the file has the key.
class FieldCipher
{
public:
    explicit FieldCipher(const IEncryptionService& encryption);

    // Decryption looks the key of each value up here first and keeps each key it derives; none
    // derives every key.
    void SetKeyCache(FieldKeyCache* keys) { m_keys = keys; }
    FieldKeyCache* KeyCache() const { return m_keys; }

    // How many of the values that decryptions were handed have been decrypted so far; a first
    // open derives a key for each, which takes long enough that the splash shows how far it is.
    struct Progress
    {
        qint64 done = 0;
        qint64 total = 0;
    };
    Progress DecryptionProgress() const { return {m_decrypted.load(), m_toDecrypt.load()}; }

    // "is_e" holding exactly "1" means encrypted; "id" holds the password.
    static bool IsEncrypted(const QList<Metadata>& metadata);
    static std::optional<QString> EncryptionId(const QList<Metadata>& metadata);
    static EncryptionState GetEncryptionState(const QList<Metadata>& metadata);

    // Unless force is set or the state says encrypted, the record itself; otherwise a copy with
    // its non-empty personal fields encrypted.
    Student EncryptStudent(const EncryptionState& state, const Student& record, bool force) const;
    Contact EncryptContact(const EncryptionState& state, const Contact& record, bool force) const;
    Attendance EncryptAttendance(const EncryptionState& state, const Attendance& record, bool force) const;
    CourseMembership EncryptCourseMembership(const EncryptionState& state, const CourseMembership& record,
                                             bool force) const;
    GradingRecord EncryptGradingRecord(const EncryptionState& state, const GradingRecord& record,
                                       bool force) const;

    // In place: the non-empty personal fields decrypted, when force is set or the state says encrypted.
    void DecryptStudent(const EncryptionState& state, Student& record, bool force) const;
    void DecryptContact(const EncryptionState& state, Contact& record, bool force) const;
    void DecryptAttendance(const EncryptionState& state, Attendance& record, bool force) const;
    void DecryptCourseMembership(const EncryptionState& state, CourseMembership& record, bool force) const;
    void DecryptGradingRecord(const EncryptionState& state, GradingRecord& record, bool force) const;

    // The form to store: the encrypted copy for the five record types, the record itself otherwise.
    template <class T>
    T EncryptModel(const EncryptionState& state, const T& record) const
    {
        if constexpr (std::is_same_v<T, Student>)
            return EncryptStudent(state, record, false);
        else if constexpr (std::is_same_v<T, Contact>)
            return EncryptContact(state, record, false);
        else if constexpr (std::is_same_v<T, Attendance>)
            return EncryptAttendance(state, record, false);
        else if constexpr (std::is_same_v<T, CourseMembership>)
            return EncryptCourseMembership(state, record, false);
        else if constexpr (std::is_same_v<T, GradingRecord>)
            return EncryptGradingRecord(state, record, false);
        else
            return record;
    }
    template <class T>
    static constexpr bool HasPersonalFields()
    {
        return PersonalFields<T>::Any;
    }

    // The rows of a table as read, decrypted in place when the state says encrypted. The values
    // are decrypted on the worker pool (each costs a key derivation); a text found in known is
    // taken from there. The first value that does not decrypt fails the whole list.
    template <class T>
    void DecryptList(const EncryptionState& state, QList<T>& rows,
                     const KnownPlainTexts* known = nullptr) const
    {
        if constexpr (HasPersonalFields<T>()) {
            if (state.IsEncrypted) {
                ConvertValues(state, NonEmptyFields(rows), false, known, nullptr);
            }
        }
    }

    // Every non-empty personal field of the rows, encrypted (or decrypted) in place on the worker
    // pool. With plainTexts given, encrypting records each new encrypted text with its plain value.
    template <class T>
    void EncryptRows(const EncryptionState& state, QList<T>& rows, KnownPlainTexts* plainTexts) const
    {
        ConvertValues(state, NonEmptyFields(rows), true, nullptr, plainTexts);
    }
    template <class T>
    void DecryptRows(const EncryptionState& state, QList<T>& rows) const
    {
        ConvertValues(state, NonEmptyFields(rows), false, nullptr, nullptr);
    }

private:
    template <class T>
    static std::vector<std::optional<QString>*> NonEmptyFields(QList<T>& rows)
    {
        std::vector<std::optional<QString>*> fields;
        for (T& row : rows) {
            for (std::optional<QString>* field : PersonalFields<T>::Of(row)) {
                if (*field && !(*field)->isEmpty()) {
                    fields.push_back(field);
                }
            }
        }
        return fields;
    }
    template <class T>
    T EncryptedCopy(const EncryptionState& state, const T& record, bool force) const;
    template <class T>
    void DecryptInPlace(const EncryptionState& state, T& record, bool force) const;
    void ConvertValues(const EncryptionState& state, const std::vector<std::optional<QString>*>& fields,
                       bool encrypt, const KnownPlainTexts* known, KnownPlainTexts* plainTexts) const;
    void Encrypt(const EncryptionState& state, std::optional<QString>& field) const;
    void Decrypt(const EncryptionState& state, std::optional<QString>& field) const;
    // One value's plain text; errors as IEncryptionService::Decrypt gives them.
    QString DecryptValue(const QString& password, const QString& text) const;

    const IEncryptionService& m_encryption;
    FieldKeyCache* m_keys = nullptr;
    mutable std::atomic<qint64> m_toDecrypt = 0;
    mutable std::atomic<qint64> m_decrypted = 0;
};

} // namespace vellora
