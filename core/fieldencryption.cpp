#include "fieldencryption.h"

#include "contracts/iencryptionservice.h"

using namespace Qt::StringLiterals;

namespace vellora {

FieldCipher::FieldCipher(const IEncryptionService& encryption)
    : m_encryption(encryption)
{}

bool FieldCipher::IsEncrypted(const QList<Metadata>& metadata)
{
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
    if (field && !field->isEmpty()) {
        field = m_encryption.Encrypt(state.EncryptionId.value_or(QString()), *field);
    }
}

void FieldCipher::Decrypt(const EncryptionState& state, std::optional<QString>& field) const
{
    if (field && !field->isEmpty()) {
        field = m_encryption.Decrypt(state.EncryptionId.value_or(QString()), *field);
    }
}

Student FieldCipher::EncryptStudent(const EncryptionState& state, const Student& record, bool force) const
{
    if (!force && !state.IsEncrypted) {
        return record;
    }
    Student copy = record;
    for (std::optional<QString>* field : {&copy.firstName, &copy.lastName, &copy.studentId, &copy.address,
                                          &copy.remark, &copy.picture, &copy.birthday}) {
        Encrypt(state, *field);
    }
    return copy;
}

Contact FieldCipher::EncryptContact(const EncryptionState& state, const Contact& record, bool force) const
{
    if (!force && !state.IsEncrypted) {
        return record;
    }
    Contact copy = record;
    Encrypt(state, copy.contactName);
    Encrypt(state, copy.contactContent);
    return copy;
}

Attendance FieldCipher::EncryptAttendance(const EncryptionState& state, const Attendance& record,
                                          bool force) const
{
    if (!force && !state.IsEncrypted) {
        return record;
    }
    Attendance copy = record;
    Encrypt(state, copy.remark);
    return copy;
}

CourseMembership FieldCipher::EncryptCourseMembership(const EncryptionState& state,
                                                      const CourseMembership& record, bool force) const
{
    if (!force && !state.IsEncrypted) {
        return record;
    }
    CourseMembership copy = record;
    Encrypt(state, copy.remark);
    return copy;
}

GradingRecord FieldCipher::EncryptGradingRecord(const EncryptionState& state, const GradingRecord& record,
                                                bool force) const
{
    if (!force && !state.IsEncrypted) {
        return record;
    }
    GradingRecord copy = record;
    Encrypt(state, copy.remark);
    return copy;
}

void FieldCipher::DecryptStudent(const EncryptionState& state, Student& record, bool force) const
{
    if (!force && !state.IsEncrypted) {
        return;
    }
    for (std::optional<QString>* field :
         {&record.firstName, &record.lastName, &record.studentId, &record.address, &record.remark,
          &record.picture, &record.birthday}) {
        Decrypt(state, *field);
    }
}

void FieldCipher::DecryptContact(const EncryptionState& state, Contact& record, bool force) const
{
    if (!force && !state.IsEncrypted) {
        return;
    }
    Decrypt(state, record.contactName);
    Decrypt(state, record.contactContent);
}

void FieldCipher::DecryptAttendance(const EncryptionState& state, Attendance& record, bool force) const
{
    if (force || state.IsEncrypted) {
        Decrypt(state, record.remark);
    }
}

void FieldCipher::DecryptCourseMembership(const EncryptionState& state, CourseMembership& record,
                                          bool force) const
{
    if (force || state.IsEncrypted) {
        Decrypt(state, record.remark);
    }
}

void FieldCipher::DecryptGradingRecord(const EncryptionState& state, GradingRecord& record, bool force) const
{
    if (force || state.IsEncrypted) {
        Decrypt(state, record.remark);
    }
}

} // namespace vellora
