/*
 * Checks CommandService against a data service that records events instead of storing them. A
 * table pairs operations with the events they must build; the test that walks it feeds a sample
 * event's fields to the operation as arguments, decodes the caught record through
 * EventCreatorService and compares it field by field with what the row expects. Further tests
 * follow the way back: how the store's answer turns into a typed result, an empty one or an
 * exception. Service and test meet in the fixture's fake, so a test sets its answer or error flag
 * before the call and reads its records afterwards.
 */
#include "core/commandservice.h"
#include "core/eventcreatorservice.h"

#include "platform/await.h"

#include "contracts/serializationjsoncontext.h"
#include "contracts/v1.h"

#include "eventsamples.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// Keeps every record it is given and answers with a set value or error.
class FakeDataService : public IDataService
{
public:
    // Takes a single event. Because this is a coroutine, a throw in its body does not leave at the
    // call: it is kept in the returned task and comes out when that task is awaited. A caller that
    // dropped the task would therefore not notice the failure, which is what the error tests
    // further down depend on.
    QCoro::Task<DataResult> AddEvent(Event record) override
    {
        // The record is kept before the error flag is looked at, so a refused event still counts
        // as one that reached the store. PassesTheStoresErrorOnForEveryCommand relies on this
        // order when it finds four records after four failures.
        records.push_back(std::move(record));
        if (error) {
            throw InvalidOperationError(u"store refused"_s);
        }
        // The member is copied out, not moved, so the same answer serves each later call until a
        // test sets another one. The co_return is also what makes the function a coroutine; with a
        // plain return the throw above would escape at the call itself.
        co_return answer;
    }
    // Takes a batch and gives one result per record, in the order of the batch, so an empty batch
    // yields an empty list. The records go into the same vector that AddEvent fills, which lets a
    // test count events without knowing which of the two methods the service chose.
    QCoro::Task<QList<DataResult>> AddEvents(QList<Event> batch) override
    {
        QList<DataResult> results;
        // The list came by value and QList detaches a shared copy on non-const iteration, so
        // moving the events out here leaves a list that the caller still holds untouched.
        for (Event& record : batch) {
            records.push_back(std::move(record));
            // Each record gets a copy of the one set answer. A test can count the results, but it
            // can't tell from them which record a result belongs to; for that it has to look at
            // the records.
            results.append(answer);
        }
        // Checked only after the loop, so a refused batch leaves its records behind just as a
        // refused single event does. It fails as a whole: the caller gets the exception and no
        // partial list.
        if (error) {
            throw InvalidOperationError(u"store refused"_s);
        }
        co_return results;
    }

    // Events in order of arrival, from single calls and batches alike. Nothing here empties it, so
    // a test that makes several calls on one fixture must clear it itself or expect the sum.
    std::vector<Event> records;
    // A default DataResult stands for an answer without a record: AddCourse turns it into an empty
    // optional and ContinueGrade into an InvalidCastError. A test that needs a value must set one
    // of the type that the operation expects.
    DataResult answer;
    // Stays set once a test turns it on, so each later call in that test is refused as well. The
    // exception thrown is InvalidOperationError, the type that the tests look for.
    bool error = false;
};

// One row of the table: how to call an operation and which event must come of it. The row holds no
// sample of its own; the test looks one up by the event name and hands it to run, so that name and
// the type that run casts to have to agree.
struct CommandCase
{
    // Used just as the label in the failure trace; nothing is looked up by it. Overloaded
    // operations carry a number after their name, as in ChangeGradeRemark2 and ChangeGradeRemark4,
    // where it matches the count of arguments passed.
    const char* operation;
    // Short name of the event type, without its namespace. It is the key for the sample, the end
    // of the record's expected type string and the name expected of the decoded event's contract,
    // so a misspelled one already fails at the lookup of the sample.
    const char* event;
    // Calls the operation with the sample's fields and gives the event it must have built.
    std::function<std::unique_ptr<CommandEvent>(ICommandService&, const CommandEvent&)> run;
};

