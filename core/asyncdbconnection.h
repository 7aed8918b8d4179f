#pragma once

#include "dbconnection.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace vellora {

// A connection whose work runs on its own worker thread, one job after the other in the order given.
// Long work (schema scripts, full loads, bulk encryption, pictures) goes here so the caller's thread
// stays free while it awaits the result.
class AsyncDbConnection
{
public:
    // Opens the connection on the worker thread.
    static QCoro::Task<std::unique_ptr<AsyncDbConnection>>
    // Its jobs run one at a time on one thread, so the connection needs no lock of SQLite's own.
    Open(QString path, int flags = DbConnection::ReadWrite | DbConnection::Create | DbConnection::NoMutex);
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
        if constexpr (std::is_void_v<Result>) {
            // Named, not temporaries of the co_await expression: GCC 12 destroys those twice.
            QFuture<std::exception_ptr> future = QtConcurrent::run(&m_worker, [connection, work]() mutable {
                try {
                    work(*connection);
                    return std::exception_ptr();
                } catch (...) {
                    return std::current_exception();
                }
            });
            std::exception_ptr failure = co_await future;
            if (failure) {
                std::rethrow_exception(failure);
            }
        } else {
            struct Outcome
            {
                std::optional<Result> value;
                std::exception_ptr failure;
            };
            QFuture<Outcome> future = QtConcurrent::run(&m_worker, [connection, work]() mutable {
                Outcome o;
                try {
                    o.value.emplace(work(*connection));
                } catch (...) {
                    o.failure = std::current_exception();
                }
                return o;
            });
            Outcome outcome = co_await future;
            if (outcome.failure) {
                std::rethrow_exception(outcome.failure);
            }
            co_return std::move(*outcome.value);
        }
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

    // Waits for the queued work, then closes the connection.
    QCoro::Task<void> Close();

    bool IsOpen() const { return m_connection != nullptr; }

private:
    AsyncDbConnection();

    QThreadPool m_worker;
    std::unique_ptr<DbConnection> m_connection;
};

} // namespace vellora
