#pragma once

#include "common/error.h"

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace vellora {

// A statement the database refused, with SQLite's own message.
class DatabaseError : public Error
{
public:
    using Error::Error;
};

// A file that is there but holds no usable SQLite database (random bytes, cut short).
class DatabaseFileError : public Error
{
public:
    using Error::Error;
};

// One SQLite connection. Every value reaches SQLite as a bound parameter, never as text inside SQL.
// Transactions nest by count: only the outermost begin and commit reach SQLite, and a rollback at any
// depth undoes the whole transaction.
class DbConnection
{
public:
    // SQLite open flags as the store uses them.
    static constexpr int ReadWrite = 0x00000002;
    static constexpr int Create = 0x00000004;
    static constexpr int FullMutex = 0x00010000;
    static constexpr int NoMutex = 0x00008000;

    explicit DbConnection(const QString& path, int flags = ReadWrite | Create);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    const QString& Path() const { return m_path; }

    // Runs one statement and answers the number of rows it changed.
    int Execute(const QString& sql, const QVariantList& parameters = {});
    // Runs one statement for its changes as Execute does, with the parameters bound by
    // bind(statement), which answers SQLite's result code: bulk writes bind their values directly,
    // without a QVariant and a SQL text made for every row.
    template <typename BindAll>
    int ExecuteBound(const std::string& sql, BindAll&& bind)
    {
        Prepared statement = Prepare(sql, {});
        if (bind(statement.get()) != SQLITE_OK) {
            throw DatabaseError(LastError());
        }
        return Step(sql, std::move(statement));
    }
    // The first column of the first row, or nothing when there is no row or it is NULL.
    std::optional<QVariant> ExecuteScalar(const QString& sql, const QVariantList& parameters = {});
    // Calls onRow for each row of the result.
    template <typename OnRow>
    void Query(const QString& sql, const QVariantList& parameters, OnRow&& onRow)
    {
        try {
            SQLite::Statement statement(*m_db, sql.toStdString());
            Bind(statement, parameters);
            while (statement.executeStep()) {
                onRow(statement);
            }
        } catch (const SQLite::Exception& e) {
            throw DatabaseError(QString::fromUtf8(e.what()));
        }
    }
    // The same on SQLite's own statement, for reads of many rows.
    template <typename OnRow>
    void QueryRaw(const QString& sql, const QVariantList& parameters, OnRow&& onRow)
    {
        std::string text = sql.toStdString();
        Prepared statement = Prepare(text, parameters);
        int step = 0;
        while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
            onRow(statement.get());
        }
        if (step != SQLITE_DONE) {
            throw DatabaseError(LastError());
        }
        KeepPrepared(std::move(text), std::move(statement));
    }
    qint64 LastInsertRowId() const;

    int TransactionDepth() const { return m_transactionDepth; }
    void BeginTransaction();
    // Begins a transaction that only reads: it takes no write lock, so it sees the last committed
    // state while another connection holds its transaction open.
    void BeginReadTransaction();
    void Commit();
    void Rollback();
    // Runs work in a transaction: commit at the end, rollback and rethrow on failure.
    template <typename Work>
    auto RunInTransaction(Work&& work)
    {
        BeginTransaction();
        return Finish(std::forward<Work>(work));
    }
    // Runs work that only reads in one transaction, so that all it reads is one state of the file.
    template <typename Work>
    auto RunInReadTransaction(Work&& work)
    {
        BeginReadTransaction();
        return Finish(std::forward<Work>(work));
    }

    SQLite::Database& Raw() { return *m_db; }

    static void Bind(SQLite::Statement& statement, const QVariantList& parameters);
    static QVariant ColumnValue(const SQLite::Column& column);

private:
    // Ends the transaction just begun around work: commit at the end, rollback and rethrow on failure.
    template <typename Work>
    auto Finish(Work&& work)
    {
        try {
            if constexpr (std::is_void_v<decltype(work(*this))>) {
                work(*this);
                Commit();
            } else {
                auto result = work(*this);
                Commit();
                return result;
            }
        } catch (...) {
            Rollback();
            throw;
        }
    }

    struct Finalize
    {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    using Prepared = std::unique_ptr<sqlite3_stmt, Finalize>;
    // The kept statement of the text, or a new one, with the parameters bound.
    Prepared Prepare(const std::string& sql, const QVariantList& parameters);
    // Runs the statement for its changes, keeps it and answers the number of rows changed.
    int Step(const std::string& sql, Prepared statement);
    // Resets the statement and keeps it for the next run of its text.
    void KeepPrepared(std::string sql, Prepared statement);
    QString LastError() const;

    QString m_path;
    std::unique_ptr<SQLite::Database> m_db;
    int m_transactionDepth = 0;
    // Statements with parameters, prepared once and reset after each run: an import or a sync runs
    // the same INSERT and the same read by key thousands of times, and preparing them cost more than
    // running them. A statement is taken out while it runs, so a nested read of the same text or a
    // second thread never shares one; one that failed is finalized, not kept. Declared after the
    // database, so the statements are finalized before it closes.
    QMutex m_preparedMutex;
    std::unordered_map<std::string, Prepared> m_prepared;
};

} // namespace vellora
