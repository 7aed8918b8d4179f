#pragma once

#include "contracts/commandevent.h"
#include "contracts/dataresult.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace vellora {

class DataService;

// Which store operation applies each change event, found by the event's exact type. Each subject
// registers its own events (RegisterCourseEvents, ...), so no second list of the events is kept
// beside the operations.
class EventDispatch
{
public:
    struct Handler
    {
        // Whether the operation's value becomes the result of the application.
        bool kept = false;
        std::function<DataResult(DataService&, const CommandEvent&)> run;
        // Set instead of run for operations that are awaited inside the transaction.
        std::function<QCoro::Task<DataResult>(DataService&, const CommandEvent&)> runAwaited;
    };

    static const EventDispatch& Instance();

    const Handler* Find(const std::type_info& type) const;
    qsizetype Count() const { return static_cast<qsizetype>(m_handlers.size()); }

    // An operation whose value is the result (kept) when it returns one, and none when it is void.
    template <class E, class F>
    void On(F operation)
    {
        using R = std::invoke_result_t<F, DataService&, const E&>;
        Handler handler;
        handler.kept = !std::is_void_v<R>;
        handler.run = [operation](DataService& data, const CommandEvent& event) -> DataResult {
            const auto& typed = static_cast<const E&>(event);
            if constexpr (std::is_void_v<R>) {
                operation(data, typed);
                return DataResult();
            } else {
                return DataResult::Of(operation(data, typed));
            }
        };
        m_handlers[std::type_index(typeid(E))] = std::move(handler);
    }

    // An asynchronous operation; kept as On does. The event is copied into the running task.
    template <class E, class F>
    void OnAwaited(F operation)
    {
        using R = typename std::invoke_result_t<F, DataService&, const E&>::value_type;
        Handler handler;
        handler.kept = !std::is_void_v<R>;
        handler.runAwaited = [operation](DataService& data,
                                         const CommandEvent& event) -> QCoro::Task<DataResult> {
            const E typed = static_cast<const E&>(event);
            // Each await is a statement of its own: GCC 12 mishandles temporaries inside await
            // expressions.
            auto task = operation(data, typed);
            if constexpr (std::is_void_v<R>) {
                co_await std::move(task);
                co_return DataResult();
            } else {
                R value = co_await std::move(task);
                co_return DataResult::Of(std::move(value));
            }
        };
        m_handlers[std::type_index(typeid(E))] = std::move(handler);
    }

private:
    std::unordered_map<std::type_index, Handler> m_handlers;
};

// The registrations of each subject, in the file of its operations.
void RegisterCourseEvents(EventDispatch& dispatch);
void RegisterStudentEvents(EventDispatch& dispatch);
void RegisterAppointmentEvents(EventDispatch& dispatch);
void RegisterHolidayEvents(EventDispatch& dispatch);
void RegisterDemoDataEvents(EventDispatch& dispatch);
void RegisterGradingEvents(EventDispatch& dispatch);
void RegisterAttendanceEvents(EventDispatch& dispatch);
void RegisterChecklistEvents(EventDispatch& dispatch);
void RegisterLessonPlanEvents(EventDispatch& dispatch);
void RegisterRepairEvents(EventDispatch& dispatch);
void RegisterPictureEvents(EventDispatch& dispatch);

} // namespace vellora