// Gives the table that two tests share: one runs the rows, the other only counts them and collects
// their event names. A new operation needs a row here and a higher count in
// CoversEveryEventButTheEightNobodySends. If its event was on that test's list of unsent ones, the
// name has to go from there too.
const std::vector<CommandCase>& Cases()
{
    // A function-local static is built once, on the first call, and then lives until the program
    // ends. The lambdas capture nothing, so rows can be run in any order and on any service
    // instance.
    static const std::vector<CommandCase> cases = {
        {"AddCourse", "CourseAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             // The cast is unchecked, here and in the other rows. It holds because the sample was
             // stored under the name of its real type and fetched by this row's event name; a row
             // whose name and cast type differ would read a foreign object.
             const auto& e = static_cast<const V1::CourseAdded&>(sample);
             // Await runs the task to its end, so the record is already in the fake when the
             // lambda returns. The operation's result is dropped on purpose, as this table looks
             // at what is sent; what comes back is covered by the tests after it.
             test::Await(s.AddCourse(e.Title, e.Color, e.GradingSystem));
             // The expectation is a plain copy of the sample, which demands that each compared
             // field arrives unchanged. Just two rows alter the copy, UpdateStudent and
             // ChangeGradeRemark2, because their operations leave out fields that the event has.
             auto expected = std::make_unique<V1::CourseAdded>(e);
             return expected;
         }},
        {"ImportCourse", "CourseImported",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::CourseImported&>(sample);
             // ImportCourseId leads here, so title, color and grading system sit one place further
             // back than in AddCourse. The students to import and the grading tree travel inside
             // the one event; no record per student is expected, unlike with ImportStudents.
             test::Await(s.ImportCourse(e.ImportCourseId, e.Title, e.Color, e.GradingSystem, e.ImportStudents,
                                        e.ImportGradingTree));
             auto expected = std::make_unique<V1::CourseImported>(e);
             return expected;
         }},
        {"AddNewStudentToCourse", "NewStudentJoinedCourse",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::NewStudentJoinedCourse&>(sample);
             // The operation wants a whole Course, but the event has room for its id only. Setting
             // nothing else proves that the id alone is enough to build the event.
             Course course;
             course.id = e.CourseId;
             test::Await(s.AddNewStudentToCourse(e.FirstName, e.LastName, course, e.Gender));
             auto expected = std::make_unique<V1::NewStudentJoinedCourse>(e);
             return expected;
         }},
        {"DeleteCourse", "CourseDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::CourseDeleted&>(sample);
             // The second argument decides whether the students go along with the course. It is
             // part of the event, so losing it on the way would show in the comparison.
             test::Await(s.DeleteCourse(e.CourseId, e.DeleteStudents));
             auto expected = std::make_unique<V1::CourseDeleted>(e);
             return expected;
         }},
        {"EditCourse", "CourseEdited",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::CourseEdited&>(sample);
             // Id is a field of its own beside CourseId and stands between title and color.
             // CourseId comes first, so the two ids are not neighbours in the call.
             test::Await(s.EditCourse(e.CourseId, e.Title, e.Id, e.Color));
             auto expected = std::make_unique<V1::CourseEdited>(e);
             return expected;
         }},
        {"HideCourse", "CourseHidden",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::CourseHidden&>(sample);
             test::Await(s.HideCourse(e.CourseId));
             auto expected = std::make_unique<V1::CourseHidden>(e);
             return expected;
         }},
        {"ShowCourse", "CourseShown",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::CourseShown&>(sample);
             test::Await(s.ShowCourse(e.CourseId));
             auto expected = std::make_unique<V1::CourseShown>(e);
             return expected;
         }},
        {"LeaveCourse", "StudentLeftCourse",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::StudentLeftCourse&>(sample);
             // Course first, student second. The comparison finds the two exchanged only if the
             // sample gives them different values, and the same holds for the other rows that pass
             // several ids.
             test::Await(s.LeaveCourse(e.CourseId, e.StudentId));
             auto expected = std::make_unique<V1::StudentLeftCourse>(e);
             return expected;
         }},
        {"RenameStudent", "StudentRenamed",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::StudentRenamed&>(sample);
             // StudentId opens the call and Id closes it, after both names. They are separate
             // fields of the event and must not be filled from one another.
             test::Await(s.RenameStudent(e.StudentId, e.FirstName, e.LastName, e.Id));
             auto expected = std::make_unique<V1::StudentRenamed>(e);
             return expected;
         }},
        {"ContinueCourse", "CourseContinued",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::CourseContinued&>(sample);
             test::Await(s.ContinueCourse(e.CourseId));
             auto expected = std::make_unique<V1::CourseContinued>(e);
             return expected;
         }},
        {"DeleteTerm", "TermDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::TermDeleted&>(sample);
             test::Await(s.DeleteTerm(e.CourseId));
             auto expected = std::make_unique<V1::TermDeleted>(e);
             return expected;
         }},
        {"ChangeGender", "GenderChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GenderChanged&>(sample);
             test::Await(s.ChangeGender(e.StudentId, e.Gender));
             auto expected = std::make_unique<V1::GenderChanged>(e);
             return expected;
         }},
        {"DeleteContact", "ContactDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::ContactDeleted&>(sample);
             // Takes the id of one contact, whereas DeleteContacts in the next row takes the id of
             // a student. The two names differ by a single letter, so it is the event type and its
             // id field that keep them apart.
             test::Await(s.DeleteContact(e.ContactId));
             auto expected = std::make_unique<V1::ContactDeleted>(e);
             return expected;
         }},
        {"DeleteContacts", "ContactsDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::ContactsDeleted&>(sample);
             test::Await(s.DeleteContacts(e.StudentId));
             auto expected = std::make_unique<V1::ContactsDeleted>(e);
             return expected;
         }},
        {"ChangeContact", "ContactChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::ContactChanged&>(sample);
             // Two ids frame this call: the contact's comes first and the student's last, with
             // IsNew between content and name. Copying the argument order of ChangeEmail or
             // AddEmail would not fit here.
             test::Await(s.ChangeContact(e.ContactId, e.Content, e.IsNew, e.Name, e.Type, e.StudentId));
             auto expected = std::make_unique<V1::ContactChanged>(e);
             return expected;
         }},
        {"ChangeCourseRemarks", "CourseRemarksChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::CourseRemarksChanged&>(sample);
             // Finds its target by course and student, while UpdateCourseRemark further down uses
             // a single course membership id. They build different events and can't stand in for
             // each other.
             test::Await(s.ChangeCourseRemarks(e.CourseId, e.StudentId, e.Remarks));
             auto expected = std::make_unique<V1::CourseRemarksChanged>(e);
             return expected;
         }},
        {"ChangeStudentPicture", "StudentPictureChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::StudentPictureChanged&>(sample);
             test::Await(s.ChangeStudentPicture(e.StudentId, e.Picture));
             auto expected = std::make_unique<V1::StudentPictureChanged>(e);
             return expected;
         }},
        {"DeleteStudentPicture", "StudentPictureDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::StudentPictureDeleted&>(sample);
             test::Await(s.DeleteStudentPicture(e.StudentId));
             auto expected = std::make_unique<V1::StudentPictureDeleted>(e);
             return expected;
         }},
        {"DeleteStudents", "StudentsDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::StudentsDeleted&>(sample);
             test::Await(s.DeleteStudents(e.StudentIds));
             auto expected = std::make_unique<V1::StudentsDeleted>(e);
             return expected;
         }},
        {"DeleteCourses", "CoursesDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::CoursesDeleted&>(sample);
             test::Await(s.DeleteCourses(e.CourseIds));
             auto expected = std::make_unique<V1::CoursesDeleted>(e);
             return expected;
         }},
        {"AddStudentsToCourse", "StudentsToCourseAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::StudentsToCourseAdded&>(sample);
             // The course comes first and the students follow as one list, which stays together in
             // a single event. With several students there is still just one record, as the test's
             // check for a size of one demands.
             test::Await(s.AddStudentsToCourse(e.CourseId, e.StudentIds));
             auto expected = std::make_unique<V1::StudentsToCourseAdded>(e);
             return expected;
         }},
        {"UpdateStudent", "StudentUpdated",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::StudentUpdated&>(sample);
             // StudentId and Id are both passed, first and fourth, with the two names between
             // them. HasBirthday goes separately from Birthday, so the event can say that there is
             // no birthday whatever the date field holds.
             test::Await(s.UpdateStudent(e.StudentId, e.FirstName, e.LastName, e.Id, e.HasBirthday,
                                         e.Birthday, e.Address, e.Picture, e.Gender));
             auto expected = std::make_unique<V1::StudentUpdated>(e);
             // UpdateStudent has no argument for contacts, so the event it builds can't carry
             // those of the sample. Clearing them in the expectation states that the field must be
             // left unset; with the plain copy a sample that has contact ids would fail the
             // comparison.
             expected->ContactIds.reset();
             return expected;
         }},
        {"AddLessons", "LessonsAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::LessonsAdded&>(sample);
             // Days come before times, and within each pair the start before the end. The event's
             // course field is written courseId with a small first letter, unlike CourseId in
             // TermDeleted.
             test::Await(s.AddLessons(e.courseId, e.Location, e.FirstDay, e.LastDay, e.StartTime, e.EndTime,
                                      e.Frequency, e.IsDouble));
             auto expected = std::make_unique<V1::LessonsAdded>(e);
             return expected;
         }},
        {"AddAppointments", "AppointmentsAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentsAdded&>(sample);
             // No course is passed here, in contrast to AddLessons. Two flags close the call,
             // CancelsLessons before IsAllDay; exchanging them would still compile, and only a
             // sample that sets them differently can show it.
             test::Await(s.AddAppointments(e.Title, e.Description, e.Location, e.FirstDay, e.LastDay,
                                           e.StartTime, e.EndTime, e.Frequency, e.CancelsLessons,
                                           e.IsAllDay));
             auto expected = std::make_unique<V1::AppointmentsAdded>(e);
             return expected;
         }},
        {"DeleteAppointment", "AppointmentDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentDeleted&>(sample);
             // The three deletions differ in reach and so in arguments: one appointment by its id,
             // a rule's appointments by rule id and first day, or the rule by its id alone. The
             // changes of day, location, time and title below come in the same three forms.
             test::Await(s.DeleteAppointment(e.AppointmentId));
             auto expected = std::make_unique<V1::AppointmentDeleted>(e);
             return expected;
         }},
        {"DeleteAppointments", "AppointmentsDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentsDeleted&>(sample);
             // The first day is what sets this event apart from AppointmentRuleDeleted, which has
             // the same rule id but no date.
             test::Await(s.DeleteAppointments(e.AppointmentRuleId, e.FirstDay));
             auto expected = std::make_unique<V1::AppointmentsDeleted>(e);
             return expected;
         }},
        {"DeleteAppointmentRule", "AppointmentRuleDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentRuleDeleted&>(sample);
             test::Await(s.DeleteAppointmentRule(e.AppointmentRuleId));
             auto expected = std::make_unique<V1::AppointmentRuleDeleted>(e);
             return expected;
         }},
        {"ChangeAppointmentDay", "AppointmentDayChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentDayChanged&>(sample);
             // A single appointment gets a day of its own through Day. The two forms for a rule
             // below pass DayOfWeek instead, so the value can't be carried over from one to the
             // other.
             test::Await(s.ChangeAppointmentDay(e.AppointmentId, e.Day));
             auto expected = std::make_unique<V1::AppointmentDayChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentRuleDay", "AppointmentRuleDayChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentRuleDayChanged&>(sample);
             test::Await(s.ChangeAppointmentRuleDay(e.AppointmentRuleId, e.DayOfWeek));
             auto expected = std::make_unique<V1::AppointmentRuleDayChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentsDay", "AppointmentsDayChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentsDayChanged&>(sample);
             // The new weekday stands before FirstDay. As in the other forms that start at a given
             // day, FirstDay is the last argument, after the value to change.
             test::Await(s.ChangeAppointmentsDay(e.AppointmentRuleId, e.DayOfWeek, e.FirstDay));
             auto expected = std::make_unique<V1::AppointmentsDayChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentLocation", "AppointmentLocationChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentLocationChanged&>(sample);
             test::Await(s.ChangeAppointmentLocation(e.AppointmentId, e.Location));
             auto expected = std::make_unique<V1::AppointmentLocationChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentRuleLocation", "AppointmentRuleLocationChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentRuleLocationChanged&>(sample);
             test::Await(s.ChangeAppointmentRuleLocation(e.AppointmentRuleId, e.Location));
             auto expected = std::make_unique<V1::AppointmentRuleLocationChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentsLocation", "AppointmentsLocationChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentsLocationChanged&>(sample);
             // Compared with the rule form above, only FirstDay is added at the end. The id is
             // still that of the rule, not that of an appointment, although the operation's name
             // speaks of appointments.
             test::Await(s.ChangeAppointmentsLocation(e.AppointmentRuleId, e.Location, e.FirstDay));
             auto expected = std::make_unique<V1::AppointmentsLocationChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentTime", "AppointmentTimeChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentTimeChanged&>(sample);
             // Start and end are always passed together; this event offers no way to move just one
             // of them without also repeating the other.
             test::Await(s.ChangeAppointmentTime(e.AppointmentId, e.StartTime, e.EndTime));
             auto expected = std::make_unique<V1::AppointmentTimeChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentRuleTime", "AppointmentRuleTimeChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentRuleTimeChanged&>(sample);
             test::Await(s.ChangeAppointmentRuleTime(e.AppointmentRuleId, e.StartTime, e.EndTime));
             auto expected = std::make_unique<V1::AppointmentRuleTimeChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentsTime", "AppointmentsTimeChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentsTimeChanged&>(sample);
             // FirstDay follows both times here. Placing it directly after the rule id, where a
             // date might seem to belong, would not match the event's fields.
             test::Await(s.ChangeAppointmentsTime(e.AppointmentRuleId, e.StartTime, e.EndTime, e.FirstDay));
             auto expected = std::make_unique<V1::AppointmentsTimeChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentTitleDescription", "AppointmentTitleDescriptionChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentTitleDescriptionChanged&>(sample);
             // Title and description share one event, so changing either means sending both. The
             // title goes first in all three forms.
             test::Await(s.ChangeAppointmentTitleDescription(e.AppointmentId, e.Title, e.Description));
             auto expected = std::make_unique<V1::AppointmentTitleDescriptionChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentRuleTitleDescription", "AppointmentRuleTitleDescriptionChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentRuleTitleDescriptionChanged&>(sample);
             test::Await(
                 s.ChangeAppointmentRuleTitleDescription(e.AppointmentRuleId, e.Title, e.Description));
             auto expected = std::make_unique<V1::AppointmentRuleTitleDescriptionChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentsTitleDescription", "AppointmentsTitleDescriptionChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentsTitleDescriptionChanged&>(sample);
             test::Await(s.ChangeAppointmentsTitleDescription(e.AppointmentRuleId, e.Title, e.Description,
                                                              e.FirstDay));
             auto expected = std::make_unique<V1::AppointmentsTitleDescriptionChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentIsDouble", "AppointmentIsDoubleChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentIsDoubleChanged&>(sample);
             // The two flags, IsDouble here and IsBlockingLessons below, are changed for one
             // appointment or for a rule; the table has no form with a first day for them.
             test::Await(s.ChangeAppointmentIsDouble(e.AppointmentId, e.IsDouble));
             auto expected = std::make_unique<V1::AppointmentIsDoubleChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentRuleIsDouble", "AppointmentRuleIsDoubleChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentRuleIsDoubleChanged&>(sample);
             test::Await(s.ChangeAppointmentRuleIsDouble(e.AppointmentRuleId, e.IsDouble));
             auto expected = std::make_unique<V1::AppointmentRuleIsDoubleChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentIsBlockingLessons", "AppointmentIsBlockingLessonsChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentIsBlockingLessonsChanged&>(sample);
             test::Await(s.ChangeAppointmentIsBlockingLessons(e.AppointmentId, e.IsBlockingLessons));
             auto expected = std::make_unique<V1::AppointmentIsBlockingLessonsChanged>(e);
             return expected;
         }},
        {"ChangeAppointmentRuleIsBlockingLessons", "AppointmentRuleIsBlockingLessonsChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentRuleIsBlockingLessonsChanged&>(sample);
             test::Await(s.ChangeAppointmentRuleIsBlockingLessons(e.AppointmentRuleId, e.IsBlockingLessons));
             auto expected = std::make_unique<V1::AppointmentRuleIsBlockingLessonsChanged>(e);
             return expected;
         }},
        {"AcceptDays", "DaysAccepted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::DaysAccepted&>(sample);
             // Accepting and canceling days both take a range of dates, first day before last.
             // CancelDays adds the reason behind them, and that is carried in its event too.
             test::Await(s.AcceptDays(e.FirstDate, e.LastDate));
             auto expected = std::make_unique<V1::DaysAccepted>(e);
             return expected;
         }},
        {"CancelDays", "DaysCanceled",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::DaysCanceled&>(sample);
             test::Await(s.CancelDays(e.FirstDate, e.LastDate, e.CancelReason));
             auto expected = std::make_unique<V1::DaysCanceled>(e);
             return expected;
         }},
        {"ChangeHolidays", "HolidaysChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::HolidaysChanged&>(sample);
             test::Await(s.ChangeHolidays(e.RegionCode));
             auto expected = std::make_unique<V1::HolidaysChanged>(e);
             return expected;
         }},
        {"CancelAppointment", "AppointmentCanceled",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentCanceled&>(sample);
             test::Await(s.CancelAppointment(e.AppoinmentId, e.Reason));
             auto expected = std::make_unique<V1::AppointmentCanceled>(e);
             return expected;
         }},
        {"AcceptAppointment", "AppointmentAccepted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AppointmentAccepted&>(sample);
             test::Await(s.AcceptAppointment(e.AppoinmentId));
             auto expected = std::make_unique<V1::AppointmentAccepted>(e);
             return expected;
         }},
        {"ChangeOneNotePage", "OneNotePageChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::OneNotePageChanged&>(sample);
             // Links a page to an appointment, with the appointment's id first. The removal in the
             // next row needs the appointment alone, since its event names no page.
             test::Await(s.ChangeOneNotePage(e.AppointmentId, e.PageId));
             auto expected = std::make_unique<V1::OneNotePageChanged>(e);
             return expected;
         }},
        {"RemoveOneNotePage", "OneNotePageRemoved",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::OneNotePageRemoved&>(sample);
             test::Await(s.RemoveOneNotePage(e.AppointmentId));
             auto expected = std::make_unique<V1::OneNotePageRemoved>(e);
             return expected;
         }},
        {"UpdateLessonPlan", "LessonPlanUpdated",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::LessonPlanUpdated&>(sample);
             test::Await(s.UpdateLessonPlan(e.AppointmentId, e.Topic, e.Description));
             auto expected = std::make_unique<V1::LessonPlanUpdated>(e);
             return expected;
         }},
        {"DeleteBirthday", "BirthdayDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::BirthdayDeleted&>(sample);
             test::Await(s.DeleteBirthday(e.StudentId));
             auto expected = std::make_unique<V1::BirthdayDeleted>(e);
             return expected;
         }},
        {"ChangeBirthday", "BirthdayChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::BirthdayChanged&>(sample);
             test::Await(s.ChangeBirthday(e.StudentId, e.Birthday));
             auto expected = std::make_unique<V1::BirthdayChanged>(e);
             return expected;
         }},
        {"ChangeAddress", "AddressChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AddressChanged&>(sample);
             test::Await(s.ChangeAddress(e.StudentId, e.Address));
             auto expected = std::make_unique<V1::AddressChanged>(e);
             return expected;
         }},
        {"ChangeEmail", "EmailChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::EmailChanged&>(sample);
             // The id is that of an existing contact. AddEmail below has the same shape of id,
             // name and address but starts with a student's id, so the event type and the id field
             // are what tell changing from adding. ChangePhone and AddPhone differ in the same
             // way.
             test::Await(s.ChangeEmail(e.ContactId, e.Name, e.Email));
             auto expected = std::make_unique<V1::EmailChanged>(e);
             return expected;
         }},
        {"ChangePhone", "PhoneChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::PhoneChanged&>(sample);
             test::Await(s.ChangePhone(e.ContactId, e.Name, e.Phone));
             auto expected = std::make_unique<V1::PhoneChanged>(e);
             return expected;
         }},
        {"AddEmail", "EmailAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::EmailAdded&>(sample);
             test::Await(s.AddEmail(e.StudentId, e.Name, e.Email));
             auto expected = std::make_unique<V1::EmailAdded>(e);
             return expected;
         }},
        {"AddPhone", "PhoneAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::PhoneAdded&>(sample);
             test::Await(s.AddPhone(e.StudentId, e.Name, e.Phone));
             auto expected = std::make_unique<V1::PhoneAdded>(e);
             return expected;
         }},
        {"PostponeLessonPlans2", "LessonPlansOfCoursePostponed",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::LessonPlansOfCoursePostponed&>(sample);
             // PostponeLessonPlans has two overloads with two arguments each, and the argument
             // types choose between them. Course and starting appointment pick this one, which
             // must build LessonPlansOfCoursePostponed; a pair of dates picks the one tested two
             // rows further down.
             test::Await(s.PostponeLessonPlans(e.CourseId, e.StartingAppointmentId));
             auto expected = std::make_unique<V1::LessonPlansOfCoursePostponed>(e);
             return expected;
         }},
        {"PreponeLessonPlans", "LessonPlansOfCoursePreponed",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::LessonPlansOfCoursePreponed&>(sample);
             test::Await(s.PreponeLessonPlans(e.CourseId, e.StartingAppointmentId));
             auto expected = std::make_unique<V1::LessonPlansOfCoursePreponed>(e);
             return expected;
         }},
        {"PostponeLessonPlans2", "LessonPlansOfDateRangePostponed",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::LessonPlansOfDateRangePostponed&>(sample);
             // The overload for a range of dates. Its label is the same as that of the course
             // overload, so in a failure the event name in the expected record type tells which of
             // the two rows was running.
             test::Await(s.PostponeLessonPlans(e.FirstDate, e.LastDate));
             auto expected = std::make_unique<V1::LessonPlansOfDateRangePostponed>(e);
             return expected;
         }},
        {"CreateAdHocLesson", "AdhocLessonCreated",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AdhocLessonCreated&>(sample);
             // The last argument asks for missing attendances to be created along with the lesson.
             // It is sent within this event; the row expects one record and no separate
             // MissingAttendancesCreated beside it.
             test::Await(s.CreateAdHocLesson(e.CourseId, e.Date, e.CreateMissingAttendances));
             auto expected = std::make_unique<V1::AdhocLessonCreated>(e);
             return expected;
         }},
        {"ChangeLessonPreparations", "LessonPreparationsChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::LessonPreparationsChanged&>(sample);
             test::Await(s.ChangeLessonPreparations(e.AppointmentId, e.Preparations));
             auto expected = std::make_unique<V1::LessonPreparationsChanged>(e);
             return expected;
         }},
        {"UpdateGradingKey", "GradingKeyChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradingKeyChanged&>(sample);
             // Starts with the key's own id. AddGradingKey below starts with course and grading
             // system instead, because the key has no id yet; from the name onwards both take the
             // same arguments in the same order.
             test::Await(s.UpdateGradingKey(e.GradingKeyId, e.Name, e.Limits, e.MaxPoints, e.UsePercent,
                                            e.GradingKeyType));
             auto expected = std::make_unique<V1::GradingKeyChanged>(e);
             return expected;
         }},
        {"AddGradingCategory", "GradingCategoryAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradingCategoryAdded&>(sample);
             // The course comes before the parent category here, whereas AddNewGradeAtDate puts
             // the parent category first and the course third. These orders are easy to mix up
             // when a call is copied.
             test::Await(s.AddGradingCategory(e.CourseId, e.ParentGradingCategoryId, e.Title, e.Description,
                                              e.Weight));
             auto expected = std::make_unique<V1::GradingCategoryAdded>(e);
             return expected;
         }},
        {"AddGradingKey", "GradingKeyAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradingKeyAdded&>(sample);
             test::Await(s.AddGradingKey(e.CourseId, e.GradingSystem, e.Name, e.Limits, e.MaxPoints,
                                         e.UsePercent, e.GradingKeyType));
             auto expected = std::make_unique<V1::GradingKeyAdded>(e);
             return expected;
         }},
        {"DeleteGradingKey", "GradingKeyDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradingKeyDeleted&>(sample);
             test::Await(s.DeleteGradingKey(e.GradingKeyId));
             auto expected = std::make_unique<V1::GradingKeyDeleted>(e);
             return expected;
         }},
        {"AddNewGradeAtDate", "NewGradeAtDateAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::NewGradeAtDateAdded&>(sample);
             // Parent category, title and only then the course. MaxPoints and Weight stand side by
             // side at the end, so the sample needs different values in them for an exchange to be
             // noticed.
             test::Await(s.AddNewGradeAtDate(e.ParentGradingCategoryId, e.Title, e.CourseId, e.Date,
                                             e.GradingKeyId, e.MaxPoints, e.Weight));
             auto expected = std::make_unique<V1::NewGradeAtDateAdded>(e);
             return expected;
         }},
        {"ChangeGradingScheme", "GradingSchemeChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradingSchemeChanged&>(sample);
             test::Await(s.ChangeGradingScheme(e.CourseId, e.GradingSystemEnum));
             auto expected = std::make_unique<V1::GradingSchemeChanged>(e);
             return expected;
         }},
        {"ChangeGrade", "GradeChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradeChanged&>(sample);
             // Five ids in a row: criteria, record, course membership, attendance, appointment.
             // Attendance stands before appointment here, while UpdateAttendance and its
             // neighbours pass the appointment first. An exchange would compile, so this row
             // guards the order, provided that the sample's ids differ.
             test::Await(s.ChangeGrade(e.GradingCriteriaId, e.GradingRecordId, e.CoursMembershipId,
                                       e.AttendanceId, e.AppointmentId, e.Grade, e.Remark));
             auto expected = std::make_unique<V1::GradeChanged>(e);
             return expected;
         }},
        {"EditGradingCategory", "GradingCategoryEdited",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradingCategoryEdited&>(sample);
             // Two criteria ids occur: the edited one leads and its parent comes fourth, after
             // title and description. Exchanging them would make the parent the edited one.
             test::Await(s.EditGradingCategory(e.GradingCriteriaId, e.Title, e.Description,
                                               e.ParentGradingCriteriaId, e.GradingSystem, e.Weight));
             auto expected = std::make_unique<V1::GradingCategoryEdited>(e);
             return expected;
         }},
        {"PrepareBatchGrading", "BatchGradingPrepared",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::BatchGradingPrepared&>(sample);
             test::Await(s.PrepareBatchGrading(e.CourseId, e.GradingCriteriaId, e.StudentIds));
             auto expected = std::make_unique<V1::BatchGradingPrepared>(e);
             return expected;
         }},
        {"OverwriteGrade", "GradeOverwritten",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradeOverwritten&>(sample);
             // Addresses the grade by criteria and course membership, with no record id, whereas
             // DeleteGrade and CalculateGrade name the grading record directly.
             test::Await(s.OverwriteGrade(e.GradingCriteriaId, e.CourseMembershipId, e.Grade, e.Remarks));
             auto expected = std::make_unique<V1::GradeOverwritten>(e);
             return expected;
         }},
        {"CalculateGrade", "GradeCalculated",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradeCalculated&>(sample);
             test::Await(s.CalculateGrade(e.GradingRecordId));
             auto expected = std::make_unique<V1::GradeCalculated>(e);
             return expected;
         }},
        {"ChangeGradePoints", "GradePointsChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradePointsChanged&>(sample);
             // Same five leading ids and same order as ChangeGrade, but the value is a number of
             // points. That number has to be finite, as
             // AnEventThatCannotBeWrittenNeverReachesTheStore shows with this operation.
             test::Await(s.ChangeGradePoints(e.GradingCriteriaId, e.GradingRecordId, e.CourseMembershipId,
                                             e.AttendanceId, e.AppointmentId, e.Points, e.Remark));
             auto expected = std::make_unique<V1::GradePointsChanged>(e);
             return expected;
         }},
        {"ChangeGradeRemark2", "GradeRemarkChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradeRemarkChanged&>(sample);
             // The short overload knows the grading record alone. Its first argument is the record
             // id, which in the long overload below stands third.
             test::Await(s.ChangeGradeRemark(e.GradingRecordId, e.Remark));
             auto expected = std::make_unique<V1::GradeRemarkChanged>(e);
             // The short overload has no category or membership to send, so it must fill both with
             // -1. A copy of the sample's ids would be wrong here, and so would a 0 left over from
             // a default. This fixes -1 as the value that goes into the stored event for ids not
             // given.
             expected->GradingCategoryId = -1;
             expected->CourseMembershipId = -1;
             return expected;
         }},
        {"ChangeGradeRemark4", "GradeRemarkChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradeRemarkChanged&>(sample);
             // The long overload builds the same event type with both ids filled in, so the copy
             // stays as it is. Both rows use the same sample; a run leaves it unchanged because it
             // is passed as const.
             test::Await(
                 s.ChangeGradeRemark(e.GradingCategoryId, e.CourseMembershipId, e.GradingRecordId, e.Remark));
             auto expected = std::make_unique<V1::GradeRemarkChanged>(e);
             return expected;
         }},
        {"ContinueGrade", "GradeContinued",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradeContinued&>(sample);
             // This operation reads its answer as a truth value and throws if there is none, so
             // the row can only pass because the test sets an answer of true beforehand. The order
             // is category, appointment, course, then the students.
             test::Await(s.ContinueGrade(e.GradingCategoryId, e.AppointmentId, e.CourseId, e.StudentIds,
                                         e.GradeMissingStudents));
             auto expected = std::make_unique<V1::GradeContinued>(e);
             return expected;
         }},
        {"AddNewGrade", "NewGradeAtAppointmentAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::NewGradeAtAppointmentAdded&>(sample);
             // Close to ContinueGrade but not the same order: here the student list comes third
             // and the course after it. The key, the maximum of points and the weight come last,
             // behind the flag for students without a grade.
             test::Await(s.AddNewGrade(e.GradingCategoryId, e.AppointmentId, e.StudentIds, e.CourseId,
                                       e.Title, e.GradeMissingStudents, e.GradingKeyId, e.MaxPoints,
                                       e.Weight));
             auto expected = std::make_unique<V1::NewGradeAtAppointmentAdded>(e);
             return expected;
         }},
        {"GradeAdditionalStudents", "AdditionalStudentsGraded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AdditionalStudentsGraded&>(sample);
             // Students and attendances are both lists of int, so exchanging them compiles. The
             // sample must hold different lists for the comparison to notice. The grade at the end
             // is a double and has to be finite to be written.
             test::Await(s.GradeAdditionalStudents(e.StudentIds, e.AttendanceIds, e.CourseId,
                                                   e.GradingCriteriaId, e.AppointmentId,
                                                   e.PreallocatedGrade));
             auto expected = std::make_unique<V1::AdditionalStudentsGraded>(e);
             return expected;
         }},
        {"DeleteGrading", "GradingDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradingDeleted&>(sample);
             test::Await(s.DeleteGrading(e.GradingCriteriaId));
             auto expected = std::make_unique<V1::GradingDeleted>(e);
             return expected;
         }},
        {"DeleteGrade", "GradeDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::GradeDeleted&>(sample);
             test::Await(s.DeleteGrade(e.GradingRecordId));
             auto expected = std::make_unique<V1::GradeDeleted>(e);
             return expected;
         }},
        {"DeleteRemarkStatus", "RemarkStatusDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::RemarkStatusDeleted&>(sample);
             test::Await(s.DeleteRemarkStatus(e.RemarkStatusId));
             auto expected = std::make_unique<V1::RemarkStatusDeleted>(e);
             return expected;
         }},
        {"AddRemarkStatus", "RemarkStatusAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::RemarkStatusAdded&>(sample);
             test::Await(s.AddRemarkStatus(e.Title, e.ShowInAttendance, e.IconId));
             auto expected = std::make_unique<V1::RemarkStatusAdded>(e);
             return expected;
         }},
        {"UpdateRemarkStatus", "RemarkStatusUpdated",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::RemarkStatusUpdated&>(sample);
             // Same arguments as AddRemarkStatus with the id of the existing status put in front,
             // so title, flag and icon each move one place back.
             test::Await(s.UpdateRemarkStatus(e.RemarkStatusId, e.Title, e.ShowInAttendance, e.IconId));
             auto expected = std::make_unique<V1::RemarkStatusUpdated>(e);
             return expected;
         }},
        {"UpdateCourseRemark", "CourseRemarkUpdated",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::CourseRemarkUpdated&>(sample);
             test::Await(s.UpdateCourseRemark(e.CourseMembershipId, e.Remark));
             auto expected = std::make_unique<V1::CourseRemarkUpdated>(e);
             return expected;
         }},
        {"UpdateStudentRemark", "StudentRemarkUpdated",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::StudentRemarkUpdated&>(sample);
             test::Await(s.UpdateStudentRemark(e.StudentId, e.Remark));
             auto expected = std::make_unique<V1::StudentRemarkUpdated>(e);
             return expected;
         }},
        {"DeleteStudent", "StudentDeleted",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::StudentDeleted&>(sample);
             test::Await(s.DeleteStudent(e.StudentId));
             auto expected = std::make_unique<V1::StudentDeleted>(e);
             return expected;
         }},
        {"AddAttendanceRemark", "AttendanceRemarkAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AttendanceRemarkAdded&>(sample);
             // Adding names the appointment and the course membership, in that order, and no
             // attendance. Removing, in the next row, names the attendance instead, so the two
             // calls don't mirror each other.
             test::Await(s.AddAttendanceRemark(e.RemarkStatusId, e.AppointmentId, e.CourseMembershipId));
             auto expected = std::make_unique<V1::AttendanceRemarkAdded>(e);
             return expected;
         }},
        {"RemoveAttendanceRemark", "AttendanceRemarkRemoved",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AttendanceRemarkRemoved&>(sample);
             test::Await(s.RemoveAttendanceRemark(e.RemarkStatusId, e.AttendanceId));
             auto expected = std::make_unique<V1::AttendanceRemarkRemoved>(e);
             return expected;
         }},
        {"UpdateAttendanceRemark", "AttendanceRemarkUpdated",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AttendanceRemarkUpdated&>(sample);
             // Order of the three ids: course membership, appointment, attendance. The four
             // attendance changes for status, homework, material and minutes late use the same
             // order, with the new value last.
             test::Await(
                 s.UpdateAttendanceRemark(e.CourseMembershipId, e.AppointmentId, e.AttendanceId, e.Remark));
             auto expected = std::make_unique<V1::AttendanceRemarkUpdated>(e);
             return expected;
         }},
        {"UpdateAttendance", "AttendanceUpdated",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AttendanceUpdated&>(sample);
             test::Await(s.UpdateAttendance(e.CourseMembershipId, e.AppointmentId, e.AttendanceId, e.Status));
             auto expected = std::make_unique<V1::AttendanceUpdated>(e);
             return expected;
         }},
        {"ChangeHomeworkMissing", "HomeworkMissingChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::HomeworkMissingChanged&>(sample);
             // Homework and material are told apart by the event type alone; the ids and the
             // trailing flag have the same places in both rows. Calling one for the other is
             // caught by the record's type string, not by the field values.
             test::Await(s.ChangeHomeworkMissing(e.CourseMembershipId, e.AppointmentId, e.AttendanceId,
                                                 e.HomeworkIsMissing));
             auto expected = std::make_unique<V1::HomeworkMissingChanged>(e);
             return expected;
         }},
        {"ChangeMaterialMissing", "MaterialIsMissingChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::MaterialIsMissingChanged&>(sample);
             test::Await(s.ChangeMaterialMissing(e.CourseMembershipId, e.AppointmentId, e.AttendanceId,
                                                 e.MaterialIsMissing));
             auto expected = std::make_unique<V1::MaterialIsMissingChanged>(e);
             return expected;
         }},
        {"CreateMissingAttendances", "MissingAttendancesCreated",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::MissingAttendancesCreated&>(sample);
             // Course first, then appointment. The attendance ids aren't passed, as the event only
             // names where they are missing.
             test::Await(s.CreateMissingAttendances(e.CourseId, e.AppointmentId));
             auto expected = std::make_unique<V1::MissingAttendancesCreated>(e);
             return expected;
         }},
        {"ChangeAttendanceMinutesLate", "AttendanceMinutesLateChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::AttendanceMinutesLateChanged&>(sample);
             test::Await(s.ChangeAttendanceMinutesLate(e.CourseMembershipId, e.AppointmentId, e.AttendanceId,
                                                       e.MinutesLate));
             auto expected = std::make_unique<V1::AttendanceMinutesLateChanged>(e);
             return expected;
         }},
        {"AddChecklist", "ChecklistAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::ChecklistAdded&>(sample);
             test::Await(s.AddChecklist(e.CourseId, e.Title, e.DueDate));
             auto expected = std::make_unique<V1::ChecklistAdded>(e);
             return expected;
         }},
        {"RemoveChecklist", "ChecklistRemoved",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::ChecklistRemoved&>(sample);
             test::Await(s.RemoveChecklist(e.ChecklistId));
             auto expected = std::make_unique<V1::ChecklistRemoved>(e);
             return expected;
         }},
        {"AddTodoList", "TodoListAdded",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::TodoListAdded&>(sample);
             // The list belongs to a course and an appointment, and the entries go along as the
             // last argument in the same event. AddChecklist above passes neither appointment nor
             // entries; its students follow through AddStudentsToChecklist.
             test::Await(s.AddTodoList(e.CourseId, e.AppointmentId, e.Title, e.DueDate, e.Todos));
             auto expected = std::make_unique<V1::TodoListAdded>(e);
             return expected;
         }},
        {"AddStudentsToChecklist", "StudentsAddedToChecklist",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::StudentsAddedToChecklist&>(sample);
             test::Await(s.AddStudentsToChecklist(e.ChecklistId, e.StudentIds));
             auto expected = std::make_unique<V1::StudentsAddedToChecklist>(e);
             return expected;
         }},
        {"ChangeTodos", "TodosChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::TodosChanged&>(sample);
             // Carries the checklist's id and the list of entries in one event, in contrast to
             // ChangeChecklistEntryRemark and CheckEntry, which each address a single entry by the
             // entry's own id.
             test::Await(s.ChangeTodos(e.ChecklistId, e.Todos));
             auto expected = std::make_unique<V1::TodosChanged>(e);
             return expected;
         }},
        {"ChangeChecklistEntryRemark", "ChecklistEntryRemarkChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::ChecklistEntryRemarkChanged&>(sample);
             test::Await(s.ChangeChecklistEntryRemark(e.CheckListEntryId, e.Remark));
             auto expected = std::make_unique<V1::ChecklistEntryRemarkChanged>(e);
             return expected;
         }},
        {"ChangeChecklist", "ChecklistChanged",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::ChecklistChanged&>(sample);
             // The id is that of the list and not of an entry. Title and due date are sent
             // together, so changing one means repeating the other.
             test::Await(s.ChangeChecklist(e.CheckListId, e.Title, e.DueDate));
             auto expected = std::make_unique<V1::ChecklistChanged>(e);
             return expected;
         }},
        {"CheckEntry", "ChecklistEntryChecked",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::ChecklistEntryChecked&>(sample);
             test::Await(s.CheckEntry(e.ChecklistEntryId, e.IsChecked));
             auto expected = std::make_unique<V1::ChecklistEntryChecked>(e);
             return expected;
         }},
        {"RemoveChecklistEntry", "ChecklistEntryRemoved",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::ChecklistEntryRemoved&>(sample);
             test::Await(s.RemoveChecklistEntry(e.ChecklistEntryId));
             auto expected = std::make_unique<V1::ChecklistEntryRemoved>(e);
             return expected;
         }},
        {"UpdateSeatingPlan", "SeatingPlanUpdated",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::SeatingPlanUpdated&>(sample);
             test::Await(s.UpdateSeatingPlan(e.CourseId, e.Seats));
             auto expected = std::make_unique<V1::SeatingPlanUpdated>(e);
             return expected;
         }},
        {"OptimizePictures", "PicturesOptimized",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::PicturesOptimized&>(sample);
             // The operation takes nothing, so the sample serves only as the expectation. What
             // this row proves is that exactly one event of the right type is sent.
             test::Await(s.OptimizePictures());
             auto expected = std::make_unique<V1::PicturesOptimized>(e);
             return expected;
         }},
        {"ImportStudent", "StudentImported",
         [](ICommandService& s, const CommandEvent& sample) -> std::unique_ptr<CommandEvent> {
             const auto& e = static_cast<const V1::StudentImported&>(sample);
             // Imports one student and builds the same event type as the batch operation
             // ImportStudents, which has a test of its own. StudentId comes after the names here,
             // and phone stands before email, as in the fields of StudentImported.
             test::Await(s.ImportStudent(e.CourseId, e.FirstName, e.LastName, e.StudentId, e.Birthday,
                                         e.Address, e.Phone, e.Email, e.Gender));
             auto expected = std::make_unique<V1::StudentImported>(e);
             return expected;
         }},

    };
    // Returned by reference to the static table, so it stays valid for the whole run and callers
    // needn't copy it.
    return cases;
}

