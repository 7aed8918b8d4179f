/*
 * Holds the form state for adding one lesson or a series to a course and turns it into stored
 * lessons. Init has to run first, as it loads the courses, the remembered duration and the default
 * dates. The end time is derived from start plus duration whenever one of them changes, and
 * setters report through Changed() only when a value really differs. Saving runs in a fixed order:
 * check for a blocking event, note the existing lesson ids, add the lessons, cancel those on
 * cancelled days, remember an explicit end, and finally notify the other views.
 */
#include "viewmodels/schedule/addlessonviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/repetitionchoices.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "contracts/icommandservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace vellora {

// Repetitions() has to be static because it is called here for the base class, before this
// object's own members exist. The values set in the body are replaced by Init.
AddLessonViewModel::AddLessonViewModel(AddLessonServices services, QObject* parent)
    : ScheduleEntryFormViewModel(Repetitions(), services.messenger, parent)
    , m_services(services)
{
    m_startsAtTime = TimeSpan::FromHours(8);
    m_frequency = AppointmentRuleRepetitionEnum::EveryWeek;
    m_isLastDayVisible = true;
}

void AddLessonViewModel::Init(const std::optional<Course>& course, const DateTime& date)
{
    m_hideCourseSwitcher = course.has_value();
    m_courses = m_services.data.courses->GetCourses(false, false);
    // A course without a title sorts as empty text, and the stable sort keeps courses with equal
    // titles in the order the store gave them.
    std::stable_sort(m_courses.begin(), m_courses.end(), [](const Course& a, const Course& b) {
        return a.title.value_or(QString()).localeAwareCompare(b.title.value_or(QString())) < 0;
    });
    // A given course is read again by its id, so the form works with the stored record and not
    // with the caller's copy.
    if (course) {
        m_selectedCourse = m_services.data.courses->GetCourse(course->id);
    } else if (!m_courses.isEmpty()) {
        m_selectedCourse = m_courses.first();
    }
    // Only the day is kept here, because the time of day lives in m_startsAtTime and Save adds the
    // two together; a leftover time would shift the lesson.
    m_startsAt = date.Date();
    m_startsAtTime = TimeSpan::FromHours(8);
    m_lastDay = m_startsAt.AddMonths(6);
    m_frequency = AppointmentRuleRepetitionEnum::EveryWeek;
    m_duration = static_cast<AppointmentRuleDuration>(m_services.settings.LastSelectedLessonDuration());
    m_isLastDayVisible = true;
    // With 45 minutes remembered the end becomes 8:45. With None it equals the start, and
    // CanSaveEntry refuses until a duration or an end is chosen.
    m_endsAtTime = m_startsAtTime + TimeSpan::FromMinutes(DurationMinutes(m_duration));
}

QStringList AddLessonViewModel::CourseTitles() const
{
    QStringList titles;
    for (const Course& course : m_courses) {
        // A missing title still adds an empty entry, so that position i here stays the course at
        // m_courses[i], which SetSelectedCourseIndex relies on.
        titles.append(course.title.value_or(QString()));
    }
    return titles;
}

QStringList AddLessonViewModel::CourseColors() const
{
    QStringList colors;
    for (const Course& course : m_courses) {
        colors.append(course.courseColor.value_or(QString()));
    }
    return colors;
}

void AddLessonViewModel::SetSelectedCourse(const std::optional<Course>& course)
{
    // Courses are compared by id alone, with -1 standing for no course, so a newer record of the
    // course already selected is ignored.
    const auto id = [](const std::optional<Course>& c) { return c ? c->id : -1; };
    if (id(course) == id(m_selectedCourse)) {
        return;
    }
    m_selectedCourse = course;
    Changed();
}

int AddLessonViewModel::SelectedCourseIndex() const
{
    for (int i = 0; i < m_courses.size(); ++i) {
        if (m_selectedCourse && m_courses[i].id == m_selectedCourse->id) {
            return i;
        }
    }
    // Reached when nothing is selected and also when the selected course is not in the list.
    return -1;
}

void AddLessonViewModel::SetSelectedCourseIndex(int index)
{
    // An index outside the list, such as -1, clears the selection, and CanSaveEntry then blocks
    // saving.
    SetSelectedCourse(index >= 0 && index < m_courses.size() ? std::optional(m_courses[index])
                                                             : std::nullopt);
}

