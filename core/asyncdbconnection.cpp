#include "asyncdbconnection.h"

#include "common/runonworker.h"

namespace vellora {

AsyncDbConnection::AsyncDbConnection()
{
    // One thread that never expires: jobs run in order, and SQLite sees one thread per connection.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
}

std::unique_ptr<AsyncDbConnection> AsyncDbConnection::Unopened()
{
    return std::unique_ptr<AsyncDbConnection>(new AsyncDbConnection());
}

AsyncDbConnection::~AsyncDbConnection()
{
    m_worker.waitForDone();
    m_connection.reset();
}

QCoro::Task<std::unique_ptr<AsyncDbConnection>> AsyncDbConnection::Open(QString path, int flags)
{
    std::unique_ptr<AsyncDbConnection> async(new AsyncDbConnection());
    QCoro::Task<DbConnection*> opening =
        RunOnWorker(async->m_worker, [path, flags]() { return new DbConnection(path, flags); });
    async->m_connection.reset(co_await std::move(opening));
    co_return async;
}

QCoro::Task<void> AsyncDbConnection::Close()
{
    if (!m_connection) {
        co_return;
    }
    std::unique_ptr<DbConnection> connection = std::move(m_connection);
    // Closing on the worker puts the close behind every job queued before it.
    QCoro::Task<void> closing = RunOnWorker(m_worker, [c = connection.release()]() { delete c; });
    co_await std::move(closing);
}

} // namespace vellora
