/*
 * Builds one shared table of handlers, filled subject by subject on the first Instance() call and
 * only read after that.
 */
#include "eventdispatch.h"

namespace vellora {

const EventDispatch& EventDispatch::Instance()
{
    static const EventDispatch dispatch = [] {
        EventDispatch d;
        RegisterCourseEvents(d);
        RegisterStudentEvents(d);
        RegisterAppointmentEvents(d);
        RegisterHolidayEvents(d);
        RegisterDemoDataEvents(d);
        RegisterGradingEvents(d);
        RegisterAttendanceEvents(d);
        RegisterChecklistEvents(d);
        RegisterLessonPlanEvents(d);
        RegisterRepairEvents(d);
        RegisterPictureEvents(d);
        return d;
    }();
    return dispatch;
}

const EventDispatch::Handler* EventDispatch::Find(const std::type_info& type) const
{
    // The match is on the exact type: an event class derived from a registered one yields nullptr.
    const auto found = m_handlers.find(std::type_index(type));
    return found == m_handlers.end() ? nullptr : &found->second;
}

} // namespace vellora