void AddLessonViewModel::SetSelectedCourseId(int id)
{
    const auto listed =
        std::find_if(m_courses.cbegin(), m_courses.cend(), [id](const Course& c) { return c.id == id; });
    SetSelectedCourse(listed == m_courses.cend() ? std::nullopt : std::optional(*listed));
}

void AddLessonViewModel::StartDayMoved()
{
    UpdateEndTime();
    m_lastDay = m_startsAt.AddMonths(6);
}

void AddLessonViewModel::StartTimeMoved(TimeSpan /*previous*/)
{
    UpdateEndTime();
}

QString AddLessonViewModel::StartsAtTimeHeader() const
{
    return m_hasEndTime ? Resources::EventFrom() : Resources::EventAt();
}

QList<AppointmentRuleDuration> AddLessonViewModel::Durations() const
{
    QList<AppointmentRuleDuration> durations{AppointmentRuleDuration::None,
                                             AppointmentRuleDuration::ThirtyMinutes,
                                             AppointmentRuleDuration::FourtyFiveMinutes,
                                             AppointmentRuleDuration::OneHour,
                                             AppointmentRuleDuration::NinetyMinutes,
                                             AppointmentRuleDuration::TwoHours};
    // Custom is offered only once a length has been stored, which Save does after an explicit end;
    // with 0 minutes the lesson would have no length. Day is not in the list.
    if (m_services.settings.LastSelectedLessonDurationMinutes() != 0) {
        durations.append(AppointmentRuleDuration::Custom);
    }
    return durations;
}

QList<int> AddLessonViewModel::DurationValues() const
{
    QList<int> values;
    for (const AppointmentRuleDuration duration : Durations()) {
        values.append(static_cast<int>(duration));
    }
    return values;
}

void AddLessonViewModel::SetSelectedDuration(AppointmentRuleDuration duration)
{
    if (duration == m_duration) {
        return;
    }
    m_duration = duration;
    // The choice is stored at once and not in Save, so it is remembered even when the dialog is
    // cancelled.
    m_services.settings.SetLastSelectedLessonDuration(static_cast<int>(duration));
    UpdateEndTime();
    Changed();
}

int AddLessonViewModel::DurationMinutes(AppointmentRuleDuration duration) const
{
    switch (duration) {
    case AppointmentRuleDuration::ThirtyMinutes:
        return 30;
    case AppointmentRuleDuration::FourtyFiveMinutes:
        return 45;
    case AppointmentRuleDuration::OneHour:
        return 60;
    case AppointmentRuleDuration::NinetyMinutes:
        return 90;
    case AppointmentRuleDuration::TwoHours:
        return 120;
    case AppointmentRuleDuration::Custom:
        return m_services.settings.LastSelectedLessonDurationMinutes();
    // Both add 0 minutes, as does a number outside the enum, so the end falls on the start.
    case AppointmentRuleDuration::None:
    case AppointmentRuleDuration::Day:
        break;
    }
    return 0;
}

void AddLessonViewModel::SetIsDouble(bool isDouble)
{
    if (isDouble != m_isDouble) {
        m_isDouble = isDouble;
        Changed();
    }
}

QList<AppointmentRuleRepetitionEnum> AddLessonViewModel::Repetitions()
{
    return RepetitionsUpTo(AppointmentRuleRepetitionEnum::EveryMonth);
}

void AddLessonViewModel::SetRoom(const QString& room)
{
    if (room != m_room) {
        m_room = room;
        Changed();
    }
}

bool AddLessonViewModel::IsOnce() const
{
    // Unknown counts as a single lesson, so Save checks it for blocking events and lets it end on
    // its first day.
    return m_frequency == AppointmentRuleRepetitionEnum::Once ||
           m_frequency == AppointmentRuleRepetitionEnum::Unknown;
}

QString AddLessonViewModel::ValidationMessage() const
{
    // A lesson ends on the day it begins; an end at or past midnight would be stored as a time the
    // schedule cannot place.
    if (m_endsAtTime > Midnight() || (m_endsAtTime == Midnight() && m_startsAtTime < Midnight())) {
        // A start at 23:30 plus 60 minutes gives 24:30 and lands here, as does 23:15 plus 45
        // minutes, which hits midnight exactly.
        return Resources::EndAfterMidnight();
    }
    if (m_endsAtTime < m_startsAtTime) {
        return Resources::EndBeforeStart();
    }
    return QString();
}

bool AddLessonViewModel::CanSaveEntry() const
{
    // Stricter than ValidationMessage: equal start and end give no message but still cannot be
    // saved. The course check is what allows Save to dereference m_selectedCourse.
    return m_startsAtTime < m_endsAtTime && m_endsAtTime < Midnight() && m_selectedCourse.has_value();
}