// GoogleTest makes a new fixture for each test, so records, answer and error flag start fresh and
// no test sees what another left behind. Within one test the state does carry over from call to
// call.
class CommandServiceTest : public ::testing::Test
{
protected:
    // Members are built in the order they are declared. Both this and creator must stay above
    // commands, which receives them in its constructor. The tests change data afterwards and
    // expect the service to notice, so the service has to work on this very object.
    FakeDataService data;
    EventCreatorService creator;
    CommandService commands{data, creator};
};

// Every operation builds its own event type with every field taken from its argument, so a swapped
// pair of arguments of the same type shows.
TEST_F(CommandServiceTest, EachOperationBuildsItsEventFromItsArguments)
{
    // Samples by short event name. The rows ask by name and need not know in what order the
    // samples are made.
    std::map<QString, std::unique_ptr<CommandEvent>> samples;
    for (auto& sample : testing::MakeSampleEvents()) {
        // The cast std::move doesn't empty the pointer yet, so the key can still be read from the
        // event; ownership passes only in the assignment. typeid of the dereferenced pointer gives
        // the event's real type, which must have a contract because its Name is read at once. Of
        // two samples of one type the later would stay.
        samples[QString(SerializationJsonContext::GetTypeInfo(typeid(*sample))->Name)] = std::move(sample);
    }
    // The rows share one fixture, one service and one set of samples, so whatever a row needs
    // fresh is reset at the top of the loop.
    for (const CommandCase& c : Cases()) {
        // Adds the operation's name to each failure reported until the end of this pass. Without
        // it a failed comparison would not tell which row it came from.
        SCOPED_TRACE(c.operation);
        // Using at throws for a name without a sample, which ends the test with an error. The
        // index operator would insert a null pointer instead, and the row would then dereference
        // it.
        const auto& sample = samples.at(QString::fromLatin1(c.event));
        // Makes the size check below count this row's event only. Without it the second row would
        // already find two records.
        data.records.clear();
        data.answer = DataResult::Of(true); // what ContinueGrade needs; the others drop it
        const auto expected = c.run(commands, *sample);
        // Catches an operation that sends nothing as well as one that sends twice. It has to be an
        // ASSERT: with no record, front would be undefined. As it ends the test, the rows after a
        // failed one don't run.
        ASSERT_EQ(data.records.size(), 1u);
        const Event& record = data.records.front();
        // Checks the type as it is written into the record: the full namespace, a plus sign and
        // the short name. For the AddCourse row the string must end in V1+CourseAdded. This pins
        // the stored form, apart from whether our own decoder could read it.
        EXPECT_EQ(record.type, "Orvanta.Vellora.ServiceInterfaces.V1+"_L1 + QLatin1StringView(c.event));
        std::unique_ptr<CommandEvent> built;
        // Turns the record back into a typed event and hands it out through the second argument.
        // Comparing after this step tests writing and reading together: a field lost in either
        // direction shows up as a difference.
        ASSERT_TRUE(creator.IsEvent(record, built));
        // Looked up by the real type of the decoded event and not by the row's name, so the name
        // check below is a test of what was decoded. The null check comes first because the
        // contract is used right after it.
        const EventContract* contract = SerializationJsonContext::GetTypeInfo(typeid(*built));
        ASSERT_NE(contract, nullptr);
        EXPECT_EQ(contract->Name, QLatin1StringView(c.event));
        // The contract compares the fields of two events of its type, so the table needs no
        // comparison code per event. It gives just true or false; which field differs has to be
        // found from the operation named in the trace.
        EXPECT_TRUE(contract->SameFields(*built, *expected));
    }
}

