/*
 * Declares the asynchronous write side for courses, students, appointments, grades, attendance and
 * checklists. A caller passes ids and new values, the call packs them into an event, and the
 * private Apply sends that event through the event creator to the data service. Control comes back
 * through a QCoro task, which carries the changed entity where the signature names one and plain
 * completion where it is void. The two injected services are the shared state behind the calls, so
 * the order of two changes is settled by the caller awaiting one before starting the next.
 */
#pragma once

#include "contracts/icommandservice.h"
#include "contracts/idataservice.h"
#include "contracts/ieventcreatorservice.h"

namespace vellora {

// Turns each user change into its one change event, has the event creator wrap it and the store
// apply it. It checks nothing, catches nothing and keeps no state.
class CommandService final : public ICommandService
{
public:
    // Both services are kept as references, not owned, so they must outlive this object and every
    // task still running from it. The event creator is taken as const, which limits this class to
    // its const operations.
    CommandService(IDataService& dataService, const IEventCreatorService& eventCreatorService);

    // An empty optional result means there is no course to hand back, so test it before use. The
    // optional texts keep "no value" apart from an empty string, and callers should preserve that
    // difference. The grading system is a plain int here, whereas ChangeGradingScheme takes the
    // enum, so the compiler does not catch a number outside the enum's values.
    QCoro::Task<std::optional<Course>> AddCourse(const std::optional<QString>& title,
                                                 const std::optional<QString>& color,
                                                 int gradingSystem) override;
    // importCourseId names the existing course to import from, while the remaining values describe
    // the result. The two trailing flags are independent and both bool: passing (true, false) asks
    // for students without the grading tree, and swapping them still compiles.
    QCoro::Task<std::optional<Course>> ImportCourse(int importCourseId, const std::optional<QString>& title,
                                                    const std::optional<QString>& color, int gradingSystem,
                                                    bool importStudents, bool importGradingTree) override;
    // Takes the whole Course rather than its id, unlike ImportStudent and AddStudentsToCourse. The
    // texts and the course arrive by reference, and a coroutine does not copy what a reference
    // points to, so keep them alive until the task finishes. Awaiting the call in the same
    // expression does this even for temporaries.
    QCoro::Task<std::optional<Student>> AddNewStudentToCourse(const std::optional<QString>& firstName,
                                                              const std::optional<QString>& lastName,
                                                              const Course& course, Gender gender) override;
    // Returns no entity, so success shows as normal completion and an exception from the store
    // reaches the awaiting caller. deleteStudents chooses whether the request also covers the
    // students.
    QCoro::Task<void> DeleteCourse(int courseId, bool deleteStudents) override;
    // courseId selects the course to edit, while id is a separate text value stored with it. The
    // two are not interchangeable, and the same split exists in RenameStudent and UpdateStudent.
    QCoro::Task<std::optional<Course>> EditCourse(int courseId, const std::optional<QString>& title,
                                                  const std::optional<QString>& id,
                                                  const std::optional<QString>& color) override;
    QCoro::Task<std::optional<Course>> HideCourse(int courseId) override;
    QCoro::Task<std::optional<Course>> ShowCourse(int courseId) override;
    // Course comes first and student second. Both are ints, so LeaveCourse(4, 9) concerns student
    // 9 in course 4 and the reversed call compiles just as well.
    QCoro::Task<void> LeaveCourse(int courseId, int studentId) override;
    QCoro::Task<std::optional<Student>> RenameStudent(int studentId, const std::optional<QString>& firstName,
                                                      const std::optional<QString>& lastName,
                                                      const std::optional<QString>& id) override;
    QCoro::Task<std::optional<Course>> ContinueCourse(int courseId) override;
    // Takes a course id, as ContinueCourse does, because no separate term id exists in this
    // interface.
    QCoro::Task<void> DeleteTerm(int courseId) override;
    QCoro::Task<std::optional<Student>> ChangeGender(int studentId, Gender gender) override;
    QCoro::Task<void> DeleteContact(int contactId) override;
    // Expects a student id and addresses that student's contacts as a group, while DeleteContact
    // above expects the id of one contact. The types are the same, so the name is all that tells
    // the two apart at the call site.
    QCoro::Task<void> DeleteContacts(int studentId) override;
    // isNew states whether this is a new contact, so the decision lies with the caller and is not
    // worked out from contactId. studentId comes last and ties the contact to its student.
    QCoro::Task<std::optional<Contact>> ChangeContact(int contactId, const std::optional<QString>& content,
                                                      bool isNew, const std::optional<QString>& name,
                                                      const std::optional<QString>& type,
                                                      int studentId) override;
    // Addresses the remark by the pair of course and student and returns the Student.
    // UpdateCourseRemark reaches a remark through one membership id instead and returns the
    // CourseMembership, so choose by the id at hand and the entity to refresh.
    QCoro::Task<std::optional<Student>> ChangeCourseRemarks(int courseId, int studentId,
                                                            const std::optional<QString>& remarks) override;
    QCoro::Task<void> ChangeStudentPicture(int studentId, const std::optional<QString>& picture) override;
    QCoro::Task<void> DeleteStudentPicture(int studentId) override;
    // The list itself is optional: an absent list and a list with no elements are different
    // inputs, and this class passes on either one without a check. The same holds for
    // DeleteCourses and AddStudentsToCourse.
    QCoro::Task<void> DeleteStudents(const std::optional<QList<int>>& studentIds) override;
    QCoro::Task<void> DeleteCourses(const std::optional<QList<int>>& courseIds) override;
    // Yields pairs rather than bare students, so each result names the course along with the
    // student. Test the outer optional before walking the list.
    QCoro::Task<std::optional<QList<std::pair<Course, Student>>>>
    AddStudentsToCourse(int courseId, const std::optional<QList<int>>& studentIds) override;
    // hasBirthday and birthday are separate signals and nothing here reconciles them. A caller
    // should keep them in step: true with a date, or false with no date.
    QCoro::Task<void> UpdateStudent(int studentId, const std::optional<QString>& firstName,
                                    const std::optional<QString>& lastName, const std::optional<QString>& id,
                                    bool hasBirthday, const std::optional<DateTime>& birthday,
                                    const std::optional<QString>& address,
                                    const std::optional<QString>& picture, Gender gender) override;
    // Has the same leading parameters as UpdateStudent plus the contact list, so one event carries
    // the student's data and contacts together. The list is not optional, which leaves an empty
    // list as the way to pass no contacts.
    QCoro::Task<void> SaveStudent(int studentId, const std::optional<QString>& firstName,
                                  const std::optional<QString>& lastName, const std::optional<QString>& id,
                                  bool hasBirthday, const std::optional<DateTime>& birthday,
                                  const std::optional<QString>& address,
                                  const std::optional<QString>& picture, Gender gender,
                                  const QList<StudentContactEntry>& contacts) override;
    // Describes a series, not a single lesson: a day range, a time of day range and a repetition.
    // The two days and the two times are adjacent and share a type, so a swapped pair compiles and
    // is not rejected here.
    QCoro::Task<void> AddLessons(int courseId, const std::optional<QString>& location,
                                 const DateTime& firstDay, const DateTime& lastDay, const TimeSpan& startTime,
                                 const TimeSpan& endTime, AppointmentRuleRepetitionEnum frequency,
                                 bool isDouble) override;
    // Follows the same series layout as AddLessons but has no course id, and adds title,
    // description and the two flags. cancelsLessons precedes isAllDay, and both are bool.
    QCoro::Task<void> AddAppointments(const std::optional<QString>& title,
                                      const std::optional<QString>& description,
                                      const std::optional<QString>& location, const DateTime& firstDay,
                                      const DateTime& lastDay, const TimeSpan& startTime,
                                      const TimeSpan& endTime, AppointmentRuleRepetitionEnum frequency,
                                      bool cancelsLessons, bool isAllDay) override;
    QCoro::Task<void> DeleteAppointment(int appointmentId) override;
    // The appointment operations come in three scopes. The singular form takes an appointment id,
    // the Rule form takes a rule id, and the plural form takes a rule id plus a first day that
    // bounds the part of the series concerned. Passing an appointment id where a rule id belongs
    // still compiles.
    QCoro::Task<void> DeleteAppointments(int appointmentRuleId, const DateTime& firstDay) override;
    QCoro::Task<void> DeleteAppointmentRule(int appointmentRuleId) override;
    // A single appointment moves to a concrete date, while the two rule based forms below take a
    // day of the week, since a series has no one date.
    QCoro::Task<void> ChangeAppointmentDay(int appointmentId, const DateTime& day) override;
    QCoro::Task<void> ChangeAppointmentRuleDay(int appointmentRuleId, DayOfWeek dayOfWeek) override;
    QCoro::Task<void> ChangeAppointmentsDay(int appointmentRuleId, DayOfWeek dayOfWeek,
                                            const DateTime& firstDay) override;
    QCoro::Task<void> ChangeAppointmentLocation(int appointmentId,
                                                const std::optional<QString>& location) override;
    QCoro::Task<void> ChangeAppointmentRuleLocation(int appointmentRuleId,
                                                    const std::optional<QString>& location) override;
    QCoro::Task<void> ChangeAppointmentsLocation(int appointmentRuleId,
                                                 const std::optional<QString>& location,
                                                 const DateTime& firstDay) override;
    // Start and end are always passed together, so to move just one of them the caller must supply
    // the current value of the other.
    QCoro::Task<void> ChangeAppointmentTime(int appointmentId, const TimeSpan& startTime,
                                            const TimeSpan& endTime) override;
    QCoro::Task<void> ChangeAppointmentRuleTime(int appointmentRuleId, const TimeSpan& startTime,
                                                const TimeSpan& endTime) override;
    QCoro::Task<void> ChangeAppointmentsTime(int appointmentRuleId, const TimeSpan& startTime,
                                             const TimeSpan& endTime, const DateTime& firstDay) override;
    // Title and description travel in one event. A caller changing one of them has to pass the
    // other as well, because an absent optional is forwarded as such and not filled in here.
    QCoro::Task<void> ChangeAppointmentTitleDescription(int appointmentId,
                                                        const std::optional<QString>& title,
                                                        const std::optional<QString>& description) override;
    QCoro::Task<void>
    ChangeAppointmentRuleTitleDescription(int appointmentRuleId, const std::optional<QString>& title,
                                          const std::optional<QString>& description) override;
    QCoro::Task<void> ChangeAppointmentsTitleDescription(int appointmentRuleId,
                                                         const std::optional<QString>& title,
                                                         const std::optional<QString>& description,
                                                         const DateTime& firstDay) override;
    // Unlike the day, time, location and title changes above, the flag changes hand back the
    // updated appointment or rule, so a caller can refresh from the result instead of loading it
    // again.
    QCoro::Task<std::optional<Appointment>> ChangeAppointmentIsDouble(int appointmentId,
                                                                      bool isDouble) override;
    QCoro::Task<std::optional<AppointmentRule>> ChangeAppointmentRuleIsDouble(int appointmentRuleId,
                                                                              bool isDouble) override;
    QCoro::Task<std::optional<Appointment>>
    ChangeAppointmentIsBlockingLessons(int appointmentId, bool isBlockingLessons) override;
    QCoro::Task<std::optional<AppointmentRule>>
    ChangeAppointmentRuleIsBlockingLessons(int appointmentRuleId, bool isBlockingLessons) override;
    // Works on a date range and returns the appointments concerned. An empty optional and an empty
    // list are distinct results, so check for the first before treating the second as "nothing in
    // range".
    QCoro::Task<std::optional<QList<Appointment>>> AcceptDays(const DateTime& firstDate,
                                                              const DateTime& lastDate) override;
    QCoro::Task<std::optional<QList<Appointment>>>
    CancelDays(const DateTime& firstDate, const DateTime& lastDate,
               const std::optional<QString>& cancelReason) override;
    QCoro::Task<void> ChangeHolidays(const std::optional<QString>& regionCode) override;
    // Cancels one appointment, while CancelDays covers a date range. The reason may be absent, and
    // AcceptAppointment is the counterpart that takes none.
    QCoro::Task<void> CancelAppointment(int appoinmentId, const std::optional<QString>& reason) override;
    QCoro::Task<void> AcceptAppointment(int appoinmentId) override;
    QCoro::Task<std::optional<Appointment>> ChangeOneNotePage(int appointmentId,
                                                              const std::optional<QString>& pageId) override;
    QCoro::Task<std::optional<Appointment>> RemoveOneNotePage(int appointmentId) override;
    QCoro::Task<std::optional<Appointment>>
    UpdateLessonPlan(int appointmentId, const std::optional<QString>& topic,
                     const std::optional<QString>& description) override;
    QCoro::Task<std::optional<Student>> DeleteBirthday(int studentId) override;
    // The date is mandatory here, so clearing a birthday goes through DeleteBirthday rather than
    // through an empty value.
    QCoro::Task<std::optional<Student>> ChangeBirthday(int studentId, const DateTime& birthday) override;
    QCoro::Task<std::optional<Student>> ChangeAddress(int studentId,
                                                      const std::optional<QString>& address) override;
    // Expects a contact id and returns the Contact, whereas AddEmail expects a student id and
    // returns the Student. The remaining parameters are identical, so mixing up the two ids goes
    // unnoticed by the compiler. ChangePhone and AddPhone follow the same pattern.
    QCoro::Task<std::optional<Contact>> ChangeEmail(int contactId, const std::optional<QString>& name,
                                                    const std::optional<QString>& email) override;
    QCoro::Task<std::optional<Contact>> ChangePhone(int contactId, const std::optional<QString>& name,
                                                    const std::optional<QString>& phone) override;
    QCoro::Task<std::optional<Student>> AddEmail(int studentId, const std::optional<QString>& name,
                                                 const std::optional<QString>& email) override;
    QCoro::Task<std::optional<Student>> AddPhone(int studentId, const std::optional<QString>& name,
                                                 const std::optional<QString>& phone) override;
    // Overloaded on argument types: PostponeLessonPlans(3, 41) works on course 3 from appointment
    // 41, while two DateTime values select the overload that takes a date range and no course.
    // PreponeLessonPlans has just the course form.
    QCoro::Task<std::optional<MoveLessonsResult>> PostponeLessonPlans(int courseId,
                                                                      int startingAppointmentId) override;
    QCoro::Task<std::optional<MoveLessonsResult>> PreponeLessonPlans(int courseId,
                                                                     int startingAppointmentId) override;
    QCoro::Task<std::optional<MoveLessonsResult>> PostponeLessonPlans(const DateTime& firstDate,
                                                                      const DateTime& lastDate) override;
    QCoro::Task<std::optional<Appointment>> CreateAdHocLesson(int courseId, const DateTime& date,
                                                              bool createMissingAttendances) override;
    QCoro::Task<void> ChangeLessonPreparations(int appointmentId,
                                               const std::optional<QString>& preparations) override;
    // The limits are passed as one text and are not parsed or validated here, so their format must
    // already suit the store. The course is not a parameter, as the key id is enough to find an
    // existing key.
    QCoro::Task<void> UpdateGradingKey(int gradingKeyId, const std::optional<QString>& name,
                                       const std::optional<QString>& limits, int maxPoints, bool usePercent,
                                       GradingKeyType gradingKeyType) override;
    QCoro::Task<std::optional<GradingCriteria>> AddGradingCategory(int courseId, int parentGradingCategoryId,
                                                                   const std::optional<QString>& title,
                                                                   const std::optional<QString>& description,
                                                                   int weight) override;
    // The grading system is text in this call, an int in AddCourse and an enum in
    // ChangeGradingScheme, so a value cannot be carried from one to another without conversion.
    QCoro::Task<std::optional<GradingKey>>
    AddGradingKey(int courseId, const std::optional<QString>& gradingSystem,
                  const std::optional<QString>& name, const std::optional<QString>& limits, int maxPoints,
                  bool usePercent, GradingKeyType gradingKeyType) override;
    QCoro::Task<void> DeleteGradingKey(int gradingKeyId) override;
    QCoro::Task<std::optional<GradingCriteria>>
    AddNewGradeAtDate(int parentGradingCategoryId, const std::optional<QString>& title, int courseId,
                      const DateTime& date, int gradingKeyId, int maxPoints, int weight) override;
    QCoro::Task<void> ChangeGradingScheme(int courseId, GradingSystemEnum gradingSystemEnum) override;
    // Five ids of the same type stand in a row: criteria, record, membership, attendance,
    // appointment. Check the order at each call, because a swapped pair compiles. An absent grade
    // differs from a grade of 0.
    QCoro::Task<std::optional<GradingRecord>> ChangeGrade(int gradingCriteriaId, int gradingRecordId,
                                                          int coursMembershipId, int attendanceId,
                                                          int appointmentId, const std::optional<int>& grade,
                                                          const std::optional<QString>& remark) override;
    QCoro::Task<std::optional<GradingCriteria>>
    EditGradingCategory(int gradingCriteriaId, const std::optional<QString>& title,
                        const std::optional<QString>& description, int parentGradingCriteriaId,
                        GradingSystemEnum gradingSystem, int weight) override;
    // Returns per student data for a batch, yet it is declared among the changes and takes the
    // same route as them, so do not treat it as a plain read.
    QCoro::Task<std::optional<QList<PrepareBatchGradeStudent>>>
    PrepareBatchGrading(int courseId, int gradingCriteriaId,
                        const std::optional<QList<int>>& studentIds) override;
    QCoro::Task<std::optional<GradingRecord>> OverwriteGrade(int gradingCriteriaId, int courseMembershipId,
                                                             const std::optional<int>& grade,
                                                             const std::optional<QString>& remarks) override;
    QCoro::Task<void> CalculateGrade(int gradingRecordId) override;
    // Has the same id order as ChangeGrade but takes points as an optional float, so fractions
    // such as 7.5 survive. Passing 7.5 to ChangeGrade instead would convert it to the int 7.
    QCoro::Task<std::optional<GradingRecord>>
    ChangeGradePoints(int gradingCriteriaId, int gradingRecordId, int courseMembershipId, int attendanceId,
                      int appointmentId, const std::optional<float>& points,
                      const std::optional<QString>& remark) override;
    QCoro::Task<std::optional<GradingRecord>>
    ChangeGradeRemark(int gradingRecordId, const std::optional<QString>& remark) override;
    // Here the record id is third, after category and membership, while ChangeGradePoints has it
    // second. The number of arguments picks the overload: ChangeGradeRemark(12, text) addresses
    // record 12 directly, and ChangeGradeRemark(5, 8, 12, text) adds category 5 and membership 8.
    QCoro::Task<std::optional<GradingRecord>>
    ChangeGradeRemark(int gradingCategoryId, int courseMembershipId, int gradingRecordId,
                      const std::optional<QString>& remark) override;
    // Reports a bare bool rather than an entity, so there is no optional to test. The course id
    // stands before the student list here and after it in AddNewGrade.
    QCoro::Task<bool> ContinueGrade(int gradingCategoryId, int appointmentId, int courseId,
                                    const std::optional<QList<int>>& studentIds,
                                    bool gradeMissingStudents) override;
    QCoro::Task<std::optional<AddNewGradeResult>>
    AddNewGrade(int gradingCategoryId, int appointmentId, const std::optional<QList<int>>& studentIds,
                int courseId, const std::optional<QString>& title, bool gradeMissingStudents,
                int gradingKeyId, int maxPoints, int weight) override;
    // Student ids and attendance ids are two separate lists of the same type, and their lengths
    // are not compared here. An absent preallocatedGrade is distinct from 0.0.
    QCoro::Task<void> GradeAdditionalStudents(const std::optional<QList<int>>& studentIds,
                                              const std::optional<QList<int>>& attendanceIds, int courseId,
                                              int gradingCriteriaId, int appointmentId,
                                              const std::optional<double>& preallocatedGrade) override;
    QCoro::Task<void> DeleteGrading(int gradingCriteriaId) override;
    QCoro::Task<void> DeleteGrade(int gradingRecordId) override;
    QCoro::Task<void> DeleteRemarkStatus(int remarkStatusId) override;
    QCoro::Task<std::optional<RemarkStatus>> AddRemarkStatus(const std::optional<QString>& title,
                                                             bool showInAttendance,
                                                             const std::optional<QString>& iconId) override;
    QCoro::Task<void> UpdateRemarkStatus(int remarkStatusId, const std::optional<QString>& title,
                                         bool showInAttendance,
                                         const std::optional<QString>& iconId) override;
    QCoro::Task<std::optional<CourseMembership>>
    UpdateCourseRemark(int courseMembershipId, const std::optional<QString>& remark) override;
    QCoro::Task<std::optional<Student>> UpdateStudentRemark(int studentId,
                                                            const std::optional<QString>& remark) override;
    QCoro::Task<void> DeleteStudent(int studentId) override;
    // The order is status, appointment, membership, while UpdateAttendanceRemark and the other
    // attendance changes put the membership before the appointment. Copying arguments between them
    // therefore needs care.
    QCoro::Task<std::optional<Attendance>> AddAttendanceRemark(int remarkStatusId, int appointmentId,
                                                               int courseMembershipId) override;
    QCoro::Task<void> RemoveAttendanceRemark(int remarkStatusId, int attendanceId) override;
    QCoro::Task<void> UpdateAttendanceRemark(int courseMembershipId, int appointmentId, int attendanceId,
                                             const std::optional<QString>& remark) override;
    // Carries the membership and appointment as well as the attendance id, so the event holds both
    // ways of identifying the attendance. The homework, material and minutes late changes use the
    // same three leading ids.
    QCoro::Task<std::optional<Attendance>> UpdateAttendance(int courseMembershipId, int appointmentId,
                                                            int attendanceId,
                                                            AttendanceStatusEnum status) override;
    QCoro::Task<std::optional<Attendance>> ChangeHomeworkMissing(int courseMembershipId, int appointmentId,
                                                                 int attendanceId,
                                                                 bool homeworkIsMissing) override;
    QCoro::Task<std::optional<Attendance>> ChangeMaterialMissing(int courseMembershipId, int appointmentId,
                                                                 int attendanceId,
                                                                 bool materialIsMissing) override;
    QCoro::Task<void> CreateMissingAttendances(int courseId, int appointmentId) override;
    QCoro::Task<std::optional<Attendance>> ChangeAttendanceMinutesLate(int courseMembershipId,
                                                                       int appointmentId, int attendanceId,
                                                                       int minutesLate) override;
    QCoro::Task<void> AddChecklist(int courseId, const std::optional<QString>& title,
                                   const DateTime& dueDate) override;
    QCoro::Task<void> RemoveChecklist(int checklistId) override;
    QCoro::Task<void> AddTodoList(int courseId, int appointmentId, const std::optional<QString>& title,
                                  const DateTime& dueDate, const std::optional<QString>& todos) override;
    QCoro::Task<void> AddStudentsToChecklist(int checklistId,
                                             const std::optional<QList<int>>& studentIds) override;
    QCoro::Task<void> ChangeTodos(int checklistId, const std::optional<QString>& todos) override;
    QCoro::Task<std::optional<ChecklistEntry>>
    ChangeChecklistEntryRemark(int checkListEntryId, const std::optional<QString>& remark) override;
    // The due date is optional here, though AddChecklist requires one, so a change can be sent
    // without a date.
    QCoro::Task<std::optional<Checklist>> ChangeChecklist(int checkListId,
                                                          const std::optional<QString>& title,
                                                          const std::optional<DateTime>& dueDate) override;
    QCoro::Task<void> CheckEntry(int checklistEntryId, bool isChecked) override;
    QCoro::Task<void> RemoveChecklistEntry(int checklistEntryId) override;
    // Absence has two levels: the whole list may be missing, or a single position in it may hold
    // no seat. Test both before reading a Seat.
    QCoro::Task<void> UpdateSeatingPlan(int courseId,
                                        const std::optional<QList<std::optional<Seat>>>& seats) override;
    QCoro::Task<void> OptimizePictures() override;
    // Birthday and gender are raw text here, unlike the typed values in UpdateStudent, and
    // studentId is text too rather than the int key used elsewhere. This class does not check
    // whether any of them can be interpreted.
    QCoro::Task<std::optional<Student>>
    ImportStudent(int courseId, const std::optional<QString>& firstName,
                  const std::optional<QString>& lastName, const std::optional<QString>& studentId,
                  const std::optional<QString>& birthday, const std::optional<QString>& address,
                  const std::optional<QString>& phone, const std::optional<QString>& email,
                  const std::optional<QString>& gender) override;
    // Takes and returns plain lists, so an empty result is an ordinary value and needs no optional
    // test. The whole batch goes into one event instead of one ImportStudent event per student.
    QCoro::Task<QList<Student>> ImportStudents(int courseId, const QList<ImportedStudent>& students) override;

private:
    // Wraps the event and hands it to the store; the event is read before this returns.
    QCoro::Task<DataResult> Apply(const CommandEvent& event);

    // Non-const because applying an event changes the store. Reference members cannot be reseated,
    // so an instance stays bound to the same two services and cannot be assigned to.
    IDataService& m_dataService;
    const IEventCreatorService& m_eventCreatorService;
};

} // namespace vellora