void AddLessonViewModel::UpdateEndTime()
{
    m_endsAtTime = m_startsAtTime + TimeSpan::FromMinutes(DurationMinutes(m_duration));
}

void AddLessonViewModel::SetTime()
{
    m_hasEndTime = true;
}

QCoro::Task<void> AddLessonViewModel::Save()
{
    // Copied before the first co_await, since the selection can change while the coroutine is
    // suspended and all later steps must concern the same course.
    const Course course = *m_selectedCourse;
    if (IsOnce()) {
        if (const std::optional<BlockerEvents> blocker = m_services.data.appointments->GetBlockerEvent(
                m_startsAt + m_startsAtTime, m_startsAt + m_endsAtTime)) {
            co_await m_services.messageBoxes.ShowAsync(
                Resources::Format(Resources::NewLessonIsBlockedWarningDescription(),
                                  blocker->title.value_or(QString())),
                Resources::NewLessonIsBlockedWarningTitle());
            // Leaves before anything is stored or sent, so a refused lesson has no effect on the
            // schedule or the settings.
            co_return;
        }
    }
    // The result of AddLessons is not used, so the new lessons are recognised afterwards as those
    // whose ids are missing from this set. It must therefore be filled before the call.
    QSet<int> before;
    for (const Appointment& existing : m_services.data.appointments->GetAppointments(course)) {
        before.insert(existing.id);
    }
    // A single lesson ends on its first day, whatever m_lastDay holds; Init sets that six months
    // ahead.
    const DateTime lastDay = IsOnce() ? m_startsAt : m_lastDay;
    // Every argument named first: GCC 12 destroys a temporary made inside an awaited call twice.
    const std::optional<QString> room = m_room.isEmpty() ? std::nullopt : std::optional(m_room);
    co_await m_services.commands.AddLessons(course.id, room, m_startsAt, lastDay, m_startsAtTime,
                                            m_endsAtTime, m_frequency, m_isDouble);
    co_await CancelOnCancelledDays(course, before);
    // Only an explicit end needs storing here, because SetSelectedDuration has already stored a
    // chosen duration. From 8:00 to 9:10 this remembers Custom with 70 minutes.
    if (m_hasEndTime) {
        m_services.settings.SetLastSelectedLessonDuration(static_cast<int>(AppointmentRuleDuration::Custom));
        m_services.settings.SetLastSelectedLessonDurationMinutes(
            static_cast<int>(std::nearbyint((m_endsAtTime - m_startsAtTime).TotalMinutes())));
    }
    // Sent last, so that a receiver that reloads the course also finds the cancellations made
    // above.
    m_services.messenger.Send(CourseAppointmentsChangedMessage{course});
}

// The parameters are taken by value so that they live in the coroutine's frame across each
// suspension.
QCoro::Task<void> AddLessonViewModel::CancelOnCancelledDays(Course course, QSet<int> before)
{
    // A day the teacher cancelled as a whole stays cancelled: a lesson added to it later is
    // cancelled with the day's reason. A day counts as cancelled when it holds other entries and
    // every one of them is cancelled.
    QList<Appointment> added = m_services.data.appointments->GetAppointments(course);
    added.removeIf([&before](const Appointment& a) { return before.contains(a.id) || a.cancellation; });
    // New lessons are left out when a day is judged; otherwise two of them on one day would each
    // make the day look active.
    QSet<int> addedIds;
    for (const Appointment& a : added) {
        addedIds.insert(a.id);
    }
    for (const Appointment& lesson : std::as_const(added)) {
        QList<Appointment> others =
            m_services.data.appointments->GetAppointments(lesson.firstDay.Date(), false);
        others.removeIf([&addedIds](const Appointment& a) { return addedIds.contains(a.id); });
        // all_of is true for an empty range, so without the first test a day with no other entries
        // would count as cancelled and others.first() would have nothing to return. One active
        // entry among three is enough to keep the lesson.
        const bool cancelled =
            !others.isEmpty() && std::all_of(others.cbegin(), others.cend(), [](const Appointment& a) {
                return a.cancellation.has_value() && !a.cancellation->isEmpty();
            });
        if (cancelled) {
            const int id = lesson.id;
            // If the entries carry different reasons, the first one in the list is used.
            const std::optional<QString> reason = others.first().cancellation;
            co_await m_services.commands.CancelAppointment(id, reason);
        }
    }
}

} // namespace vellora
