/*
 * Declares the asynchronous write side of the school data: courses, students, contacts,
 * appointments, lesson plans, grades, attendances, checklists and seating plans. A caller names
 * existing rows by int id, passes the new values and awaits the returned QCoro task. An
 * implementation turns the call into one or more event records, gives them to the store through
 * IDataService, and converts the DataResult that comes back into the declared return type. No
 * state is declared here, and reading goes through other interfaces such as ICourseStore. Most ids
 * are plain ints, so the compiler cannot tell a course id from a student id and the argument order
 * needs care at each call.
 */
#pragma once

#include "contracts/commandresults.h"
#include "contracts/eventmodeltypes.h"

#include "models/appointment.h"
#include "models/appointmentrule.h"
#include "models/attendance.h"
#include "models/checklist.h"
#include "models/contact.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/remarkstatus.h"
#include "models/student.h"

#include "common/datetime.h"
#include "common/timespan.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace vellora {

// A contact as a student's save writes it: "mail" or "phone", whose it is, and the address or
// number.
struct StudentContactEntry
{
    // Type must be given, while the name and the content may each be none. An entry carries no
    // contact id, because SaveStudent deletes the stored contacts and adds the given entries as
    // new ones. With two contacts stored and one entry passed, the student ends up with one
    // contact; with an empty list he ends up with none. Contact ids read before such a save must
    // not be used afterwards.
    QString Type;
    std::optional<QString> Name;
    std::optional<QString> Content;
};

// The write path of every change a user makes: one operation per kind of change, each sending one
// change event to the store and handing back what the store answered, as the type the caller
// expects (null when the store gave back something else). Arguments are taken as they are; every
// rule of a change lives where its event is applied.
//
// Reference arguments are read before an operation first suspends, so temporaries are safe.
class ICommandService
{
public:
    virtual ~ICommandService() = default;

