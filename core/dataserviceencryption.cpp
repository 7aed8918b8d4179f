// Field encryption of the store: the state kept in the Metadata rows and the two conversions of
// the whole database.

#include "dataservice.h"

#include "tablemapping.h"

#include "contracts/platformerrors.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// The personal columns of every row of the table, converted on the worker pool and written back
// in the order read through one prepared UPDATE; every row is written, also one without a value
// to convert. Only the personal columns are read and written: the others stay as stored.
template <class T>
void ConvertTable(DbConnection& connection, const FieldCipher& cipher, const EncryptionState& state,
                  bool encrypt, KnownPlainTexts* plainTexts)
{
    const auto& columns = PersonalFields<T>::Columns;
    QStringList names;
    QStringList assignments;
    for (const char16_t* column : columns) {
        const QString name = QString::fromUtf16(column);
        names << u'"' + name + u'"';
        assignments << u'"' + name + u"\" = ?"_s;
    }
    const QString& table = TableMapping::TableOf(T::Descriptor());
    QList<T> rows =
        TableMapping::Query<T>(connection, u"SELECT id, %1 FROM \"%2\""_s.arg(names.join(u", "), table));
    if (encrypt) {
        cipher.EncryptRows(state, rows, plainTexts);
    } else {
        cipher.DecryptRows(state, rows);
    }
    try {
        SQLite::Statement update(
            connection.Raw(),
            u"UPDATE \"%1\" SET %2 WHERE id = ?"_s.arg(table, assignments.join(u", ")).toStdString());
        for (T& row : rows) {
            int index = 1;
            for (const std::optional<QString>* field : PersonalFields<T>::Of(row)) {
                if (*field) {
                    update.bind(index++, (*field)->toStdString());
                } else {
                    update.bind(index++);
                }
            }
            update.bind(index, std::int64_t(row.id));
            update.exec();
            update.reset();
        }
    } catch (const SQLite::Exception& e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
}

// The five tables in the order the conversions take them.
void ConvertDatabase(DbConnection& c, const FieldCipher& cipher, const EncryptionState& state, bool encrypt,
                     KnownPlainTexts* plainTexts)
{
    ConvertTable<Student>(c, cipher, state, encrypt, plainTexts);
    ConvertTable<Attendance>(c, cipher, state, encrypt, plainTexts);
    ConvertTable<Contact>(c, cipher, state, encrypt, plainTexts);
    ConvertTable<CourseMembership>(c, cipher, state, encrypt, plainTexts);
    ConvertTable<GradingRecord>(c, cipher, state, encrypt, plainTexts);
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
    // The plain value of every text just encrypted: the reload below takes them from here instead
    // of deriving every key a second time.
    auto plainTexts = std::make_shared<KnownPlainTexts>();
    QCoro::Task<void> converting =
        m_asyncConnection->RunInTransaction([state, cipher, plainTexts](DbConnection& c) {
            if (!state.EncryptionId || state.EncryptionId->isEmpty()) {
                throw NotSupportedError(u"No Encryption Key found"_s);
            }
            ConvertDatabase(c, *cipher, state, true, plainTexts.get());
            WriteIsEncrypted(c, true);
        });
    co_await std::move(converting);
    QCoro::Task<void> loading = LoadInMemory(std::move(plainTexts));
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
        ConvertDatabase(c, *cipher, state, false, nullptr);
        WriteIsEncrypted(c, false);
    });
    co_await std::move(converting);
    QCoro::Task<void> loading = LoadInMemory();
    co_await std::move(loading);
}

} // namespace vellora
