#pragma once

#include "models/attendance.h"
#include "models/contact.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/metadata.h"
#include "models/student.h"

#include <QList>
#include <QString>

#include <optional>
#include <type_traits>

namespace vellora {

class IEncryptionService;

// Whether the personal fields of the database are stored encrypted, and with which password.
struct EncryptionState
{
    bool IsEncrypted = false;
    // The database's own id; null when there is no "id" row.
    std::optional<QString> EncryptionId;
};

// The personal text fields of students, contacts, attendances, memberships and grades, each value
// encrypted on its own. The password is the database's id, which travels with the data in every
// sync file: the other installations read the fields with it. It keeps the names out of a casual
// look into the file, no more; whoever has the file has the key.
class FieldCipher
{
public:
    explicit FieldCipher(const IEncryptionService& encryption);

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
        return std::is_same_v<T, Student> || std::is_same_v<T, Contact> || std::is_same_v<T, Attendance> ||
               std::is_same_v<T, CourseMembership> || std::is_same_v<T, GradingRecord>;
    }

    // The rows of a table as read, decrypted in place when the state says encrypted.
    template <class T>
    void DecryptList(const EncryptionState& state, QList<T>& rows) const
    {
        if (!state.IsEncrypted)
            return;
        for (T& row : rows) {
            if constexpr (std::is_same_v<T, Student>)
                DecryptStudent(state, row, true);
            else if constexpr (std::is_same_v<T, Contact>)
                DecryptContact(state, row, true);
            else if constexpr (std::is_same_v<T, Attendance>)
                DecryptAttendance(state, row, true);
            else if constexpr (std::is_same_v<T, CourseMembership>)
                DecryptCourseMembership(state, row, true);
            else if constexpr (std::is_same_v<T, GradingRecord>)
                DecryptGradingRecord(state, row, true);
        }
    }

private:
    void Encrypt(const EncryptionState& state, std::optional<QString>& field) const;
    void Decrypt(const EncryptionState& state, std::optional<QString>& field) const;

    const IEncryptionService& m_encryption;
};

} // namespace vellora