    // A plain QString passed here becomes a temporary std::optional<QString> that dies at the end
    // of the calling statement, while a suspended coroutine holds only the reference. An
    // implementation must therefore copy what it needs, for example into the event record, before
    // its first co_await; this holds for each reference parameter in the interface. The grading
    // system is a bare int here, whereas ChangeGradingScheme takes a GradingSystemEnum, so the
    // type does not limit its range.
    virtual QCoro::Task<std::optional<Course>> AddCourse(const std::optional<QString>& title,
                                                         const std::optional<QString>& color,
                                                         int gradingSystem) = 0;
    // importCourseId names the existing course to take from, while title, color and grading system
    // are given anew for the result. The two flags stand side by side and have the same type, so
    // swapping them compiles.
    virtual QCoro::Task<std::optional<Course>>
    ImportCourse(int importCourseId, const std::optional<QString>& title, const std::optional<QString>& color,
                 int gradingSystem, bool importStudents, bool importGradingTree) = 0;
    virtual QCoro::Task<std::optional<Student>> AddNewStudentToCourse(const std::optional<QString>& firstName,
                                                                      const std::optional<QString>& lastName,
                                                                      const Course& course,
                                                                      Gender gender) = 0;
    // The fate of the course's students is the caller's choice through deleteStudents.
    // DeleteCourses, which takes a list, offers no such choice.
    virtual QCoro::Task<void> DeleteCourse(int courseId, bool deleteStudents) = 0;
    // courseId selects the row; id is a separate, optional text stored with the course and is
    // never used here as the key. RenameStudent and UpdateStudent make the same distinction.
    virtual QCoro::Task<std::optional<Course>> EditCourse(int courseId, const std::optional<QString>& title,
                                                          const std::optional<QString>& id,
                                                          const std::optional<QString>& color) = 0;
    // Hiding is not deleting: ICourseStore::GetCourses can still list hidden courses through its
    // includeHidden argument, and ShowCourse takes the hiding back.
    virtual QCoro::Task<std::optional<Course>> HideCourse(int courseId) = 0;
    virtual QCoro::Task<std::optional<Course>> ShowCourse(int courseId) = 0;
    // Takes the course and the student together, since it concerns the membership. DeleteStudent
    // takes the student alone.
    virtual QCoro::Task<void> LeaveCourse(int courseId, int studentId) = 0;
    virtual QCoro::Task<std::optional<Student>> RenameStudent(int studentId,
                                                              const std::optional<QString>& firstName,
                                                              const std::optional<QString>& lastName,
                                                              const std::optional<QString>& id) = 0;
    virtual QCoro::Task<std::optional<Course>> ContinueCourse(int courseId) = 0;
    // A term is itself a Course, as ICourseStore::GetTerms shows by returning a list of them, so
    // the id expected here is that of the term and not an id of some other kind.
    virtual QCoro::Task<void> DeleteTerm(int courseId) = 0;
    virtual QCoro::Task<std::optional<Student>> ChangeGender(int studentId, Gender gender) = 0;
    virtual QCoro::Task<void> DeleteContact(int contactId) = 0;
    // Takes a student id, unlike DeleteContact just above, which takes the id of a single contact.
    virtual QCoro::Task<void> DeleteContacts(int studentId) = 0;
    // isNew tells a contact to be added from one already stored. The texts come as content, name,
    // type, while StudentContactEntry lists them as Type, Name, Content; all three have the same
    // type here, so a mix-up is not caught by the compiler.
    virtual QCoro::Task<std::optional<Contact>>
    ChangeContact(int contactId, const std::optional<QString>& content, bool isNew,
                  const std::optional<QString>& name, const std::optional<QString>& type, int studentId) = 0;
    // Addresses the membership by course and student and gives back the Student.
    // UpdateCourseRemark takes the membership id instead and gives back the CourseMembership.
    virtual QCoro::Task<std::optional<Student>>
    ChangeCourseRemarks(int courseId, int studentId, const std::optional<QString>& remarks) = 0;
    virtual QCoro::Task<void> ChangeStudentPicture(int studentId, const std::optional<QString>& picture) = 0;
    virtual QCoro::Task<void> DeleteStudentPicture(int studentId) = 0;
    // The type keeps a missing list apart from an empty one. Both are passed on as given, and the
    // same holds for the other optional id lists of this interface.
    virtual QCoro::Task<void> DeleteStudents(const std::optional<QList<int>>& studentIds) = 0;
    virtual QCoro::Task<void> DeleteCourses(const std::optional<QList<int>>& courseIds) = 0;
    virtual QCoro::Task<std::optional<QList<std::pair<Course, Student>>>>
    AddStudentsToCourse(int courseId, const std::optional<QList<int>>& studentIds) = 0;
    virtual QCoro::Task<void> UpdateStudent(int studentId, const std::optional<QString>& firstName,
                                            const std::optional<QString>& lastName,
                                            const std::optional<QString>& id, bool hasBirthday,
                                            const std::optional<DateTime>& birthday,
                                            const std::optional<QString>& address,
                                            const std::optional<QString>& picture, Gender gender) = 0;
    // The edit page's save as one change: the student's fields, then every stored contact deleted
    // and the given ones added, in one transaction, so that a failure leaves the student as stored.
    virtual QCoro::Task<void> SaveStudent(int studentId, const std::optional<QString>& firstName,
                                          const std::optional<QString>& lastName,
                                          const std::optional<QString>& id, bool hasBirthday,
                                          const std::optional<DateTime>& birthday,
                                          const std::optional<QString>& address,
                                          const std::optional<QString>& picture, Gender gender,
                                          const QList<StudentContactEntry>& contacts) = 0;
    // Appointment operations come in three scopes: an appointment id for a single one, a rule id
    // with firstDay for a part of a series, and a rule id alone for the rule. A rule id handed to
    // a single-appointment operation compiles but addresses an unrelated row.
    virtual QCoro::Task<void> DeleteAppointment(int appointmentId) = 0;
    virtual QCoro::Task<void> DeleteAppointments(int appointmentRuleId, const DateTime& firstDay) = 0;
    virtual QCoro::Task<void> DeleteAppointmentRule(int appointmentRuleId) = 0;
    // A single appointment is moved to a concrete date. The two rule variants below take a
    // DayOfWeek, since a repeating series has a weekday rather than one date.
    virtual QCoro::Task<void> ChangeAppointmentDay(int appointmentId, const DateTime& day) = 0;
    virtual QCoro::Task<void> ChangeAppointmentRuleDay(int appointmentRuleId, DayOfWeek dayOfWeek) = 0;
    virtual QCoro::Task<void> ChangeAppointmentsDay(int appointmentRuleId, DayOfWeek dayOfWeek,
                                                    const DateTime& firstDay) = 0;
    virtual QCoro::Task<void> ChangeAppointmentLocation(int appointmentId,
                                                        const std::optional<QString>& location) = 0;
    virtual QCoro::Task<void> ChangeAppointmentRuleLocation(int appointmentRuleId,
                                                            const std::optional<QString>& location) = 0;
    // The days and the times of day are passed separately: firstDay and lastDay bound the series,
    // startTime and endTime place each lesson within its day. The lessons belong to a course, so
    // there is no title; AddAppointments takes a title and description and no course.
    virtual QCoro::Task<void> AddLessons(int courseId, const std::optional<QString>& location,
                                         const DateTime& firstDay, const DateTime& lastDay,
                                         const TimeSpan& startTime, const TimeSpan& endTime,
                                         AppointmentRuleRepetitionEnum frequency, bool isDouble) = 0;
    // Start and end time have to be passed even when isAllDay is true. The task yields no
    // appointments, so a caller that needs the created ones must read them from the store
    // afterwards.
    virtual QCoro::Task<void>
    AddAppointments(const std::optional<QString>& title, const std::optional<QString>& description,
                    const std::optional<QString>& location, const DateTime& firstDay, const DateTime& lastDay,
                    const TimeSpan& startTime, const TimeSpan& endTime,
                    AppointmentRuleRepetitionEnum frequency, bool cancelsLessons, bool isAllDay) = 0;
    virtual QCoro::Task<void> ChangeAppointmentsLocation(int appointmentRuleId,
                                                         const std::optional<QString>& location,
                                                         const DateTime& firstDay) = 0;
    // Both values are points in the day and not a start with a duration: 45 minutes from 8:00 are
    // passed as 8:00 and 8:45.
    virtual QCoro::Task<void> ChangeAppointmentTime(int appointmentId, const TimeSpan& startTime,
                                                    const TimeSpan& endTime) = 0;
    virtual QCoro::Task<void> ChangeAppointmentRuleTime(int appointmentRuleId, const TimeSpan& startTime,
                                                        const TimeSpan& endTime) = 0;
    virtual QCoro::Task<void> ChangeAppointmentsTime(int appointmentRuleId, const TimeSpan& startTime,
                                                     const TimeSpan& endTime, const DateTime& firstDay) = 0;
    virtual QCoro::Task<void>
    ChangeAppointmentTitleDescription(int appointmentId, const std::optional<QString>& title,
                                      const std::optional<QString>& description) = 0;
    virtual QCoro::Task<void>
    ChangeAppointmentRuleTitleDescription(int appointmentRuleId, const std::optional<QString>& title,
                                          const std::optional<QString>& description) = 0;
    virtual QCoro::Task<void> ChangeAppointmentsTitleDescription(int appointmentRuleId,
                                                                 const std::optional<QString>& title,
                                                                 const std::optional<QString>& description,
                                                                 const DateTime& firstDay) = 0;
    virtual QCoro::Task<std::optional<Appointment>> ChangeAppointmentIsDouble(int appointmentId,
                                                                              bool isDouble) = 0;
    virtual QCoro::Task<std::optional<AppointmentRule>> ChangeAppointmentRuleIsDouble(int appointmentRuleId,
                                                                                      bool isDouble) = 0;
    virtual QCoro::Task<std::optional<Appointment>>
    ChangeAppointmentIsBlockingLessons(int appointmentId, bool isBlockingLessons) = 0;
    virtual QCoro::Task<std::optional<AppointmentRule>>
    ChangeAppointmentRuleIsBlockingLessons(int appointmentRuleId, bool isBlockingLessons) = 0;
    // An empty list is a valid answer and differs from none, which means that the store's answer
    // was not a list of appointments. CancelDays returns its result in the same way.
    virtual QCoro::Task<std::optional<QList<Appointment>>> AcceptDays(const DateTime& firstDate,
                                                                      const DateTime& lastDate) = 0;
    virtual QCoro::Task<std::optional<QList<Appointment>>>
    CancelDays(const DateTime& firstDate, const DateTime& lastDate,
               const std::optional<QString>& cancelReason) = 0;
    virtual QCoro::Task<void> ChangeHolidays(const std::optional<QString>& regionCode) = 0;
    virtual QCoro::Task<void> CancelAppointment(int appoinmentId, const std::optional<QString>& reason) = 0;
    virtual QCoro::Task<void> AcceptAppointment(int appoinmentId) = 0;
    virtual QCoro::Task<std::optional<Appointment>>
    ChangeOneNotePage(int appointmentId, const std::optional<QString>& pageId) = 0;
    // Removal has its own operation although ChangeOneNotePage accepts a missing page id, so a
    // caller that wants the page gone should say so through this one.
    virtual QCoro::Task<std::optional<Appointment>> RemoveOneNotePage(int appointmentId) = 0;
    virtual QCoro::Task<std::optional<Appointment>>
    UpdateLessonPlan(int appointmentId, const std::optional<QString>& topic,
                     const std::optional<QString>& description) = 0;
    // Needed because ChangeBirthday takes a plain DateTime and so cannot express that there is no
    // birthday.
    virtual QCoro::Task<std::optional<Student>> DeleteBirthday(int studentId) = 0;
    virtual QCoro::Task<std::optional<Student>> ChangeBirthday(int studentId, const DateTime& birthday) = 0;
    virtual QCoro::Task<std::optional<Student>> ChangeAddress(int studentId,
                                                              const std::optional<QString>& address) = 0;
    // The kind of contact lies in the choice of operation, so no type is passed. The Change pair
    // takes a contact id and returns the Contact; AddEmail and AddPhone take a student id and
    // return the Student.
    virtual QCoro::Task<std::optional<Contact>> ChangeEmail(int contactId, const std::optional<QString>& name,
                                                            const std::optional<QString>& email) = 0;
    virtual QCoro::Task<std::optional<Contact>> ChangePhone(int contactId, const std::optional<QString>& name,
                                                            const std::optional<QString>& phone) = 0;
    virtual QCoro::Task<std::optional<Student>> AddEmail(int studentId, const std::optional<QString>& name,
                                                         const std::optional<QString>& email) = 0;
    virtual QCoro::Task<std::optional<Student>> AddPhone(int studentId, const std::optional<QString>& name,
                                                         const std::optional<QString>& phone) = 0;
    virtual QCoro::Task<std::optional<MoveLessonsResult>> PostponeLessonPlans(int courseId,
                                                                              int startingAppointmentId) = 0;
    virtual QCoro::Task<std::optional<MoveLessonsResult>> PreponeLessonPlans(int courseId,
                                                                             int startingAppointmentId) = 0;
    // This overload is chosen by the argument types: two dates instead of a course and an
    // appointment. It names no course, and PreponeLessonPlans has no counterpart to it.
    virtual QCoro::Task<std::optional<MoveLessonsResult>> PostponeLessonPlans(const DateTime& firstDate,
                                                                              const DateTime& lastDate) = 0;
    // createMissingAttendances asks for the attendances as part of creating the lesson;
    // CreateMissingAttendances does it as a change of its own for an existing appointment.
    virtual QCoro::Task<std::optional<Appointment>> CreateAdHocLesson(int courseId, const DateTime& date,
                                                                      bool createMissingAttendances) = 0;
    virtual QCoro::Task<void> ChangeLessonPreparations(int appointmentId,
                                                       const std::optional<QString>& preparations) = 0;
    // The course comes first and the parent category second. AddNewGradeAtDate takes the parent
    // first and the course third, so arguments cannot be carried over by position.
    virtual QCoro::Task<std::optional<GradingCriteria>>
    AddGradingCategory(int courseId, int parentGradingCategoryId, const std::optional<QString>& title,
                       const std::optional<QString>& description, int weight) = 0;
    // An edit carries neither the course nor the grading system, which AddGradingKey takes, so
    // this operation offers no way to move a key to another course or system.
    virtual QCoro::Task<void> UpdateGradingKey(int gradingKeyId, const std::optional<QString>& name,
                                               const std::optional<QString>& limits, int maxPoints,
                                               bool usePercent, GradingKeyType gradingKeyType) = 0;
    virtual QCoro::Task<void> DeleteGradingKey(int gradingKeyId) = 0;
    virtual QCoro::Task<std::optional<GradingKey>>
    AddGradingKey(int courseId, const std::optional<QString>& gradingSystem,
                  const std::optional<QString>& name, const std::optional<QString>& limits, int maxPoints,
                  bool usePercent, GradingKeyType gradingKeyType) = 0;
    virtual QCoro::Task<void> ChangeGradingScheme(int courseId, GradingSystemEnum gradingSystemEnum) = 0;
    virtual QCoro::Task<std::optional<GradingCriteria>>
    AddNewGradeAtDate(int parentGradingCategoryId, const std::optional<QString>& title, int courseId,
                      const DateTime& date, int gradingKeyId, int maxPoints, int weight) = 0;
    virtual QCoro::Task<std::optional<GradingCriteria>>
    EditGradingCategory(int gradingCriteriaId, const std::optional<QString>& title,
                        const std::optional<QString>& description, int parentGradingCriteriaId,
                        GradingSystemEnum gradingSystem, int weight) = 0;
    // grade is optional so that none stays distinct from the value 0. It is an int: passing 7.5
    // converts silently to 7, so fractional values belong in ChangeGradePoints, whose points are a
    // float. In both operations the attendance id precedes the appointment id.
    virtual QCoro::Task<std::optional<GradingRecord>>
    ChangeGrade(int gradingCriteriaId, int gradingRecordId, int coursMembershipId, int attendanceId,
                int appointmentId, const std::optional<int>& grade, const std::optional<QString>& remark) = 0;
    virtual QCoro::Task<std::optional<QList<PrepareBatchGradeStudent>>>
    PrepareBatchGrading(int courseId, int gradingCriteriaId, const std::optional<QList<int>>& studentIds) = 0;
    // Finds its target by criteria and course membership, without a record id, so the caller need
    // not know whether or which record exists.
    virtual QCoro::Task<std::optional<GradingRecord>>
    OverwriteGrade(int gradingCriteriaId, int courseMembershipId, const std::optional<int>& grade,
                   const std::optional<QString>& remarks) = 0;
    virtual QCoro::Task<void> CalculateGrade(int gradingRecordId) = 0;
    virtual QCoro::Task<std::optional<GradingRecord>>
    ChangeGradeRemark(int gradingRecordId, const std::optional<QString>& remark) = 0;
    virtual QCoro::Task<std::optional<GradingRecord>>
    ChangeGradePoints(int gradingCriteriaId, int gradingRecordId, int courseMembershipId, int attendanceId,
                      int appointmentId, const std::optional<float>& points,
                      const std::optional<QString>& remark) = 0;
    // Differs from the two-argument overload by also naming the category and the membership. The
    // record id is third here, but first in the short overload and second in ChangeGrade and
    // ChangeGradePoints.
    virtual QCoro::Task<std::optional<GradingRecord>>
    ChangeGradeRemark(int gradingCategoryId, int courseMembershipId, int gradingRecordId,
                      const std::optional<QString>& remark) = 0;
    // The answer is a bare bool, so unlike the optional results it has no separate state for an
    // unexpected answer from the store.
    virtual QCoro::Task<bool> ContinueGrade(int gradingCategoryId, int appointmentId, int courseId,
                                            const std::optional<QList<int>>& studentIds,
                                            bool gradeMissingStudents) = 0;
    // Takes a grading criteria id, whereas the similarly named DeleteGrade takes the id of one
    // grading record. Both are ints, so confusing them deletes something else without a compile
    // error.
    virtual QCoro::Task<void> DeleteGrading(int gradingCriteriaId) = 0;
    virtual QCoro::Task<std::optional<AddNewGradeResult>>
    AddNewGrade(int gradingCategoryId, int appointmentId, const std::optional<QList<int>>& studentIds,
                int courseId, const std::optional<QString>& title, bool gradeMissingStudents,
                int gradingKeyId, int maxPoints, int weight) = 0;
    // The preallocated grade is an optional double, while ChangeGrade and OverwriteGrade take an
    // optional int; none means that no grade is given in advance, which is not the same as 0.
    virtual QCoro::Task<void> GradeAdditionalStudents(const std::optional<QList<int>>& studentIds,
                                                      const std::optional<QList<int>>& attendanceIds,
                                                      int courseId, int gradingCriteriaId, int appointmentId,
                                                      const std::optional<double>& preallocatedGrade) = 0;
    virtual QCoro::Task<void> DeleteGrade(int gradingRecordId) = 0;
    virtual QCoro::Task<void> DeleteRemarkStatus(int remarkStatusId) = 0;
    virtual QCoro::Task<std::optional<RemarkStatus>>
    AddRemarkStatus(const std::optional<QString>& title, bool showInAttendance,
                    const std::optional<QString>& iconId) = 0;
    virtual QCoro::Task<void> UpdateRemarkStatus(int remarkStatusId, const std::optional<QString>& title,
                                                 bool showInAttendance,
                                                 const std::optional<QString>& iconId) = 0;
    virtual QCoro::Task<std::optional<CourseMembership>>
    UpdateCourseRemark(int courseMembershipId, const std::optional<QString>& remark) = 0;
    virtual QCoro::Task<std::optional<Student>> UpdateStudentRemark(int studentId,
                                                                    const std::optional<QString>& remark) = 0;
    virtual QCoro::Task<void> DeleteStudent(int studentId) = 0;
    // The attendance is addressed by appointment and membership. RemoveAttendanceRemark needs the
    // attendance's own id, with the remark status first in both.
    virtual QCoro::Task<std::optional<Attendance>> AddAttendanceRemark(int remarkStatusId, int appointmentId,
                                                                       int courseMembershipId) = 0;
    virtual QCoro::Task<void> RemoveAttendanceRemark(int remarkStatusId, int attendanceId) = 0;
    virtual QCoro::Task<void> UpdateAttendanceRemark(int courseMembershipId, int appointmentId,
                                                     int attendanceId,
                                                     const std::optional<QString>& remark) = 0;
    // The attendance operations from UpdateAttendanceRemark on that take all three ids share the
    // order membership, appointment, attendance. The grade operations swap the last two.
    virtual QCoro::Task<std::optional<Attendance>> UpdateAttendance(int courseMembershipId, int appointmentId,
                                                                    int attendanceId,
                                                                    AttendanceStatusEnum status) = 0;
    // The flag is phrased negatively, here and in ChangeMaterialMissing: true records that
    // something is missing, false takes that back.
    virtual QCoro::Task<std::optional<Attendance>> ChangeHomeworkMissing(int courseMembershipId,
                                                                         int appointmentId, int attendanceId,
                                                                         bool homeworkIsMissing) = 0;
    virtual QCoro::Task<std::optional<Attendance>> ChangeMaterialMissing(int courseMembershipId,
                                                                         int appointmentId, int attendanceId,
                                                                         bool materialIsMissing) = 0;
    virtual QCoro::Task<void> CreateMissingAttendances(int courseId, int appointmentId) = 0;
    virtual QCoro::Task<std::optional<Attendance>> ChangeAttendanceMinutesLate(int courseMembershipId,
                                                                               int appointmentId,
                                                                               int attendanceId,
                                                                               int minutesLate) = 0;
    virtual QCoro::Task<void> AddChecklist(int courseId, const std::optional<QString>& title,
                                           const DateTime& dueDate) = 0;
    virtual QCoro::Task<void> RemoveChecklist(int checklistId) = 0;
    virtual QCoro::Task<void> AddTodoList(int courseId, int appointmentId,
                                          const std::optional<QString>& title, const DateTime& dueDate,
                                          const std::optional<QString>& todos) = 0;
    virtual QCoro::Task<void> AddStudentsToChecklist(int checklistId,
                                                     const std::optional<QList<int>>& studentIds) = 0;
    virtual QCoro::Task<void> ChangeTodos(int checklistId, const std::optional<QString>& todos) = 0;
    virtual QCoro::Task<std::optional<ChecklistEntry>>
    ChangeChecklistEntryRemark(int checkListEntryId, const std::optional<QString>& remark) = 0;
    // Both values may be none here, while AddChecklist and AddTodoList require a due date.
    virtual QCoro::Task<std::optional<Checklist>> ChangeChecklist(int checkListId,
                                                                  const std::optional<QString>& title,
                                                                  const std::optional<DateTime>& dueDate) = 0;
    // Carries the wanted state rather than toggling, so repeating a call asks for the same state
    // again.
    virtual QCoro::Task<void> CheckEntry(int checklistEntryId, bool isChecked) = 0;
    virtual QCoro::Task<void> RemoveChecklistEntry(int checklistEntryId) = 0;
    // The type has three levels: no plan at all, a plan with an empty list, and single entries
    // that are none. Code that reads the list must test each entry before using its Seat.
    virtual QCoro::Task<void> UpdateSeatingPlan(int courseId,
                                                const std::optional<QList<std::optional<Seat>>>& seats) = 0;
    virtual QCoro::Task<void> OptimizePictures() = 0;
    // Everything but the course is text, including birthday and gender, and studentId is not the
    // int key used elsewhere, so converting the texts happens behind this call. Importing three
    // students one by one keeps the first if the second fails; ImportStudents would then add none
    // of them.
    virtual QCoro::Task<std::optional<Student>>
    ImportStudent(int courseId, const std::optional<QString>& firstName,
                  const std::optional<QString>& lastName, const std::optional<QString>& studentId,
                  const std::optional<QString>& birthday, const std::optional<QString>& address,
                  const std::optional<QString>& phone, const std::optional<QString>& email,
                  const std::optional<QString>& gender) = 0;
    // One import event per student, applied together: every student is added to the course or, when
    // one fails, none is. The students added, in the order given.
    virtual QCoro::Task<QList<Student>> ImportStudents(int courseId,
                                                       const QList<ImportedStudent>& students) = 0;
};

} // namespace vellora
