#pragma once

#include "dbconnection.h"

#include "common/runonworker.h"

#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <memory>
#include <type_traits>

namespace vellora {

// A connection whose work runs on its own worker thread, one job after the other in the order given.
// Long work (schema scripts, full loads, bulk encryption, pictures) goes here so the caller's thread
// stays free while it awaits the result.
class AsyncDbConnection
{
public:
    // Opens the connection on the worker thread.
    // Its jobs run one at a time on one thread, so the connection needs no lock of SQLite's own.
    static constexpr int DefaultFlags =
        DbConnection::ReadWrite | DbConnection::Create | DbConnection::NoMutex;
    static QCoro::Task<std::unique_ptr<AsyncDbConnection>> Open(QString path, int flags = DefaultFlags);
    // A connection whose open comes with the first work on it (see OpenThen).
    static std::unique_ptr<AsyncDbConnection> Unopened();
    ~AsyncDbConnection();
    AsyncDbConnection(const AsyncDbConnection&) = delete;
    AsyncDbConnection& operator=(const AsyncDbConnection&) = delete;

    // Runs work(DbConnection&) on the worker; an error thrown there reaches the awaiting caller.
    template <typename Work>
    auto Run(Work work) -> QCoro::Task<std::invoke_result_t<Work&, DbConnection&>>
    {
        using Result = std::invoke_result_t<Work&, DbConnection&>;
        DbConnection* connection = m_connection.get();
        if (!connection) {
            throw InvalidOperationError(QStringLiteral("The asynchronous connection is closed"));
        }
        // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
        QCoro::Task<Result> running =
            RunOnWorker(m_worker, [connection, work]() mutable -> Result { return work(*connection); });
        co_return co_await std::move(running);
    }

    // Runs work in one transaction of this connection: commit at the end, rollback and rethrow on failure.
    template <typename Work>
    auto RunInTransaction(Work work)
    {
        return Run([work](DbConnection& connection) mutable { return connection.RunInTransaction(work); });
    }

    // Runs work that only reads in one read transaction of this connection.
    template <typename Work>
    auto RunInReadTransaction(Work work)
    {
        return Run(
            [work](DbConnection& connection) mutable { return connection.RunInReadTransaction(work); });
    }

    // Opens the connection on the worker and runs work(DbConnection&) there in the same job: a caller
    // that works on the connection at once does not wait for its own thread's next turn between the
    // open and the work. The open connection is the awaiter's to hand to Adopt; an error of either
    // reaches the awaiter and closes it. The task holds nothing of this object, whose destructor
    // waits for the job when it goes first.
    template <typename Work>
    QCoro::Task<std::unique_ptr<DbConnection>> OpenThen(QString path, Work work, int flags = DefaultFlags)
    {
        return RunOnWorker(m_worker, [path = std::move(path), flags, work]() mutable {
            auto connection = std::make_unique<DbConnection>(path, flags);
            work(*connection);
            return connection;
        });
    }

    // Takes the connection OpenThen opened; jobs run on it from then on.
    void Adopt(std::unique_ptr<DbConnection> connection) { m_connection = std::move(connection); }

    // Waits for the queued work, then closes the connection.
    QCoro::Task<void> Close();

    bool IsOpen() const { return m_connection != nullptr; }

private:
    AsyncDbConnection();

    QThreadPool m_worker;
    std::unique_ptr<DbConnection> m_connection;
};

} // namespace vellora
