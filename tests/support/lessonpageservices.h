#pragma once

#include "viewmodels/common/messenger.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"

#include "core/dataservice.h"

#include <memory>

namespace vellora::test {

// The lesson page's services as the program wires them, over a store and silent shell services:
// the attendance tab and the occurrence behind the cancelled banner. No logger, no student
// pictures, and no planning or preparations tab: a caller that wants them sets them on the result.
// Every service must outlive the page.
inline LessonPageServices LessonPageServicesOver(DataService& data, ICommandService& commands,
                                                 IContentDialogService& dialogs,
                                                 IDispatcherService& dispatcher, IMessageBoxService& boxes,
                                                 INavigationService& navigation, Messenger& messenger,
                                                 IVelloraSettingsService& settings)
{
    return LessonPageServices{
        data,
        navigation,
        dispatcher,
        boxes,
        messenger,
        nullptr,
        [d = &data, c = &commands, dl = &dialogs, di = &dispatcher, b = &boxes, s = &settings,
         n = &navigation, m = &messenger] {
            return std::make_unique<CourseAppointmentAttendancesViewModel>(AttendanceFacetServices{
                AttendanceServices{*d, *c, *dl, *di, *b, {}}, *s, *n, *m, nullptr, {}});
        },
        [d = &data, c = &commands, dl = &dialogs, b = &boxes, n = &navigation, m = &messenger] {
            return std::make_unique<AppointmentViewModel>(AppointmentServices{*d, *c, *dl, *b, *n, *m});
        },
        {}};
}

} // namespace vellora::test