// An import sends one record per student, in the given order, each with that student's values.
TEST_F(CommandServiceTest, ImportingStudentsSendsOneImportEventPerStudent)
{
    // Both records are answered with this one student. That is enough, since the test only counts
    // the returned students and takes their values from the records sent.
    Student stored;
    stored.id = 5;
    data.answer = DataResult::Of(stored);
    // Fills each field with a different text, so that values landing in the wrong field are
    // noticed. The number of the student and the birthday are texts as well, and the import has to
    // pass them on as they are.
    ImportedStudent ada;
    ada.FirstName = u"Ada"_s;
    ada.LastName = u"Byron"_s;
    ada.StudentId = u"7"_s;
    ada.Birthday = u"2009-04-23 00:00:00.000"_s;
    ada.Address = u"Road 1"_s;
    ada.Phone = u"0151"_s;
    ada.Email = u"a@example.org"_s;
    ada.Gender = u"f"_s;
    // Sets the two names only. This student shows that fields left empty stay empty, and that
    // nothing of the student before spills over into the next event.
    ImportedStudent ben;
    ben.FirstName = u"Ben"_s;
    ben.LastName = u"Adler"_s;
    const QList<Student> added = test::Await(commands.ImportStudents(3, {ada, ben}));
    // Two answers, each holding a student, give two students. An answer of another type would not
    // be a Student and could not be counted here.
    EXPECT_EQ(added.size(), 2);
    // Must be an ASSERT, because the loop below indexes the records up to 1.
    ASSERT_EQ(data.records.size(), 2u);
    // The braces fill the event's fields in the order of their declaration: course id, names,
    // student id, birthday, address, phone, email, gender. The course id 3 stands in both although
    // it is passed only once, since each record has to be complete by itself.
    const V1::StudentImported expected[] = {{3, ada.FirstName, ada.LastName, ada.StudentId, ada.Birthday,
                                             ada.Address, ada.Phone, ada.Email, ada.Gender},
                                            {3, ben.FirstName, ben.LastName, {}, {}, {}, {}, {}, {}}};
    // Comparing by index checks the order too: with Ben's record first both comparisons would
    // fail, although the count would still be right.
    for (std::size_t i = 0; i < 2; ++i) {
        std::unique_ptr<CommandEvent> built;
        ASSERT_TRUE(creator.IsEvent(data.records[i], built));
        const EventContract* contract = SerializationJsonContext::GetTypeInfo(typeid(*built));
        ASSERT_NE(contract, nullptr);
        EXPECT_EQ(contract->Name, "StudentImported"_L1);
        // The index is printed on failure, so 0 points to the fully filled student and 1 to the
        // one with names only.
        EXPECT_TRUE(contract->SameFields(*built, expected[i])) << i;
    }
    // The second half of the test: a refused import must reach the caller as an exception and not
    // as a short or empty list of students.
    data.error = true;
    EXPECT_THROW(test::Await(commands.ImportStudents(3, {ben})), InvalidOperationError);
}

