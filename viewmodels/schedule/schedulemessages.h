#pragma once

#include "models/appointment.h"
#include "models/course.h"

#include "common/datetime.h"

#include <QPointer>

namespace vellora {

// The messages by which the schedule, its dialogs and the pages showing lessons keep one another
// up to date. Each is a plain value made by its sender.

// Lessons or appointments changed as a whole: the schedule and the lesson lists reload.
struct UpdateScheduleMessage
{};

// One appointment record changed; view models showing it (same id) refresh from it.
struct ResetAppointmentMessage
{
    vellora::Appointment Appointment;
    bool GradesChanged = false;
    bool ReopenLesson = false;
};

// The lessons of a course changed.
struct CourseAppointmentsChangedMessage
{
    vellora::Course Course;
};

// A dialog finished its work; the view model tells which.
struct CloseDialogMessage
{
    QPointer<QObject> ViewModel;
};

// The schedule's calendar mode changed (the setting CalendarMode's value).
struct ChangeCalendarModeMessage
{
    int Mode = 1;
};

// The schedule is asked to show this date.
struct MoveToCalendarDateMessage
{
    DateTime Date;
};

// The lesson page shows this lesson of its course.
struct SelectAppointmentMessage
{
    vellora::Appointment Appointment;
};

} // namespace vellora
