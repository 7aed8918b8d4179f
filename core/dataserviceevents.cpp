#include "dataservice.h"
#include "eventdispatch.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace vellora {

QCoro::Task<DataResult> DataService::AddEvent(Event record)
{
    // Awaits stand as statements of their own: GCC 12 mishandles temporaries inside await
    // expressions.
    auto entering = m_writes.Enter();
    co_await std::move(entering);
    const AsyncGate::Held held(m_writes);
    // Appended only now: a record waiting for its turn is not taken into the batch before it.
    m_pendingEvents.append(std::move(record));
    auto applying = ApplyPendingEvents();
    DataResult result = co_await std::move(applying);
    co_return result;
}

QCoro::Task<QList<DataResult>> DataService::AddEvents(QList<Event> records)
{
    auto entering = m_writes.Enter();
    co_await std::move(entering);
    const AsyncGate::Held held(m_writes);
    const qsizetype before = m_pendingEvents.size();
    m_pendingEvents.append(std::move(records));
    QList<DataResult> each;
    auto applying = ApplyPendingEvents(&each);
    co_await std::move(applying);
    // Only the given records' results: records pending before them were applied first.
    co_return each.mid(before);
}

QCoro::Task<DataResult> DataService::ApplyEvents()
{
    auto entering = m_writes.Enter();
    co_await std::move(entering);
    const AsyncGate::Held held(m_writes);
    auto applying = ApplyPendingEvents();
    DataResult result = co_await std::move(applying);
    co_return result;
}

QCoro::Task<DataResult> DataService::ApplyPendingEvents(QList<DataResult>* each)
{
    // The batch is taken off the pending list at once: whether it commits or fails, it is never
    // applied again, so one failing record cannot poison every later command, and a committed one
    // is not written twice when the in-memory refresh after it fails.
    const QList<Event> batch = std::exchange(m_pendingEvents, {});
    const EventDispatch& dispatch = EventDispatch::Instance();
    DataResult result;
    BeginTransaction();
    try {
        for (const Event& record : batch) {
            // A record that carries its event is applied from it; its content is that event's
            // exact JSON form, so reading it back would only make the same event again.
            const CommandEvent* event = EventCreatorService::CarriedEvent(record);
            std::unique_ptr<CommandEvent> read;
            if (!event && m_eventCreator.IsEvent(record, read)) {
                event = read.get();
            }
            // An unknown type or null content is an error: skipping it would report a change
            // that never happened.
            const EventDispatch::Handler* handler = event ? dispatch.Find(typeid(*event)) : nullptr;
            if (!handler) {
                throw NotImplementedError(u"Event commandEvent not implemented"_s);
            }
            DataResult value;
            if (handler->runAwaited) {
                auto running = handler->runAwaited(*this, *event);
                value = co_await std::move(running);
            } else {
                value = handler->run(*this, *event);
            }
            if (each) {
                each->append(value);
            }
            if (handler->kept) {
                result = std::move(value);
            }
        }
        Sync().Commit();
    } catch (...) {
        Rollback();
        throw;
    }
    if (Sync().TransactionDepth() == 0) {
        RunAfterCommit();
    }
    // The rows are committed from here on: the sync state hears of them even when memory cannot
    // follow, and a refresh that fails is retried once as a full reload before it is reported.
    std::exception_ptr refreshError;
    if (Sync().TransactionDepth() == 0) {
        m_refreshedInsideTransaction = false;
        try {
            InvalidateNecessaryTables();
        } catch (const std::exception&) {
            ClearPendingOperations();
            try {
                InvalidateAll();
            } catch (...) {
                refreshError = std::current_exception();
            }
        }
    }
    if (m_syncState) {
        m_syncState->LocalDataChanged();
    }
    if (refreshError) {
        std::rethrow_exception(refreshError);
    }
    co_return result;
}

} // namespace vellora