// 108 operations; every event kind is built by one of them but the eight that nobody sends.
TEST_F(CommandServiceTest, CoversEveryEventButTheEightNobodySends)
{
    // Guards against a row being lost or added unnoticed. The number counts rows, not event types:
    // both ChangeGradeRemark rows build GradeRemarkChanged, so there are fewer types than rows.
    EXPECT_EQ(Cases().size(), 108u);
    // Being a set, it keeps an event built by several rows once, so that count below gives 0 or 1
    // and can be compared with the other set.
    std::set<QString> built;
    for (const CommandCase& c : Cases()) {
        built.insert(QString::fromLatin1(c.event));
    }
    // Events that have a contract but no operation in the table. An entry has to leave this list
    // as soon as an operation sends it, otherwise the check below fails.
    const std::set<QString> unsent = {u"AppointmentRescheduled"_s,
                                      u"AttendanceRemarkToggled"_s,
                                      u"DemoDataRemoved"_s,
                                      u"FixDatabase"_s,
                                      u"GradeAdded"_s,
                                      u"GradeWeightChanged"_s,
                                      u"GradingCategoryMoved"_s,
                                      u"StudentJoinedCourse"_s};
    for (const EventContract& contract : SerializationJsonContext::Events()) {
        const QString name(contract.Name);
        // Each count is 0 or 1, so unequal means that the name is in exactly one of the sets.
        // CourseAdded gives 1 and 0, StudentJoinedCourse 0 and 1. A new event that is neither sent
        // nor listed gives 0 and 0 and fails; one that is both sent and listed gives 1 and 1 and
        // fails too.
        EXPECT_NE(built.count(name), unsent.count(name)) << name.toStdString();
    }
}

