// Lesson plans and their moves along a course's lessons.

#include "dataservice.h"
#include "eventdispatch.h"
#include "requirerow.h"
#include "storelookups.h"

#include "contracts/v1.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

// What the moves of one event have changed so far. The in-memory lists show the state before the
// batch, so moves that follow each other (a date range) must see the lessons and preparation lists
// as the earlier moves left them.
struct DataService::LessonMoveState
{
    // The latest written copy of each lesson that a move has touched, by lesson id. It takes
    // precedence over the in-memory list.
    QHash<std::int32_t, Appointment> lessons;
    // Every to-do list, changed in place by the moves.
    QList<Checklist> todoLists;
    // Kept apart from the list itself, since a loaded list may be empty too.
    bool todoListsLoaded = false;
};

void RegisterLessonPlanEvents(EventDispatch& d)
{
    d.On<V1::LessonPlanUpdated>([](DataService& s, const V1::LessonPlanUpdated& e) {
        return s.UpdateLessonPlan(e.AppointmentId, e.Topic, e.Description);
    });
    d.On<V1::LessonPreparationsChanged>([](DataService& s, const V1::LessonPreparationsChanged& e) {
        s.UpdateLessonPreparations(e.AppointmentId, e.Preparations);
    });
    d.On<V1::OneNotePageChanged>([](DataService& s, const V1::OneNotePageChanged& e) {
        return s.UpdateOneNotePage(e.AppointmentId, e.PageId);
    });
    d.On<V1::OneNotePageRemoved>(
        [](DataService& s, const V1::OneNotePageRemoved& e) { return s.RemoveOneNotePage(e.AppointmentId); });
    // The three moves return tasks and are therefore registered with OnAwaited, unlike the plain
    // updates above.
    d.OnAwaited<V1::LessonPlansOfCoursePostponed>(
        [](DataService& s, const V1::LessonPlansOfCoursePostponed& e) {
            return s.MoveLessons(e.CourseId, e.StartingAppointmentId);
        });
    d.OnAwaited<V1::LessonPlansOfCoursePreponed>(
        [](DataService& s, const V1::LessonPlansOfCoursePreponed& e) {
            return s.MoveLessonsBackward(e.CourseId, e.StartingAppointmentId);
        });
    d.OnAwaited<V1::LessonPlansOfDateRangePostponed>(
        [](DataService& s, const V1::LessonPlansOfDateRangePostponed& e) {
            return s.MoveLessons(e.FirstDate, e.LastDate);
        });
}

// Both texts are replaced on each call. A missing value overwrites the stored one and does not
// mean "unchanged", so the caller has to send both.
Appointment DataService::UpdateLessonPlan(int appointmentId, const std::optional<QString>& topic,
                                          const std::optional<QString>& description)
{
    auto appointment = RequireRow<Appointment>(Sync(), appointmentId);
    appointment.descriptionShort = topic;
    appointment.descriptionLong = description;
    UpdateObject(appointment);
    return appointment;
}

Appointment DataService::UpdateLessonPreparations(int appointmentId,
                                                  const std::optional<QString>& preparations)
{
    auto appointment = RequireRow<Appointment>(Sync(), appointmentId);
    appointment.preparations = preparations;
    UpdateObject(appointment);
    return appointment;
}

Appointment DataService::UpdateOneNotePage(int appointmentId, const std::optional<QString>& pageId)
{
    auto appointment = RequireRow<Appointment>(Sync(), appointmentId);
    appointment.oneNotePage = pageId;
    UpdateObject(appointment);
    return appointment;
}

Appointment DataService::RemoveOneNotePage(int appointmentId)
{
    auto appointment = RequireRow<Appointment>(Sync(), appointmentId);
    appointment.oneNotePage = QString(u""_s);
    UpdateObject(appointment);
    return appointment;
}

// Looks at the lesson's own fields only. MoveLessonPlans adds the check for preparation lists
// itself.
bool DataService::HasLessonPlan(const Appointment& appointment) const
{
    return appointment.HasLessonPlan();
}

