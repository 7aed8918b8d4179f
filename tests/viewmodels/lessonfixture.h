/*
 * Builds the ground on which lesson view models are tested: SetUp fixes language and locale, lets
 * the base open its store, puts a RecordingStore and the command service over it, and adds one
 * course. AddLesson writes lessons straight to data, past the RecordingStore, while the view
 * models read data and change it through commands. The Make functions and RowOf wire those view
 * models to the same fakes, so a message, dialog or launch caused by one of them can be checked on
 * the fixture. Work left on the event loop or in the dispatcher runs only when a test calls Settle
 * or WaitUntil.
 */
#pragma once

#include "homestore.h"
#include "mainfakes.h"
#include "recordingstore.h"
#include "shellfakes.h"

#include "core/commandservice.h"
#include "core/eventcreatorservice.h"
#include "localization/localizedstrings.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/coursemembers/editattendanceviewmodel.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "waitfor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLocale>
#include <QStringList>

#include <memory>

namespace vellora::test {

// A course with members and lessons on a store of its own, the real command service over it, and
// fakes for the window's services.
class LessonTest : public HomeStoreTest
{
protected:
    void SetUp() override
    {
        // Language and locale are process-wide, so they are set before each test and before the
        // base creates anything; expected texts then do not depend on the machine.
        LocalizedStrings::SetLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        HomeStoreTest::SetUp();
        // Order matters: the store wraps data, which the base SetUp must have created, and the
        // command service takes a reference to the store.
        store = std::make_unique<RecordingStore>(*data);
        commands = std::make_unique<CommandService>(*store, creator);
        course = AddCourse(QStringLiteral("Maths 7a"));
    }

    // A lesson of its own weekly rule; the rule carries ruleRoom, the lesson its own room.
    Appointment AddLesson(const DateTime& day, int startHour, int startMinute, int endHour, int endMinute,
                          const QString& ownRoom = QString(), const QString& ruleRoom = QString(),
                          const QString& topic = QString())
    {
        AppointmentRule rule;
        rule.courseFK = course.id;
        rule.firstDay = rule.lastDay = day;
        rule.startTime = TimeSpan::FromHours(startHour) + TimeSpan::FromMinutes(startMinute);
        rule.endTime = TimeSpan::FromHours(endHour) + TimeSpan::FromMinutes(endMinute);
        // An empty argument leaves the field at its default instead of storing an empty room, so a
        // lesson without a room of its own stays distinguishable from one whose room is blank. The
        // same holds for ownRoom and topic below.
        if (!ruleRoom.isEmpty()) {
            rule.room = ruleRoom;
        }
        // The rule goes in before the lesson, which takes rule.id as its foreign key on the lines
        // that follow.
        data->InsertObject(rule);
        Appointment lesson;
        lesson.appointmentruleFK = rule.id;
        lesson.courseFK = course.id;
        lesson.firstDay = lesson.lastDay = day;
        lesson.startTime = rule.startTime;
        lesson.endTime = rule.endTime;
        if (!ownRoom.isEmpty()) {
            lesson.room = ownRoom;
        }
        if (!topic.isEmpty()) {
            lesson.descriptionShort = topic;
        }
        data->InsertObject(lesson);
        return lesson;
    }

    AttendanceServices RowServices()
    {
        // Rows read from data directly but write through commands, and so through the
        // RecordingStore.
        return AttendanceServices{*data, *commands, dialogs, dispatcher, outside, {}};
    }

    std::unique_ptr<EditAttendanceViewModel> RowOf(const Student& student, const CourseMembership& membership,
                                                   const Appointment& lesson)
    {
        auto row = std::make_unique<EditAttendanceViewModel>(RowServices());
        row->Course = course;
        row->Student = student;
        row->Appointment = lesson;
        row->CourseMembership = membership;
        row->Attendance = *data->GetAttendance(membership, lesson, true);
        // Called last, once the row has its attendance and lesson.
        row->ResetMinutesLate();
        return row;
    }

    std::unique_ptr<CourseAppointmentAttendancesViewModel> MakeAttendances()
    {
        return std::make_unique<CourseAppointmentAttendancesViewModel>(
            AttendanceFacetServices{RowServices(), settings, pages, messenger, &logger, {}});
    }

    std::unique_ptr<CourseAppointmentLessonPlanningViewModel> MakePlanning()
    {
        return std::make_unique<CourseAppointmentLessonPlanningViewModel>(
            LessonPlanningServices{*data, *commands, outside, messenger, &logger});
    }

    std::unique_ptr<CourseAppointmentViewModel> MakePage()
    {
        // The page gets factories for its attendance and planning parts, not finished objects.
        // They capture this, so a page must not outlive the fixture.
        return std::make_unique<CourseAppointmentViewModel>(
            LessonPageServices{*data,
                               pages,
                               dispatcher,
                               outside,
                               messenger,
                               &logger,
                               [this] { return MakeAttendances(); },
                               {},
                               [this] { return MakePlanning(); }});
    }

    static QString ParameterOf(int courseId, int lessonId)
    {
        // ParameterOf(3, 12) gives "Views.CourseDetailView___3___12": course first, then lesson.
        return QStringLiteral("Views.CourseDetailView___%1___%2").arg(courseId).arg(lessonId);
    }

    // Lets the changes that were started run to their end.
    void Settle()
    {
        // An event can queue work in the dispatcher and that work can post new events, so the two
        // are drained in turn, five rounds deep. Nothing here waits for a worker thread; use
        // WaitUntil for that.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            dispatcher.RunAll();
        }
    }

    // Runs the event loop until the condition holds: reads run on workers. The limit only ends a
    // wait that would never end; a loaded machine takes seconds for a page of megabytes.
    template <typename Condition>
    bool WaitUntil(Condition condition)
    {
        // Thirty seconds, in milliseconds. The condition is tested before the deadline, so a
        // result that arrives in the last round still counts; false means that time ran out.
        QDeadlineTimer deadline(30000);
        while (!condition()) {
            if (deadline.hasExpired()) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            dispatcher.RunAll();
        }
        return true;
    }

    // The stored attendance of the student in the lesson.
    std::optional<Attendance> Stored(const CourseMembership& membership, const Appointment& lesson)
    {
        // Looks in data by the two ids, past the RecordingStore.
        return data->GetAttendanceOfIds(membership.id, lesson.id, false);
    }

    Course course;
    EventCreatorService creator;
    // Members are destroyed in reverse order, so commands goes before the store and creator it
    // refers to. Keep this order.
    std::unique_ptr<RecordingStore> store;
    std::unique_ptr<CommandService> commands;
    FakeDialogs dialogs;
    FakeOutside outside;
    QueuedDispatcher dispatcher;
    PageStack pages;
    Messenger messenger;
    FakeLogger logger;
};

} // namespace vellora::test