// Shows the three outcomes of an operation that returns a record: a matching type gives the value,
// no record gives an empty optional, and a record of another type gives an empty optional as well,
// without an exception.
TEST_F(CommandServiceTest, GivesBackTheRecordOnlyWhenItHasTheExpectedType)
{
    Course course;
    course.id = 7;
    data.answer = DataResult::Of(course);
    // The id 7 can only come from the store's answer, as it isn't among the arguments. So the
    // result is the stored record and not something the service made up from its input.
    auto result = test::Await(commands.AddCourse(u"A"_s, u"#fff"_s, 1));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->id, 7);

    // An answer without a record is no error here: the caller gets an empty optional and must test
    // for it before use.
    data.answer = DataResult();
    EXPECT_FALSE(test::Await(commands.AddCourse(u"A"_s, u"#fff"_s, 1)).has_value());

    // HideCourse is answered with a student. The service must drop a record of the wrong type
    // rather than read it as something else.
    data.answer = DataResult::Of(Student());
    EXPECT_FALSE(test::Await(commands.HideCourse(7)).has_value());

    // Here the expected type is a whole list of course and student pairs. The answer matches only
    // as that exact type, and the one pair in it must arrive as a list of size one.
    QList<std::pair<Course, Student>> pairs{{course, Student()}};
    data.answer = DataResult::Of(pairs);
    auto added = test::Await(commands.AddStudentsToCourse(7, QList<int>{1}));
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->size(), 1);
}