// Shifts plans by one lesson, starting at the given one, until a lesson without a plan absorbs the
// shift. With lessons A, B, C, D, where A and B are planned and C is free, a forward move from A
// gives C the plan of B, B the plan of A, clears A and leaves D alone. Backward works the same way
// towards earlier lessons. Outcome 1 means the move was made, 2 that no free lesson was found and
// nothing was written. The lessons keep their dates; only plan fields and to-do lists move.
MoveLessonsResult DataService::MoveLessonPlans(int courseId, int startingAppointmentId, bool forward,
                                               LessonMoveState& state)
{
    const auto course = RequireRow<Course>(Sync(), courseId);
    const auto start = RequireRow<Appointment>(Sync(), startingAppointmentId);
    if (!state.todoListsLoaded) {
        state.todoLists = GetChecklists(Checklist::TodoType());
        state.todoListsLoaded = true;
    }
    // A to-do list may hang on any of these term ids, so comparing it with the given course alone
    // could miss some.
    const QList<std::int32_t> terms = StoreLookups::GetTermIds(m_tables, course.id);
    const auto isCourseList = [&](const Checklist& list) {
        return list.courseFK && terms.contains(*list.courseFK);
    };
    // A preparation list is part of the plan: a lesson that has one is planned and is never
    // overwritten as the gap, and the list moves with the plan instead of being deleted.
    const auto isPlanned = [&](const Appointment& lesson) {
        return HasLessonPlan(lesson) ||
               std::any_of(state.todoLists.cbegin(), state.todoLists.cend(), [&](const Checklist& list) {
                   return isCourseList(list) && list.appointmentFK == lesson.id;
               });
    };

    const DateTime startsAt = start.FirstDayWithTime();
    QList<Appointment> lessons;
    for (const Appointment& stored : GetAppointments(course, true)) {
        const Appointment& lesson = state.lessons.contains(stored.id) ? state.lessons[stored.id] : stored;
        // Both comparisons include the starting lesson itself, which has to be the one that ends
        // up cleared.
        if (forward ? lesson.FirstDayWithTime() >= startsAt : lesson.FirstDayWithTime() <= startsAt) {
            lessons.append(lesson);
        }
    }
    // Nearest lesson first in either direction, so that the search below finds the closest gap.
    std::stable_sort(lessons.begin(), lessons.end(), [forward](const Appointment& a, const Appointment& b) {
        return forward ? a.FirstDayWithTime() < b.FirstDayWithTime()
                       : a.FirstDayWithTime() > b.FirstDayWithTime();
    });
    // If the starting lesson is itself unplanned, it is the gap: the chain has one element and the
    // loop only resets that lesson.
    const auto gap = std::find_if_not(lessons.cbegin(), lessons.cend(), isPlanned);
    if (gap == lessons.cend()) {
        return MoveLessonsResult(2, nullptr);
    }
    const QList<Appointment> chain(lessons.cbegin(), gap + 1);

    // The walk must run from the gap back to the start. Lesson fields could be copied in any
    // order, as the chain keeps the old values, but the to-do lists are changed in place: starting
    // at A, a list moved from A to B would be found again at B and carried on to C.
    for (qsizetype i = chain.size() - 1; i >= 0; --i) {
        Appointment target = chain[i];
        if (i > 0) {
            const Appointment& source = chain[i - 1];
            target.descriptionShort = source.descriptionShort;
            target.descriptionLong = source.descriptionLong;
            target.preparations = source.preparations;
            target.oneNotePage = source.oneNotePage;
            for (Checklist& list : state.todoLists) {
                // The gap has no list of this course by definition, and each later target has
                // already given its lists away, so lists of two lessons never mix.
                if (isCourseList(list) && list.appointmentFK == source.id) {
                    list.appointmentFK = target.id;
                    UpdateObject(list);
                }
            }
        } else {
            target.descriptionShort = QString(u""_s);
            target.descriptionLong = QString(u""_s);
            target.preparations = QString(u""_s);
            target.oneNotePage = QString(u""_s);
        }
        UpdateObject(target);
        // Remembered for the next move of the same event, the cleared starting lesson included.
        state.lessons.insert(target.id, target);
    }
    return MoveLessonsResult(1, nullptr);
}

// A single move needs no earlier changes, so it starts with a fresh state.
QCoro::Task<MoveLessonsResult> DataService::MoveLessons(int courseId, int startingAppointmentId)
{
    LessonMoveState state;
    co_return MoveLessonPlans(courseId, startingAppointmentId, true, state);
}

QCoro::Task<MoveLessonsResult> DataService::MoveLessonsBackward(int courseId, int startingAppointmentId)
{
    LessonMoveState state;
    co_return MoveLessonPlans(courseId, startingAppointmentId, false, state);
}

// Makes one forward move for each course lesson in the range, all sharing one state. Take lessons
// 1 to 5 with plans a, b, c on the first three and a range covering 1 and 2. The move from 1
// leaves lesson 1 free and a, b, c on 2 to 4; the move from 2 then leaves 2 free as well and a, b,
// c on 3 to 5.
QCoro::Task<MoveLessonsResult> DataService::MoveLessons(DateTime firstDate, DateTime lastDate)
{
    QList<Appointment> appointments = GetAppointmentsBetween(firstDate, lastDate);
    // Earlier dates must go first. If lesson 2 of that example moved before lesson 1, plan a would
    // end up on lesson 2, inside the range that is to be cleared.
    std::stable_sort(
        appointments.begin(), appointments.end(),
        [](const Appointment& a, const Appointment& b) { return a.firstDay.Date() < b.firstDay.Date(); });
    const auto rules = m_tables.appointmentRules.Get();
    const auto courses = m_tables.courses.Get();
    LessonMoveState state;
    int outcome = 1;
    for (const Appointment& appointment : appointments) {
        const auto rule = StoreLookups::FindById(*rules, appointment.appointmentruleFK);
        const auto course = rule && rule->courseFK ? StoreLookups::FindById(*courses, *rule->courseFK)
                                                   : std::optional<Course>();
        // Appointments without a rule, or whose rule has no course, have no plans to shift along a
        // course.
        if (!course) {
            continue;
        }
        // A failed move throws, and the event application rolls every move of the range back:
        // committing the moves made before the failure would leave the plans half moved.
        if (MoveLessonPlans(course->id, appointment.id, true, state).Outcome() == 2) {
            // One move without a free lesson marks the whole result, but it does not throw, so the
            // loop goes on and the other moves stay.
            outcome = 2;
        }
    }
    co_return MoveLessonsResult(outcome, nullptr);
}

} // namespace vellora
