// Field encryption of the store: the state kept in the Metadata rows and the two conversions of
// the whole database.

#include "dataservice.h"

#include "contracts/platformerrors.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Every row of the table read as stored, converted and written back, one update per row.
template <class T, class Convert>
void ConvertTable(DbConnection& connection, Convert convert)
{
    for (T& row : TableMapping::Table<T>(connection)) {
        convert(row);
        TableMapping::Update(connection, row);
    }
}

void WriteIsEncrypted(DbConnection& connection, bool encrypted)
{
    const QString content = encrypted ? u"1"_s : u"0"_s;
    if (connection.Execute(u"UPDATE Metadata SET content = ? WHERE title = ?"_s, {content, u"is_e"_s}) == 0) {
        Metadata row;
        row.title = u"is_e"_s;
        row.content = content;
        TableMapping::Insert(connection, row);
    }
}

} // namespace

bool DataService::IsEncrypted() const
{
    return FieldCipher::IsEncrypted(*m_tables.metadata.Get());
}

std::optional<QString> DataService::EncryptionId() const
{
    return FieldCipher::EncryptionId(*m_tables.metadata.Get());
}

EncryptionState DataService::GetEncryptionState() const
{
    return FieldCipher::GetEncryptionState(*m_tables.metadata.Get());
}

void DataService::SetIsEncrypted(DbConnection& connection, bool encrypted)
{
    const auto metadata = m_tables.metadata.Get();
    for (const Metadata& existing : *metadata) {
        if (existing.title == u"is_e"_s) {
            Metadata row = existing;
            row.content = encrypted ? u"1"_s : u"0"_s;
            UpdateObject(row, &connection);
            return;
        }
    }
    Metadata row;
    row.title = u"is_e"_s;
    row.content = encrypted ? u"1"_s : u"0"_s;
    InsertObject(row, &connection);
}

QCoro::Task<void> DataService::EncryptDatabase()
{
    // An event applied meanwhile would write plain fields into a database turning encrypted.
    auto entering = m_writes.Enter();
    co_await std::move(entering);
    const AsyncGate::Held held(m_writes);
    if (IsEncrypted()) {
        co_return;
    }
    if (!m_cipher || !m_asyncConnection) {
        throw InvalidOperationError(
            u"The store cannot encrypt: it is closed or has no encryption service."_s);
    }
    const EncryptionState state{true, EncryptionId()};
    const FieldCipher* cipher = m_cipher.get();
    QCoro::Task<void> converting = m_asyncConnection->RunInTransaction([state, cipher](DbConnection& c) {
        if (!state.EncryptionId || state.EncryptionId->isEmpty()) {
            throw NotSupportedError(u"No Encryption Key found"_s);
        }
        ConvertTable<Student>(c, [&](Student& row) { row = cipher->EncryptStudent(state, row, true); });
        ConvertTable<Attendance>(c,
                                 [&](Attendance& row) { row = cipher->EncryptAttendance(state, row, true); });
        ConvertTable<Contact>(c, [&](Contact& row) { row = cipher->EncryptContact(state, row, true); });
        ConvertTable<CourseMembership>(
            c, [&](CourseMembership& row) { row = cipher->EncryptCourseMembership(state, row, true); });
        ConvertTable<GradingRecord>(
            c, [&](GradingRecord& row) { row = cipher->EncryptGradingRecord(state, row, true); });
        WriteIsEncrypted(c, true);
    });
    co_await std::move(converting);
    QCoro::Task<void> loading = LoadInMemory();
    co_await std::move(loading);
}

QCoro::Task<void> DataService::DecryptDatabase()
{
    auto entering = m_writes.Enter();
    co_await std::move(entering);
    const AsyncGate::Held held(m_writes);
    const EncryptionState state = GetEncryptionState();
    if (!state.IsEncrypted) {
        co_return;
    }
    if (!m_cipher || !m_asyncConnection) {
        throw InvalidOperationError(
            u"The store cannot decrypt: it is closed or has no encryption service."_s);
    }
    const FieldCipher* cipher = m_cipher.get();
    QCoro::Task<void> converting = m_asyncConnection->RunInTransaction([state, cipher](DbConnection& c) {
        if (!state.EncryptionId || state.EncryptionId->isEmpty()) {
            throw NotSupportedError(u"No Decryption Key found"_s);
        }
        ConvertTable<Student>(c, [&](Student& row) { cipher->DecryptStudent(state, row, true); });
        ConvertTable<Attendance>(c, [&](Attendance& row) { cipher->DecryptAttendance(state, row, true); });
        ConvertTable<Contact>(c, [&](Contact& row) { cipher->DecryptContact(state, row, true); });
        ConvertTable<CourseMembership>(
            c, [&](CourseMembership& row) { cipher->DecryptCourseMembership(state, row, true); });
        ConvertTable<GradingRecord>(
            c, [&](GradingRecord& row) { cipher->DecryptGradingRecord(state, row, true); });
        WriteIsEncrypted(c, false);
    });
    co_await std::move(converting);
    QCoro::Task<void> loading = LoadInMemory();
    co_await std::move(loading);
}

} // namespace vellora