// ContinueGrade gives a plain bool and so has no way to say that the answer was missing. Where
// other operations return an empty optional it must throw, or a missing answer would look like
// false.
TEST_F(CommandServiceTest, ContinueGradeFailsUnlessTheAnswerIsATruthValue)
{
    data.answer = DataResult::Of(true);
    EXPECT_TRUE(test::Await(commands.ContinueGrade(1, 2, 3, QList<int>{}, false)));
    // False is a proper answer and has to come through as such. Together with the next case this
    // separates a stored false from no answer at all.
    data.answer = DataResult::Of(false);
    EXPECT_FALSE(test::Await(commands.ContinueGrade(1, 2, 3, QList<int>{}, false)));
    data.answer = DataResult();
    EXPECT_THROW(test::Await(commands.ContinueGrade(1, 2, 3, QList<int>{}, false)), InvalidCastError);
    // A number isn't taken for a truth value: 1 throws instead of becoming true, so the type has
    // to match exactly.
    data.answer = DataResult::Of(1);
    EXPECT_THROW(test::Await(commands.ContinueGrade(1, 2, 3, QList<int>{}, false)), InvalidCastError);
}

// The fake throws inside its task, so the exception arrives only if the service awaits that task
// and lets it through. Commands with and without a useful return value are both tried, since the
// latter could lose an error unnoticed.
TEST_F(CommandServiceTest, PassesTheStoresErrorOnForEveryCommand)
{
    // Deleting grades and grading additional students used to drop their task: a failed, rolled
    // back application looked like success.
    data.error = true;
    EXPECT_THROW(test::Await(commands.DeleteCourse(1, true)), InvalidOperationError);
    EXPECT_THROW(test::Await(commands.DeleteGrade(1)), InvalidOperationError);
    EXPECT_THROW(test::Await(commands.DeleteGrading(1)), InvalidOperationError);
    // The arguments are ordinary ones, 1.5 being a finite grade, so the event can be written and
    // the failure can come from the store alone. EXPECT_THROW also demands the type: an
    // ArgumentError here would fail the test.
    EXPECT_THROW(test::Await(commands.GradeAdditionalStudents(QList<int>{1}, QList<int>{2}, 3, 4, 5, 1.5)),
                 InvalidOperationError);
    // One record per command proves that the four exceptions came from the store and not from an
    // earlier check in the service. It also shows that a refused command isn't sent a second time.
    EXPECT_EQ(data.records.size(), 4u);
}

// JSON has no number for NaN or infinity, so an event holding one can't be written. The error must
// be raised while the record is being built, before anything is handed to the data service.
TEST_F(CommandServiceTest, AnEventThatCannotBeWrittenNeverReachesTheStore)
{
    // Covers the float field, with NaN. The five ids and the remark are valid, so the points are
    // the only reason for the ArgumentError.
    EXPECT_THROW(test::Await(commands.ChangeGradePoints(1, 2, 3, 4, 5,
                                                        std::numeric_limits<float>::quiet_NaN(), u"r"_s)),
                 ArgumentError);
    // Covers the double field, with infinity. The two empty lists are no obstacle, so again the
    // grade alone causes the error.
    EXPECT_THROW(test::Await(commands.GradeAdditionalStudents(QList<int>{}, QList<int>{}, 1, 2, 3,
                                                              std::numeric_limits<double>::infinity())),
                 ArgumentError);
    // The fake keeps a record even when it refuses it, so an empty vector means that it wasn't
    // called at all. Its error flag is off here, and it would throw another type anyway.
    EXPECT_TRUE(data.records.empty());
}

} // namespace
} // namespace vellora
