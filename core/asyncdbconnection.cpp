#include "asyncdbconnection.h"

namespace vellora {

AsyncDbConnection::AsyncDbConnection()
{
    // One thread that never expires: jobs run in order, and SQLite sees one thread per connection.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
}

AsyncDbConnection::~AsyncDbConnection()
{
    m_worker.waitForDone();
    m_connection.reset();
}

QCoro::Task<std::unique_ptr<AsyncDbConnection>> AsyncDbConnection::Open(QString path, int flags)
{
    std::unique_ptr<AsyncDbConnection> async(new AsyncDbConnection());
    struct Opened
    {
        DbConnection* connection = nullptr;
        std::exception_ptr failure;
    };
    QFuture<Opened> future = QtConcurrent::run(&async->m_worker, [path, flags]() {
        Opened o;
        try {
            o.connection = new DbConnection(path, flags);
        } catch (...) {
            o.failure = std::current_exception();
        }
        return o;
    });
    Opened opened = co_await future;
    if (opened.failure) {
        std::rethrow_exception(opened.failure);
    }
    async->m_connection.reset(opened.connection);
    co_return async;
}

QCoro::Task<void> AsyncDbConnection::Close()
{
    if (!m_connection) {
        co_return;
    }
    std::unique_ptr<DbConnection> connection = std::move(m_connection);
    // Closing on the worker puts the close behind every job queued before it.
    QFuture<void> closed = QtConcurrent::run(&m_worker, [c = connection.release()]() { delete c; });
    co_await closed;
}

} // namespace vellora
