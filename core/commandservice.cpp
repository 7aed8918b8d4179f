/*
 * Turns each requested change into an event: a method builds it from its arguments, has the event
 * creator wrap it into a record and hands that to the data service, whose answer becomes the
 * method's result. Apply is the shared path for single events, while SaveStudent and
 * ImportStudents send a list of records in one AddEvents call. The class holds just references to
 * its two collaborators, which must outlive it and its running tasks. It applies no change itself
 * and passes the arguments on unchecked, so ids, ranges and consistent values are up to the
 * caller.
 */
#include "commandservice.h"

#include "contracts/v1.h"

namespace vellora {

CommandService::CommandService(IDataService& dataService, const IEventCreatorService& eventCreatorService)
    : m_dataService(dataService)
    , m_eventCreatorService(eventCreatorService)
{}

// Takes every concrete event through its CommandEvent base, so one function serves all
// single-event methods. The returned task is the data service's own, with nothing added around it.
QCoro::Task<DataResult> CommandService::Apply(const CommandEvent& event)
{
    // Not a coroutine: the record is made here, before the caller's temporaries go away, and an
    // error while wrapping reaches the caller directly. Callers await the task in a statement of
    // its own, since GCC 12 mishandles temporaries inside await expressions.
    return m_dataService.AddEvent(m_eventCreatorService.CreateEvent(event));
}

// Shows the pattern of the methods with a result. The event is a temporary that lives until the
// end of the Apply statement, and the task is awaited in the next one. The reference parameters
// are read only before that await: after a suspension the caller's objects may be gone.
QCoro::Task<std::optional<Course>> CommandService::AddCourse(const std::optional<QString>& title,
                                                             const std::optional<QString>& color,
                                                             int gradingSystem)
{
    auto task = Apply(V1::CourseAdded(title, color, gradingSystem));
    DataResult result = co_await std::move(task);
    // The result is converted as an rvalue and must be treated as moved from after this line. The
    // caller receives an optional and has to test it before use.
    co_return std::move(result).As<Course>();
}

// Nothing is copied here. The two flags travel in the event, so bringing over the students and the
// grading tree is left to the place where it is applied.
QCoro::Task<std::optional<Course>> CommandService::ImportCourse(int importCourseId,
                                                                const std::optional<QString>& title,
                                                                const std::optional<QString>& color,
                                                                int gradingSystem, bool importStudents,
                                                                bool importGradingTree)
{
    auto task = Apply(
        V1::CourseImported(importCourseId, title, color, gradingSystem, importStudents, importGradingTree));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Course>();
}

// Only the id is taken from the course, so an outdated title or colour in the caller's copy has no
// effect on the event.
QCoro::Task<std::optional<Student>>
CommandService::AddNewStudentToCourse(const std::optional<QString>& firstName,
                                      const std::optional<QString>& lastName, const Course& course,
                                      Gender gender)
{
    auto task = Apply(V1::NewStudentJoinedCourse(firstName, lastName, course.id, gender));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Student>();
}

// deleteStudents is part of the event; no second event for the students follows from here.
QCoro::Task<void> CommandService::DeleteCourse(int courseId, bool deleteStudents)
{
    auto task = Apply(V1::CourseDeleted(courseId, deleteStudents));
    // The DataResult is dropped, yet the await is needed: it keeps this task open until the data
    // service is done and rethrows its error. The other void methods rely on the same.
    co_await std::move(task);
}

// title, id and color share one type, so two swapped arguments would still compile. The event
// expects them in the order of this signature. The numeric courseId names the course; the optional
// id is text.
QCoro::Task<std::optional<Course>> CommandService::EditCourse(int courseId,
                                                              const std::optional<QString>& title,
                                                              const std::optional<QString>& id,
                                                              const std::optional<QString>& color)
{
    auto task = Apply(V1::CourseEdited(courseId, title, id, color));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Course>();
}

// Hiding and showing are two event types rather than one with a flag, unlike CheckEntry, so a
// change to one usually concerns the other too.
QCoro::Task<std::optional<Course>> CommandService::HideCourse(int courseId)
{
    auto task = Apply(V1::CourseHidden(courseId));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Course>();
}

QCoro::Task<std::optional<Course>> CommandService::ShowCourse(int courseId)
{
    auto task = Apply(V1::CourseShown(courseId));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Course>();
}

// The course comes first, then the student; both are plain ints, so the compiler would not notice
// a swap. The student is named by student id here, not by a course membership id.
QCoro::Task<void> CommandService::LeaveCourse(int courseId, int studentId)
{
    auto task = Apply(V1::StudentLeftCourse(courseId, studentId));
    co_await std::move(task);
}

// Carries the names and the text id only. Unlike UpdateStudent it needs no birthday, address,
// picture or gender, so a caller can rename without knowing them.
QCoro::Task<std::optional<Student>> CommandService::RenameStudent(int studentId,
                                                                  const std::optional<QString>& firstName,
                                                                  const std::optional<QString>& lastName,
                                                                  const std::optional<QString>& id)
{
    auto task = Apply(V1::StudentRenamed(studentId, firstName, lastName, id));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Student>();
}

// Use the returned course for further work: nothing here promises that its id equals courseId.
QCoro::Task<std::optional<Course>> CommandService::ContinueCourse(int courseId)
{
    auto task = Apply(V1::CourseContinued(courseId));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Course>();
}

// The argument is a course id that goes into the event unchanged; there is no id for a term at
// this level.
QCoro::Task<void> CommandService::DeleteTerm(int courseId)
{
    auto task = Apply(V1::TermDeleted(courseId));
    co_await std::move(task);
}

// Gender is an enum here and in the other editing methods, while the import methods pass it as
// text.
QCoro::Task<std::optional<Student>> CommandService::ChangeGender(int studentId, Gender gender)
{
    auto task = Apply(V1::GenderChanged(studentId, gender));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Student>();
}

// Takes the id of the contact itself, whereas DeleteContacts takes a student id. Both are ints, so
// a mix-up compiles and addresses the wrong records.
QCoro::Task<void> CommandService::DeleteContact(int contactId)
{
    auto task = Apply(V1::ContactDeleted(contactId));
    co_await std::move(task);
}

// One event stands for all contacts of the student. SaveStudent builds the same event before it
// adds the contacts again.
QCoro::Task<void> CommandService::DeleteContacts(int studentId)
{
    auto task = Apply(V1::ContactsDeleted(studentId));
    co_await std::move(task);
}

// New and existing contacts share this event and are told apart by isNew. contactId is sent in
// both cases and is not looked at here.
QCoro::Task<std::optional<Contact>>
CommandService::ChangeContact(int contactId, const std::optional<QString>& content, bool isNew,
                              const std::optional<QString>& name, const std::optional<QString>& type,
                              int studentId)
{
    auto task = Apply(V1::ContactChanged(contactId, content, isNew, name, type, studentId));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Contact>();
}

// Names the remark by course and student and returns the student. UpdateCourseRemark below is
// keyed by the membership id instead and returns the membership.
QCoro::Task<std::optional<Student>> CommandService::ChangeCourseRemarks(int courseId, int studentId,
                                                                        const std::optional<QString>& remarks)
{
    auto task = Apply(V1::CourseRemarksChanged(courseId, studentId, remarks));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Student>();
}

// An empty picture is passed on as an empty optional; it is not turned into the separate deletion
// event of DeleteStudentPicture.
QCoro::Task<void> CommandService::ChangeStudentPicture(int studentId, const std::optional<QString>& picture)
{
    auto task = Apply(V1::StudentPictureChanged(studentId, picture));
    co_await std::move(task);
}

QCoro::Task<void> CommandService::DeleteStudentPicture(int studentId)
{
    auto task = Apply(V1::StudentPictureDeleted(studentId));
    co_await std::move(task);
}

// The whole list goes into one event, so there is one record however many students are named. A
// missing list and an empty one stay different values in the event.
QCoro::Task<void> CommandService::DeleteStudents(const std::optional<QList<int>>& studentIds)
{
    auto task = Apply(V1::StudentsDeleted(studentIds));
    co_await std::move(task);
}

// Has no counterpart to the deleteStudents choice of DeleteCourse, so a caller that needs that
// choice has to delete course by course.
QCoro::Task<void> CommandService::DeleteCourses(const std::optional<QList<int>>& courseIds)
{
    auto task = Apply(V1::CoursesDeleted(courseIds));
    co_await std::move(task);
}

// The result is a list of pairs, each with a course and a student. The type given to As repeats
// the one in the signature, and the two have to change together.
QCoro::Task<std::optional<QList<std::pair<Course, Student>>>>
CommandService::AddStudentsToCourse(int courseId, const std::optional<QList<int>>& studentIds)
{
    auto task = Apply(V1::StudentsToCourseAdded(courseId, studentIds));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<QList<std::pair<Course, Student>>>();
}

// hasBirthday and birthday travel side by side and are not compared here, so the caller has to
// keep them in step. Every field is sent, changed or not, which means that untouched fields need
// their current values.
QCoro::Task<void> CommandService::UpdateStudent(int studentId, const std::optional<QString>& firstName,
                                                const std::optional<QString>& lastName,
                                                const std::optional<QString>& id, bool hasBirthday,
                                                const std::optional<DateTime>& birthday,
                                                const std::optional<QString>& address,
                                                const std::optional<QString>& picture, Gender gender)
{
    auto task = Apply(V1::StudentUpdated(studentId, firstName, lastName, id, hasBirthday, birthday, address,
                                         picture, gender));
    co_await std::move(task);
}

// Saves a student with all contacts in one AddEvents call: first the fields, then the removal of
// the old contacts, then one record for each contact given. With an empty contact list only the
// first two records are sent, so the old contacts are removed and none are added.
QCoro::Task<void> CommandService::SaveStudent(int studentId, const std::optional<QString>& firstName,
                                              const std::optional<QString>& lastName,
                                              const std::optional<QString>& id, bool hasBirthday,
                                              const std::optional<DateTime>& birthday,
                                              const std::optional<QString>& address,
                                              const std::optional<QString>& picture, Gender gender,
                                              const QList<StudentContactEntry>& contacts)
{
    // The records are made before the first suspension, while the caller's arguments are alive.
    QList<Event> records;
    // Two fixed records plus one for each contact: three contacts need room for five.
    records.reserve(contacts.size() + 2);
    records.append(m_eventCreatorService.CreateEvent(V1::StudentUpdated(
        studentId, firstName, lastName, id, hasBirthday, birthday, address, picture, gender)));
    // Has to stand before the contacts added below. With the records applied in order, a deletion
    // at the end would remove the new contacts as well.
    records.append(m_eventCreatorService.CreateEvent(V1::ContactsDeleted(studentId)));
    for (const StudentContactEntry& contact : contacts) {
        // The comparison is exact and case-sensitive, and there is no error for an unknown type:
        // whatever is not "phone" is recorded as an email. A further contact type needs a branch
        // of its own here.
        if (contact.Type == QLatin1StringView("phone")) {
            records.append(
                m_eventCreatorService.CreateEvent(V1::PhoneAdded(studentId, contact.Name, contact.Content)));
        } else {
            records.append(
                m_eventCreatorService.CreateEvent(V1::EmailAdded(studentId, contact.Name, contact.Content)));
        }
    }
    // Sending the records together gives one task to await and one place where an error can
    // appear.
    auto task = m_dataService.AddEvents(std::move(records));
    co_await std::move(task);
}

// The series is not expanded into single lessons here: one event holds the first and last day, the
// times and the frequency. Days are DateTime and times are TimeSpan, so the two groups cannot be
// mixed up, but the values within each group can.
QCoro::Task<void> CommandService::AddLessons(int courseId, const std::optional<QString>& location,
                                             const DateTime& firstDay, const DateTime& lastDay,
                                             const TimeSpan& startTime, const TimeSpan& endTime,
                                             AppointmentRuleRepetitionEnum frequency, bool isDouble)
{
    auto task = Apply(
        V1::LessonsAdded(courseId, location, firstDay, lastDay, startTime, endTime, frequency, isDouble));
    co_await std::move(task);
}

// The counterpart of AddLessons without a course id, but with a title, a description and two
// flags. The times are sent even when isAllDay is set, so callers must supply some value for them.
QCoro::Task<void> CommandService::AddAppointments(const std::optional<QString>& title,
                                                  const std::optional<QString>& description,
                                                  const std::optional<QString>& location,
                                                  const DateTime& firstDay, const DateTime& lastDay,
                                                  const TimeSpan& startTime, const TimeSpan& endTime,
                                                  AppointmentRuleRepetitionEnum frequency,
                                                  bool cancelsLessons, bool isAllDay)
{
    auto task = Apply(V1::AppointmentsAdded(title, description, location, firstDay, lastDay, startTime,
                                            endTime, frequency, cancelsLessons, isAllDay));
    co_await std::move(task);
}

// The appointment methods come in up to three scopes: one appointment by its own id, a whole rule
// by the rule's id, and a rule together with a first day. Each scope has its own event type, so a
// change to one of them often has to be repeated in the others.
QCoro::Task<void> CommandService::DeleteAppointment(int appointmentId)
{
    auto task = Apply(V1::AppointmentDeleted(appointmentId));
    co_await std::move(task);
}

// The scope of rule and first day. The day is what sets this event apart from the deletion of the
// whole rule, so it must reach the event.
QCoro::Task<void> CommandService::DeleteAppointments(int appointmentRuleId, const DateTime& firstDay)
{
    auto task = Apply(V1::AppointmentsDeleted(appointmentRuleId, firstDay));
    co_await std::move(task);
}

// Takes a single int just like DeleteAppointment, so passing an appointment id here compiles but
// addresses a rule.
QCoro::Task<void> CommandService::DeleteAppointmentRule(int appointmentRuleId)
{
    auto task = Apply(V1::AppointmentRuleDeleted(appointmentRuleId));
    co_await std::move(task);
}

// A single appointment moves to a calendar date, while the rule methods below take a weekday,
// because a repeating series has no single date.
QCoro::Task<void> CommandService::ChangeAppointmentDay(int appointmentId, const DateTime& day)
{
    auto task = Apply(V1::AppointmentDayChanged(appointmentId, day));
    co_await std::move(task);
}

QCoro::Task<void> CommandService::ChangeAppointmentRuleDay(int appointmentRuleId, DayOfWeek dayOfWeek)
{
    auto task = Apply(V1::AppointmentRuleDayChanged(appointmentRuleId, dayOfWeek));
    co_await std::move(task);
}

// dayOfWeek is the new value and firstDay belongs to the scope. In all methods with this scope the
// first day comes last, after the new values.
QCoro::Task<void> CommandService::ChangeAppointmentsDay(int appointmentRuleId, DayOfWeek dayOfWeek,
                                                        const DateTime& firstDay)
{
    auto task = Apply(V1::AppointmentsDayChanged(appointmentRuleId, dayOfWeek, firstDay));
    co_await std::move(task);
}

// An empty location stays an empty optional in the event; it is not turned into an empty string.
QCoro::Task<void> CommandService::ChangeAppointmentLocation(int appointmentId,
                                                            const std::optional<QString>& location)
{
    auto task = Apply(V1::AppointmentLocationChanged(appointmentId, location));
    co_await std::move(task);
}

QCoro::Task<void> CommandService::ChangeAppointmentRuleLocation(int appointmentRuleId,
                                                                const std::optional<QString>& location)
{
    auto task = Apply(V1::AppointmentRuleLocationChanged(appointmentRuleId, location));
    co_await std::move(task);
}

// Differs from ChangeAppointmentRuleLocation by firstDay alone. Leaving out that argument by
// mistake does not compile, because the two methods have different names and parameter counts.
QCoro::Task<void> CommandService::ChangeAppointmentsLocation(int appointmentRuleId,
                                                             const std::optional<QString>& location,
                                                             const DateTime& firstDay)
{
    auto task = Apply(V1::AppointmentsLocationChanged(appointmentRuleId, location, firstDay));
    co_await std::move(task);
}

// Carries no date, so moving an appointment to another day and another hour takes this call and
// ChangeAppointmentDay, which makes two events.
QCoro::Task<void> CommandService::ChangeAppointmentTime(int appointmentId, const TimeSpan& startTime,
                                                        const TimeSpan& endTime)
{
    auto task = Apply(V1::AppointmentTimeChanged(appointmentId, startTime, endTime));
    co_await std::move(task);
}

// Start and end are sent as a pair. A caller that moves only the end has to pass the current start
// too.
QCoro::Task<void> CommandService::ChangeAppointmentRuleTime(int appointmentRuleId, const TimeSpan& startTime,
                                                            const TimeSpan& endTime)
{
    auto task = Apply(V1::AppointmentRuleTimeChanged(appointmentRuleId, startTime, endTime));
    co_await std::move(task);
}

// startTime and endTime have the same type and are sent in this order, so a swap would go
// unnoticed by the compiler.
QCoro::Task<void> CommandService::ChangeAppointmentsTime(int appointmentRuleId, const TimeSpan& startTime,
                                                         const TimeSpan& endTime, const DateTime& firstDay)
{
    auto task = Apply(V1::AppointmentsTimeChanged(appointmentRuleId, startTime, endTime, firstDay));
    co_await std::move(task);
}

// Title and description share one event. To change only the title, the caller has to pass the
// current description as well, since an empty optional is sent as it is and does not mean "leave
// unchanged" here.
QCoro::Task<void> CommandService::ChangeAppointmentTitleDescription(int appointmentId,
                                                                    const std::optional<QString>& title,
                                                                    const std::optional<QString>& description)
{
    auto task = Apply(V1::AppointmentTitleDescriptionChanged(appointmentId, title, description));
    co_await std::move(task);
}

// Both texts are sent for the rule as a whole; the same care with the unchanged one applies as for
// a single appointment.
QCoro::Task<void> CommandService::ChangeAppointmentRuleTitleDescription(
    int appointmentRuleId, const std::optional<QString>& title, const std::optional<QString>& description)
{
    auto task = Apply(V1::AppointmentRuleTitleDescriptionChanged(appointmentRuleId, title, description));
    co_await std::move(task);
}

// The only one of the three text methods that carries a day, which the event takes after both
// texts.
QCoro::Task<void>
CommandService::ChangeAppointmentsTitleDescription(int appointmentRuleId, const std::optional<QString>& title,
                                                   const std::optional<QString>& description,
                                                   const DateTime& firstDay)
{
    auto task =
        Apply(V1::AppointmentsTitleDescriptionChanged(appointmentRuleId, title, description, firstDay));
    co_await std::move(task);
}

// Unlike the changes of day, place, time and text above, the flag methods return the record, so
// the caller need not load it again.
QCoro::Task<std::optional<Appointment>> CommandService::ChangeAppointmentIsDouble(int appointmentId,
                                                                                  bool isDouble)
{
    auto task = Apply(V1::AppointmentIsDoubleChanged(appointmentId, isDouble));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Appointment>();
}

// Returns the rule, not its appointments. A caller that shows single appointments learns nothing
// about them from this result.
QCoro::Task<std::optional<AppointmentRule>>
CommandService::ChangeAppointmentRuleIsDouble(int appointmentRuleId, bool isDouble)
{
    auto task = Apply(V1::AppointmentRuleIsDoubleChanged(appointmentRuleId, isDouble));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<AppointmentRule>();
}

// The flag is set to the value given, not toggled, so the caller decides the new state.
QCoro::Task<std::optional<Appointment>>
CommandService::ChangeAppointmentIsBlockingLessons(int appointmentId, bool isBlockingLessons)
{
    auto task = Apply(V1::AppointmentIsBlockingLessonsChanged(appointmentId, isBlockingLessons));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Appointment>();
}

// Has the same parameter types as ChangeAppointmentRuleIsDouble, an int and a bool, so only the
// method name keeps the two flags apart.
QCoro::Task<std::optional<AppointmentRule>>
CommandService::ChangeAppointmentRuleIsBlockingLessons(int appointmentRuleId, bool isBlockingLessons)
{
    auto task = Apply(V1::AppointmentRuleIsBlockingLessonsChanged(appointmentRuleId, isBlockingLessons));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<AppointmentRule>();
}

// The appointments are chosen by a range of dates instead of ids, so the returned list is how the
// caller learns which ones came back from the change.
QCoro::Task<std::optional<QList<Appointment>>> CommandService::AcceptDays(const DateTime& firstDate,
                                                                          const DateTime& lastDate)
{
    auto task = Apply(V1::DaysAccepted(firstDate, lastDate));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<QList<Appointment>>();
}

// One reason serves the whole range and is stored once in the event, not once for each day.
QCoro::Task<std::optional<QList<Appointment>>>
CommandService::CancelDays(const DateTime& firstDate, const DateTime& lastDate,
                           const std::optional<QString>& cancelReason)
{
    auto task = Apply(V1::DaysCanceled(firstDate, lastDate, cancelReason));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<QList<Appointment>>();
}

// Only the region code is sent. Which holidays belong to it is not worked out here, and an empty
// code is passed on as it is.
QCoro::Task<void> CommandService::ChangeHolidays(const std::optional<QString>& regionCode)
{
    auto task = Apply(V1::HolidaysChanged(regionCode));
    co_await std::move(task);
}

// The form of CancelDays for one appointment. It returns nothing, so a caller that shows the
// appointment has to load it again.
QCoro::Task<void> CommandService::CancelAppointment(int appoinmentId, const std::optional<QString>& reason)
{
    auto task = Apply(V1::AppointmentCanceled(appoinmentId, reason));
    co_await std::move(task);
}

// Takes no reason, in contrast to CancelAppointment, and like it returns no appointment.
QCoro::Task<void> CommandService::AcceptAppointment(int appoinmentId)
{
    auto task = Apply(V1::AppointmentAccepted(appoinmentId));
    co_await std::move(task);
}

// Only the page id is handed on; this method makes no contact with OneNote itself.
QCoro::Task<std::optional<Appointment>>
CommandService::ChangeOneNotePage(int appointmentId, const std::optional<QString>& pageId)
{
    auto task = Apply(V1::OneNotePageChanged(appointmentId, pageId));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Appointment>();
}

// Removing the link has an event type of its own and is not sent as a change to an empty page id.
QCoro::Task<std::optional<Appointment>> CommandService::RemoveOneNotePage(int appointmentId)
{
    auto task = Apply(V1::OneNotePageRemoved(appointmentId));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Appointment>();
}

// Topic and description are sent together, so both need their current values. The preparations of
// a lesson are not part of this event; they go through ChangeLessonPreparations.
QCoro::Task<std::optional<Appointment>>
CommandService::UpdateLessonPlan(int appointmentId, const std::optional<QString>& topic,
                                 const std::optional<QString>& description)
{
    auto task = Apply(V1::LessonPlanUpdated(appointmentId, topic, description));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Appointment>();
}

// Needed beside ChangeBirthday, because that method takes a plain DateTime and has no way to say
// "none".
QCoro::Task<std::optional<Student>> CommandService::DeleteBirthday(int studentId)
{
    auto task = Apply(V1::BirthdayDeleted(studentId));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Student>();
}

// Sends no hasBirthday flag, unlike UpdateStudent and SaveStudent: the date itself is required
// here.
QCoro::Task<std::optional<Student>> CommandService::ChangeBirthday(int studentId, const DateTime& birthday)
{
    auto task = Apply(V1::BirthdayChanged(studentId, birthday));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Student>();
}

// The address is optional, so this method can be called without a value, where ChangeBirthday
// cannot.
QCoro::Task<std::optional<Student>> CommandService::ChangeAddress(int studentId,
                                                                  const std::optional<QString>& address)
{
    auto task = Apply(V1::AddressChanged(studentId, address));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Student>();
}

// Names the contact by its own id and returns the contact, whereas AddEmail starts from a student
// and returns the student.
QCoro::Task<std::optional<Contact>> CommandService::ChangeEmail(int contactId,
                                                                const std::optional<QString>& name,
                                                                const std::optional<QString>& email)
{
    auto task = Apply(V1::EmailChanged(contactId, name, email));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Contact>();
}

// Differs from ChangeEmail in the event type alone. Nothing here looks up what kind of contact the
// id belongs to, so the caller has to pick the matching method.
QCoro::Task<std::optional<Contact>> CommandService::ChangePhone(int contactId,
                                                                const std::optional<QString>& name,
                                                                const std::optional<QString>& phone)
{
    auto task = Apply(V1::PhoneChanged(contactId, name, phone));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Contact>();
}

// SaveStudent makes the same event for its contacts, so a new field of this event has to be filled
// in both places.
QCoro::Task<std::optional<Student>> CommandService::AddEmail(int studentId,
                                                             const std::optional<QString>& name,
                                                             const std::optional<QString>& email)
{
    auto task = Apply(V1::EmailAdded(studentId, name, email));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Student>();
}

// As with AddEmail, SaveStudent builds this event too, for contacts of type "phone".
QCoro::Task<std::optional<Student>> CommandService::AddPhone(int studentId,
                                                             const std::optional<QString>& name,
                                                             const std::optional<QString>& phone)
{
    auto task = Apply(V1::PhoneAdded(studentId, name, phone));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Student>();
}

// One of two overloads, told apart by their argument types: two ints mean a course and the
// appointment to start from, two dates mean a range.
QCoro::Task<std::optional<MoveLessonsResult>> CommandService::PostponeLessonPlans(int courseId,
                                                                                  int startingAppointmentId)
{
    auto task = Apply(V1::LessonPlansOfCoursePostponed(courseId, startingAppointmentId));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<MoveLessonsResult>();
}

// Takes the same two ids as the course form of PostponeLessonPlans, in the same order, and differs
// from it by the event alone. There is no form with a date range beside it.
QCoro::Task<std::optional<MoveLessonsResult>> CommandService::PreponeLessonPlans(int courseId,
                                                                                 int startingAppointmentId)
{
    auto task = Apply(V1::LessonPlansOfCoursePreponed(courseId, startingAppointmentId));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<MoveLessonsResult>();
}

// The form with a date range has no course id, so nothing in the event limits it to one course.
QCoro::Task<std::optional<MoveLessonsResult>> CommandService::PostponeLessonPlans(const DateTime& firstDate,
                                                                                  const DateTime& lastDate)
{
    auto task = Apply(V1::LessonPlansOfDateRangePostponed(firstDate, lastDate));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<MoveLessonsResult>();
}

// The wish for attendance records travels inside this event. For an appointment that exists
// already, CreateMissingAttendances sends the same wish as an event of its own.
QCoro::Task<std::optional<Appointment>> CommandService::CreateAdHocLesson(int courseId, const DateTime& date,
                                                                          bool createMissingAttendances)
{
    auto task = Apply(V1::AdhocLessonCreated(courseId, date, createMissingAttendances));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Appointment>();
}

// Kept apart from UpdateLessonPlan, so saving the preparations does not resend topic and
// description. Unlike that method it returns no appointment.
QCoro::Task<void> CommandService::ChangeLessonPreparations(int appointmentId,
                                                           const std::optional<QString>& preparations)
{
    auto task = Apply(V1::LessonPreparationsChanged(appointmentId, preparations));
    co_await std::move(task);
}

// All fields are sent, so the caller has to fill in the current values of those it leaves alone.
// limits is handed on as text and not parsed here. The grading system is absent: it is given only
// when a key is added.
QCoro::Task<void> CommandService::UpdateGradingKey(int gradingKeyId, const std::optional<QString>& name,
                                                   const std::optional<QString>& limits, int maxPoints,
                                                   bool usePercent, GradingKeyType gradingKeyType)
{
    auto task =
        Apply(V1::GradingKeyChanged(gradingKeyId, name, limits, maxPoints, usePercent, gradingKeyType));
    co_await std::move(task);
}

// A category comes back as GradingCriteria, the type that AddNewGradeAtDate and
// EditGradingCategory return too. The course id stands before the parent id.
QCoro::Task<std::optional<GradingCriteria>>
CommandService::AddGradingCategory(int courseId, int parentGradingCategoryId,
                                   const std::optional<QString>& title,
                                   const std::optional<QString>& description, int weight)
{
    auto task =
        Apply(V1::GradingCategoryAdded(courseId, parentGradingCategoryId, title, description, weight));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<GradingCriteria>();
}

// The grading system is text here, an int in AddCourse and an enum in ChangeGradingScheme. This
// class does not convert between them, so the caller has to supply the form each method asks for.
QCoro::Task<std::optional<GradingKey>>
CommandService::AddGradingKey(int courseId, const std::optional<QString>& gradingSystem,
                              const std::optional<QString>& name, const std::optional<QString>& limits,
                              int maxPoints, bool usePercent, GradingKeyType gradingKeyType)
{
    auto task = Apply(
        V1::GradingKeyAdded(courseId, gradingSystem, name, limits, maxPoints, usePercent, gradingKeyType));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<GradingKey>();
}

// Takes the id of the key alone; whether grades still use the key is not examined here.
QCoro::Task<void> CommandService::DeleteGradingKey(int gradingKeyId)
{
    auto task = Apply(V1::GradingKeyDeleted(gradingKeyId));
    co_await std::move(task);
}

// For a grade tied to a date instead of an appointment; it names no students, while AddNewGrade
// does. The parent id comes first and the course id third, the reverse of AddGradingCategory, and
// both are ints.
QCoro::Task<std::optional<GradingCriteria>>
CommandService::AddNewGradeAtDate(int parentGradingCategoryId, const std::optional<QString>& title,
                                  int courseId, const DateTime& date, int gradingKeyId, int maxPoints,
                                  int weight)
{
    auto task = Apply(V1::NewGradeAtDateAdded(parentGradingCategoryId, title, courseId, date, gradingKeyId,
                                              maxPoints, weight));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<GradingCriteria>();
}

// Sends just the course and the new system; existing grades are not converted in this method.
QCoro::Task<void> CommandService::ChangeGradingScheme(int courseId, GradingSystemEnum gradingSystemEnum)
{
    auto task = Apply(V1::GradingSchemeChanged(courseId, gradingSystemEnum));
    co_await std::move(task);
}

// Five ids of the same type stand in a row, so their order is the only thing that keeps them
// apart. An empty grade stays distinct from 0 all the way into the event.
QCoro::Task<std::optional<GradingRecord>>
CommandService::ChangeGrade(int gradingCriteriaId, int gradingRecordId, int coursMembershipId,
                            int attendanceId, int appointmentId, const std::optional<int>& grade,
                            const std::optional<QString>& remark)
{
    auto task = Apply(V1::GradeChanged(gradingCriteriaId, gradingRecordId, coursMembershipId, attendanceId,
                                       appointmentId, grade, remark));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<GradingRecord>();
}

// The parent is sent with every edit. A caller that only renames a category has to pass its
// current parent, or the event names a different one.
QCoro::Task<std::optional<GradingCriteria>>
CommandService::EditGradingCategory(int gradingCriteriaId, const std::optional<QString>& title,
                                    const std::optional<QString>& description, int parentGradingCriteriaId,
                                    GradingSystemEnum gradingSystem, int weight)
{
    auto task = Apply(V1::GradingCategoryEdited(gradingCriteriaId, title, description,
                                                parentGradingCriteriaId, gradingSystem, weight));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<GradingCriteria>();
}

// Reads like a query, since it returns a list to work with, yet it goes to the data service as an
// event like any change.
QCoro::Task<std::optional<QList<PrepareBatchGradeStudent>>>
CommandService::PrepareBatchGrading(int courseId, int gradingCriteriaId,
                                    const std::optional<QList<int>>& studentIds)
{
    auto task = Apply(V1::BatchGradingPrepared(courseId, gradingCriteriaId, studentIds));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<QList<PrepareBatchGradeStudent>>();
}

// Names the grade by criteria and membership, so no record id is needed; ChangeGrade asks for the
// record, attendance and appointment ids as well.
QCoro::Task<std::optional<GradingRecord>>
CommandService::OverwriteGrade(int gradingCriteriaId, int courseMembershipId, const std::optional<int>& grade,
                               const std::optional<QString>& remarks)
{
    auto task = Apply(V1::GradeOverwritten(gradingCriteriaId, courseMembershipId, grade, remarks));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<GradingRecord>();
}

// The event holds the id of the record and no figure, and the calculated grade is not returned. A
// caller that wants to show it has to load the record afterwards.
QCoro::Task<void> CommandService::CalculateGrade(int gradingRecordId)
{
    auto task = Apply(V1::GradeCalculated(gradingRecordId));
    co_await std::move(task);
}

QCoro::Task<std::optional<GradingRecord>>
CommandService::ChangeGradePoints(int gradingCriteriaId, int gradingRecordId, int courseMembershipId,
                                  int attendanceId, int appointmentId, const std::optional<float>& points,
                                  const std::optional<QString>& remark)
{
    auto task = Apply(V1::GradePointsChanged(gradingCriteriaId, gradingRecordId, courseMembershipId,
                                             attendanceId, appointmentId, points, remark));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<GradingRecord>();
}

// The short overload, for callers that know the record but neither its category nor its
// membership.
QCoro::Task<std::optional<GradingRecord>>
CommandService::ChangeGradeRemark(int gradingRecordId, const std::optional<QString>& remark)
{
    // The two -1 fill the places of the category and membership ids that this overload lacks, so
    // the record id alone names the grade. Code that applies the event has to expect -1 there.
    auto task = Apply(V1::GradeRemarkChanged(-1, -1, gradingRecordId, remark));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<GradingRecord>();
}

// Sends the same event type as the overload above, but with real category and membership ids. The
// number of arguments, four against two, selects the overload.
QCoro::Task<std::optional<GradingRecord>>
CommandService::ChangeGradeRemark(int gradingCategoryId, int courseMembershipId, int gradingRecordId,
                                  const std::optional<QString>& remark)
{
    auto task = Apply(V1::GradeRemarkChanged(gradingCategoryId, courseMembershipId, gradingRecordId, remark));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<GradingRecord>();
}

// The one method here that answers with a bool, so it has no empty optional to test.
QCoro::Task<bool> CommandService::ContinueGrade(int gradingCategoryId, int appointmentId, int courseId,
                                                const std::optional<QList<int>>& studentIds,
                                                bool gradeMissingStudents)
{
    auto task = Apply(
        V1::GradeContinued(gradingCategoryId, appointmentId, courseId, studentIds, gradeMissingStudents));
    // Can be const, unlike the results elsewhere, because ToBool is called without moving from it.
    const DataResult result = co_await std::move(task);
    co_return result.ToBool();
}

// The student list stands before the course id here and after it in ContinueGrade. At the end
// gradingKeyId, maxPoints and weight are three ints in a row, so check their order at each call.
QCoro::Task<std::optional<AddNewGradeResult>>
CommandService::AddNewGrade(int gradingCategoryId, int appointmentId,
                            const std::optional<QList<int>>& studentIds, int courseId,
                            const std::optional<QString>& title, bool gradeMissingStudents, int gradingKeyId,
                            int maxPoints, int weight)
{
    auto task =
        Apply(V1::NewGradeAtAppointmentAdded(gradingCategoryId, appointmentId, studentIds, courseId, title,
                                             gradeMissingStudents, gradingKeyId, maxPoints, weight));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<AddNewGradeResult>();
}

// studentIds and attendanceIds are separate lists of one type, and their lengths are not compared
// here. preallocatedGrade is a double, while ChangeGrade takes an int; an empty value stays
// distinct from 0.
QCoro::Task<void> CommandService::GradeAdditionalStudents(const std::optional<QList<int>>& studentIds,
                                                          const std::optional<QList<int>>& attendanceIds,
                                                          int courseId, int gradingCriteriaId,
                                                          int appointmentId,
                                                          const std::optional<double>& preallocatedGrade)
{
    auto task = Apply(V1::AdditionalStudentsGraded(studentIds, attendanceIds, courseId, gradingCriteriaId,
                                                   appointmentId, preallocatedGrade));
    co_await std::move(task);
}

// Takes the id of a grading criteria, while DeleteGrade below takes that of one grading record.
// Names and types are close enough to confuse, and the wrong id would still compile.
QCoro::Task<void> CommandService::DeleteGrading(int gradingCriteriaId)
{
    auto task = Apply(V1::GradingDeleted(gradingCriteriaId));
    co_await std::move(task);
}

QCoro::Task<void> CommandService::DeleteGrade(int gradingRecordId)
{
    auto task = Apply(V1::GradeDeleted(gradingRecordId));
    co_await std::move(task);
}

QCoro::Task<void> CommandService::DeleteRemarkStatus(int remarkStatusId)
{
    auto task = Apply(V1::RemarkStatusDeleted(remarkStatusId));
    co_await std::move(task);
}

// iconId is handed on as text; no icon is looked up or checked for here.
QCoro::Task<std::optional<RemarkStatus>> CommandService::AddRemarkStatus(const std::optional<QString>& title,
                                                                         bool showInAttendance,
                                                                         const std::optional<QString>& iconId)
{
    auto task = Apply(V1::RemarkStatusAdded(title, showInAttendance, iconId));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<RemarkStatus>();
}

// Sends all fields, so unchanged ones need their current values. Unlike AddRemarkStatus it returns
// nothing.
QCoro::Task<void> CommandService::UpdateRemarkStatus(int remarkStatusId, const std::optional<QString>& title,
                                                     bool showInAttendance,
                                                     const std::optional<QString>& iconId)
{
    auto task = Apply(V1::RemarkStatusUpdated(remarkStatusId, title, showInAttendance, iconId));
    co_await std::move(task);
}

// The membership id ties the remark to one student in one course. UpdateStudentRemark takes a
// student id, so its remark is not bound to a course.
QCoro::Task<std::optional<CourseMembership>>
CommandService::UpdateCourseRemark(int courseMembershipId, const std::optional<QString>& remark)
{
    auto task = Apply(V1::CourseRemarkUpdated(courseMembershipId, remark));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<CourseMembership>();
}

QCoro::Task<std::optional<Student>> CommandService::UpdateStudentRemark(int studentId,
                                                                        const std::optional<QString>& remark)
{
    auto task = Apply(V1::StudentRemarkUpdated(studentId, remark));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Student>();
}

// Sends an event type of its own, not the one of DeleteStudents with a single id, so a change in
// how students are deleted has to cover both.
QCoro::Task<void> CommandService::DeleteStudent(int studentId)
{
    auto task = Apply(V1::StudentDeleted(studentId));
    co_await std::move(task);
}

// Names the attendance by appointment and membership, in that order, and returns it.
// RemoveAttendanceRemark needs the attendance's own id instead.
QCoro::Task<std::optional<Attendance>>
CommandService::AddAttendanceRemark(int remarkStatusId, int appointmentId, int courseMembershipId)
{
    auto task = Apply(V1::AttendanceRemarkAdded(remarkStatusId, appointmentId, courseMembershipId));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Attendance>();
}

QCoro::Task<void> CommandService::RemoveAttendanceRemark(int remarkStatusId, int attendanceId)
{
    auto task = Apply(V1::AttendanceRemarkRemoved(remarkStatusId, attendanceId));
    co_await std::move(task);
}

// Sets free text, whereas the two methods above add and remove a remark status chosen by its id.
QCoro::Task<void> CommandService::UpdateAttendanceRemark(int courseMembershipId, int appointmentId,
                                                         int attendanceId,
                                                         const std::optional<QString>& remark)
{
    auto task = Apply(V1::AttendanceRemarkUpdated(courseMembershipId, appointmentId, attendanceId, remark));
    co_await std::move(task);
}

// Membership, appointment, attendance: the methods that change one attendance value take their ids
// in this order, but AddAttendanceRemark puts the appointment before the membership. All are ints.
QCoro::Task<std::optional<Attendance>> CommandService::UpdateAttendance(int courseMembershipId,
                                                                        int appointmentId, int attendanceId,
                                                                        AttendanceStatusEnum status)
{
    auto task = Apply(V1::AttendanceUpdated(courseMembershipId, appointmentId, attendanceId, status));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Attendance>();
}

// Homework, material and lateness each have an event type of their own, so setting one does not
// resend the others.
QCoro::Task<std::optional<Attendance>> CommandService::ChangeHomeworkMissing(int courseMembershipId,
                                                                             int appointmentId,
                                                                             int attendanceId,
                                                                             bool homeworkIsMissing)
{
    auto task =
        Apply(V1::HomeworkMissingChanged(courseMembershipId, appointmentId, attendanceId, homeworkIsMissing));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Attendance>();
}

// The event name contains an "Is" that its homework counterpart lacks, which matters when
// searching for the code that handles both.
QCoro::Task<std::optional<Attendance>> CommandService::ChangeMaterialMissing(int courseMembershipId,
                                                                             int appointmentId,
                                                                             int attendanceId,
                                                                             bool materialIsMissing)
{
    auto task = Apply(
        V1::MaterialIsMissingChanged(courseMembershipId, appointmentId, attendanceId, materialIsMissing));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Attendance>();
}

// Returns no attendances, so the caller has to load them once this task has finished.
QCoro::Task<void> CommandService::CreateMissingAttendances(int courseId, int appointmentId)
{
    auto task = Apply(V1::MissingAttendancesCreated(courseId, appointmentId));
    co_await std::move(task);
}

// The event has no attendance status in it; a caller that wants to change the status too has to
// use UpdateAttendance.
QCoro::Task<std::optional<Attendance>> CommandService::ChangeAttendanceMinutesLate(int courseMembershipId,
                                                                                   int appointmentId,
                                                                                   int attendanceId,
                                                                                   int minutesLate)
{
    auto task =
        Apply(V1::AttendanceMinutesLateChanged(courseMembershipId, appointmentId, attendanceId, minutesLate));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Attendance>();
}

// The due date is required here, while ChangeChecklist accepts an empty one. The new checklist is
// not returned.
QCoro::Task<void> CommandService::AddChecklist(int courseId, const std::optional<QString>& title,
                                               const DateTime& dueDate)
{
    auto task = Apply(V1::ChecklistAdded(courseId, title, dueDate));
    co_await std::move(task);
}

QCoro::Task<void> CommandService::RemoveChecklist(int checklistId)
{
    auto task = Apply(V1::ChecklistRemoved(checklistId));
    co_await std::move(task);
}

QCoro::Task<void> CommandService::AddTodoList(int courseId, int appointmentId,
                                              const std::optional<QString>& title, const DateTime& dueDate,
                                              const std::optional<QString>& todos)
{
    auto task = Apply(V1::TodoListAdded(courseId, appointmentId, title, dueDate, todos));
    co_await std::move(task);
}

// Adds to an existing checklist and, unlike AddStudentsToCourse, does not return what was added.
QCoro::Task<void> CommandService::AddStudentsToChecklist(int checklistId,
                                                         const std::optional<QList<int>>& studentIds)
{
    auto task = Apply(V1::StudentsAddedToChecklist(checklistId, studentIds));
    co_await std::move(task);
}

QCoro::Task<void> CommandService::ChangeTodos(int checklistId, const std::optional<QString>& todos)
{
    auto task = Apply(V1::TodosChanged(checklistId, todos));
    co_await std::move(task);
}

// Takes the id of an entry, not of the checklist; both are ints. The same difference separates
// RemoveChecklistEntry from RemoveChecklist.
QCoro::Task<std::optional<ChecklistEntry>>
CommandService::ChangeChecklistEntryRemark(int checkListEntryId, const std::optional<QString>& remark)
{
    auto task = Apply(V1::ChecklistEntryRemarkChanged(checkListEntryId, remark));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<ChecklistEntry>();
}

// Title and due date go out together, so a change to one needs the current value of the other.
QCoro::Task<std::optional<Checklist>> CommandService::ChangeChecklist(int checkListId,
                                                                      const std::optional<QString>& title,
                                                                      const std::optional<DateTime>& dueDate)
{
    auto task = Apply(V1::ChecklistChanged(checkListId, title, dueDate));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Checklist>();
}

// Sets the mark to the given value instead of toggling it, so repeating a call asks for the same
// state again.
QCoro::Task<void> CommandService::CheckEntry(int checklistEntryId, bool isChecked)
{
    auto task = Apply(V1::ChecklistEntryChecked(checklistEntryId, isChecked));
    co_await std::move(task);
}

QCoro::Task<void> CommandService::RemoveChecklistEntry(int checklistEntryId)
{
    auto task = Apply(V1::ChecklistEntryRemoved(checklistEntryId));
    co_await std::move(task);
}

// Empty values occur at two levels: the whole list may be missing, and single seats in it may be
// empty. Empty seats are not filtered out, so the list reaches the event with its length and order
// unchanged.
QCoro::Task<void> CommandService::UpdateSeatingPlan(int courseId,
                                                    const std::optional<QList<std::optional<Seat>>>& seats)
{
    auto task = Apply(V1::SeatingPlanUpdated(courseId, seats));
    co_await std::move(task);
}

// The event has no arguments, so the choice of pictures is made where it is applied.
QCoro::Task<void> CommandService::OptimizePictures()
{
    auto task = Apply(V1::PicturesOptimized());
    co_await std::move(task);
}

// Birthday and gender are plain text here and are not parsed, unlike in ChangeBirthday and
// ChangeGender. studentId is an optional text as well, not the numeric id that the other methods
// use for a student.
QCoro::Task<std::optional<Student>>
CommandService::ImportStudent(int courseId, const std::optional<QString>& firstName,
                              const std::optional<QString>& lastName, const std::optional<QString>& studentId,
                              const std::optional<QString>& birthday, const std::optional<QString>& address,
                              const std::optional<QString>& phone, const std::optional<QString>& email,
                              const std::optional<QString>& gender)
{
    auto task = Apply(V1::StudentImported(courseId, firstName, lastName, studentId, birthday, address, phone,
                                          email, gender));
    DataResult result = co_await std::move(task);
    co_return std::move(result).As<Student>();
}

// Imports many students with one AddEvents call instead of one ImportStudent call each. The
// returned list can be shorter than the input, since results without a student are left out, so do
// not match the two by position.
QCoro::Task<QList<Student>> CommandService::ImportStudents(int courseId,
                                                           const QList<ImportedStudent>& students)
{
    // The records are made before the first suspension, while the caller's list is alive.
    QList<Event> records;
    records.reserve(students.size());
    for (const ImportedStudent& s : students) {
        // The event is handed over as a shared pointer, so it can live on after this statement for
        // as long as someone holds it. The temporaries that CreateEvent receives elsewhere end
        // with their statement.
        records.append(m_eventCreatorService.CreateCarryingEvent(
            std::make_shared<const V1::StudentImported>(courseId, s.FirstName, s.LastName, s.StudentId,
                                                        s.Birthday, s.Address, s.Phone, s.Email, s.Gender)));
    }
    // An empty input is not treated specially: AddEvents is then called with an empty list.
    auto task = m_dataService.AddEvents(std::move(records));
    const QList<DataResult> results = co_await std::move(task);
    QList<Student> added;
    added.reserve(results.size());
    for (const DataResult& result : results) {
        // Get yields a null pointer when a result holds no Student. With five results, one of them
        // without a student, four students are returned and no error is raised here. The student
        // is copied, since the results are const.
        if (const Student* student = result.Get<Student>()) {
            added.append(*student);
        }
    }
    co_return added;
}

} // namespace vellora
