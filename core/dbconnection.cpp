/*
 * Wraps one SQLite connection and runs SQL over it along two paths. Query and ExecuteScalar build
 * a SQLiteCpp statement per call and fill it with Bind, while Execute with parameters,
 * ExecuteBound and QueryRaw take a raw statement from Prepare, step it and hand it back through
 * KeepPrepared for the next run of the same text. SQLite's failures on both paths surface as
 * DatabaseError. Transactions share one depth counter that must match SQLite's own state, so
 * begin, commit and rollback have to go through the methods here.
 */
#include "dbconnection.h"

#include "localization/resources.h"

#include <QByteArray>

#include <sqlite3.h>

namespace vellora {

namespace {

// How long a statement waits for another connection's lock on the file before it fails.
constexpr int BusyTimeoutMs = 10000;

} // namespace

DbConnection::DbConnection(const QString& path, int flags)
    : m_path(path)
{
    try {
        m_db = std::make_unique<SQLite::Database>(path.toStdString(), flags);
        // The store keeps more than one connection to its file: one that finds the file locked by
        // another's write waits for it instead of failing with "database is locked".
        m_db->setBusyTimeout(BusyTimeoutMs);
        // Deletes cascade through the foreign keys; SQLite leaves them off unless asked.
        m_db->exec("PRAGMA foreign_keys = ON");
    } catch (const SQLite::Exception& e) {
        throw DatabaseError(
            Resources::Format(Resources::DatabaseCannotOpen(), path, QString::fromUtf8(e.what())));
    }
}

DbConnection::~DbConnection() = default;

// Positions count from 1, as SQLite's do, in list order. Prepare repeats this type mapping for raw
// statements, so a type added here has to be added there too, or the same value is stored
// differently depending on the path.
void DbConnection::Bind(SQLite::Statement& statement, const QVariantList& parameters)
{
    int index = 1;
    for (const QVariant& value : parameters) {
        if (value.isNull()) {
            statement.bind(index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
                statement.bind(index, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::Char:
                statement.bind(index, static_cast<int64_t>(value.toLongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                statement.bind(index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                statement.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
                break;
            }
            default:
                statement.bind(index, value.toString().toStdString());
                break;
            }
        }
        ++index;
    }
}

// Goes by the type of the value in the current row, not the column's declared type, so one column
// can give different QVariant types in different rows. Blobs and text are copied, since SQLite's
// buffers last only until the statement moves on.
QVariant DbConnection::ColumnValue(const SQLite::Column& column)
{
    if (column.isNull()) {
        return {};
    }
    if (column.isInteger()) {
        return QVariant::fromValue<qint64>(column.getInt64());
    }
    if (column.isFloat()) {
        return column.getDouble();
    }
    if (column.isBlob()) {
        return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
    }
    return QString::fromUtf8(column.getText(), column.getBytes());
}

int DbConnection::Execute(const QString& sql, const QVariantList& parameters)
{
    try {
        // Without parameters the text goes straight to exec, which accepts several statements in
        // one text, ignores rows and keeps nothing prepared; with parameters, a row is an error in
        // Step.
        if (parameters.isEmpty()) {
            return m_db->exec(sql.toStdString());
        }
    } catch (const SQLite::Exception& e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
    const std::string text = sql.toStdString();
    return Step(text, Prepare(text, parameters));
}

int DbConnection::Step(const std::string& sql, Prepared statement)
{
    const int step = sqlite3_step(statement.get());
    if (step == SQLITE_ROW) {
        throw DatabaseError(QStringLiteral("A statement run for its changes answered rows: %1")
                                .arg(QString::fromStdString(sql)));
    }
    if (step != SQLITE_DONE) {
        throw DatabaseError(LastError());
    }
    // Read before anything else writes on this connection, as the number belongs to the latest
    // INSERT, UPDATE or DELETE. Rows removed by cascading foreign keys are not counted: deleting
    // one parent with three children answers 1.
    const int changed = sqlite3_changes(m_db->getHandle());
    KeepPrepared(sql, std::move(statement));
    return changed;
}

void DbConnection::KeepPrepared(std::string sql, Prepared statement)
{
    // Without the reset SQLite refuses new bindings. Clearing then turns the old values to NULL,
    // so a parameter the next run leaves unbound does not inherit one.
    sqlite3_reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    // The store's statements are a few dozen texts; a caller that builds texts of its own does not
    // grow the list without end.
    constexpr std::size_t mostKept = 64;
    QMutexLocker lock(&m_preparedMutex);
    if (m_prepared.size() >= mostKept) {
        m_prepared.erase(m_prepared.begin());
    }
    // The text can be back already when a nested run prepared its own copy; the later statement
    // replaces the earlier, which is finalized.
    m_prepared.insert_or_assign(std::move(sql), std::move(statement));
}

std::optional<QVariant> DbConnection::ExecuteScalar(const QString& sql, const QVariantList& parameters)
{
    try {
        SQLite::Statement statement(*m_db, sql.toStdString());
        Bind(statement, parameters);
        if (!statement.executeStep() || statement.getColumnCount() == 0 || statement.getColumn(0).isNull()) {
            return std::nullopt;
        }
        return ColumnValue(statement.getColumn(0));
    } catch (const SQLite::Exception& e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
}

QString DbConnection::LastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db->getHandle()));
}

DbConnection::Prepared DbConnection::Prepare(const std::string& sql, const QVariantList& parameters)
{
    Prepared statement;
    {
        QMutexLocker lock(&m_preparedMutex);
        if (const auto kept = m_prepared.find(sql); kept != m_prepared.end()) {
            // Moved out before the erase, which would otherwise finalize the statement along with
            // its entry.
            statement = std::move(kept->second);
            m_prepared.erase(kept);
        }
    }
    if (!statement) {
        sqlite3_stmt* prepared = nullptr;
        const int result = sqlite3_prepare_v2(m_db->getHandle(), sql.data(), static_cast<int>(sql.size()),
                                              &prepared, nullptr);
        statement.reset(prepared);
        if (result != SQLITE_OK) {
            throw DatabaseError(LastError());
        }
    }
    // Fewer values than placeholders leave the rest NULL; one too many makes SQLite answer a range
    // error, which throws below. ExecuteBound passes an empty list and binds afterwards.
    int index = 1;
    for (const QVariant& value : parameters) {
        int result = SQLITE_OK;
        if (value.isNull()) {
            result = sqlite3_bind_null(statement.get(), index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::Char:
                result = sqlite3_bind_int64(statement.get(), index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                result = sqlite3_bind_double(statement.get(), index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes: this local array is gone before
                // the statement is stepped.
                result = sqlite3_bind_blob(statement.get(), index, bytes.constData(),
                                           static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray utf8 = value.toString().toUtf8();
                result = sqlite3_bind_text(statement.get(), index, utf8.constData(),
                                           static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (result != SQLITE_OK) {
            throw DatabaseError(LastError());
        }
        ++index;
    }
    return statement;
}

qint64 DbConnection::LastInsertRowId() const
{
    return m_db->getLastInsertRowid();
}

void DbConnection::BeginTransaction()
{
    if (m_transactionDepth == 0) {
        // Takes the write lock at once: a transaction that read first and only then found another
        // connection writing could not wait for it (SQLite refuses at once to avoid a deadlock).
        Execute(QStringLiteral("BEGIN IMMEDIATE"));
    }
    // Counted only once BEGIN has succeeded, so a failed one leaves the depth at 0.
    ++m_transactionDepth;
}

void DbConnection::BeginReadTransaction()
{
    if (m_transactionDepth == 0) {
        Execute(QStringLiteral("BEGIN"));
    }
    ++m_transactionDepth;
}

void DbConnection::Commit()
{
    if (m_transactionDepth == 0) {
        throw InvalidOperationError(QStringLiteral("Commit without a transaction"));
    }
    // At depth 3 the first two commits only count down and the third sends COMMIT. The count drops
    // after it, so if COMMIT fails the depth is still 1 and Rollback can end the transaction.
    if (m_transactionDepth == 1) {
        Execute(QStringLiteral("COMMIT"));
    }
    --m_transactionDepth;
}

void DbConnection::Rollback()
{
    // Nested Finish calls each roll back as an exception passes: the innermost undoes everything
    // and sets the depth to 0, and the outer ones return here.
    if (m_transactionDepth == 0) {
        return;
    }
    m_transactionDepth = 0;
    // SQLite may have rolled back on its own already (after some errors); then there is nothing left.
    if (!m_db->getHandle() || sqlite3_get_autocommit(m_db->getHandle()) != 0) {
        return;
    }
    Execute(QStringLiteral("ROLLBACK"));
}

} // namespace vellora
