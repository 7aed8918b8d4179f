#include "commandservice.h"

#include "contracts/v1.h"

namespace vellora {

CommandService::CommandService(IDataService& dataService, const IEventCreatorService& eventCreatorService)
    : m_dataService(dataService)
    , m_eventCreatorService(eventCreatorService)
{}

QCoro::Task<DataResult> CommandService::Apply(const CommandEvent& event)
{
    // Not a coroutine: the record is made here, before the caller's temporaries go away, and an
    // error while wrapping reaches the caller directly.
    return m_dataService.AddEvent(m_eventCreatorService.CreateEvent(event));
}

void CommandService::Forget(const CommandEvent& event)
{
    // The task keeps running after it is dropped; a failure of the application ends with it.
    [[maybe_unused]] auto task = m_dataService.AddEvent(m_eventCreatorService.CreateEvent(event));
}

QCoro::Task<std::optional<Course>> CommandService::AddCourse(const std::optional<QString>& title,
                                                             const std::optional<QString>& color,
                                                             int gradingSystem)
{
    co_return (co_await Apply(V1::CourseAdded(title, color, gradingSystem))).As<Course>();
}

QCoro::Task<std::optional<Course>> CommandService::ImportCourse(int importCourseId,
                                                                const std::optional<QString>& title,
                                                                const std::optional<QString>& color,
                                                                int gradingSystem, bool importStudents,
                                                                bool importGradingTree)
{
    co_return (co_await Apply(V1::CourseImported(importCourseId, title, color, gradingSystem, importStudents,
                                                 importGradingTree)))
        .As<Course>();
}

QCoro::Task<std::optional<Student>>
CommandService::AddNewStudentToCourse(const std::optional<QString>& firstName,
                                      const std::optional<QString>& lastName, const Course& course,
                                      Gender gender)
{
    co_return (co_await Apply(V1::NewStudentJoinedCourse(firstName, lastName, course.id, gender)))
        .As<Student>();
}

QCoro::Task<void> CommandService::DeleteCourse(int courseId, bool deleteStudents)
{
    co_await Apply(V1::CourseDeleted(courseId, deleteStudents));
}

QCoro::Task<std::optional<Course>> CommandService::EditCourse(int courseId,
                                                              const std::optional<QString>& title,
                                                              const std::optional<QString>& id,
                                                              const std::optional<QString>& color)
{
    co_return (co_await Apply(V1::CourseEdited(courseId, title, id, color))).As<Course>();
}

QCoro::Task<std::optional<Course>> CommandService::HideCourse(int courseId)
{
    co_return (co_await Apply(V1::CourseHidden(courseId))).As<Course>();
}

QCoro::Task<std::optional<Course>> CommandService::ShowCourse(int courseId)
{
    co_return (co_await Apply(V1::CourseShown(courseId))).As<Course>();
}

QCoro::Task<void> CommandService::LeaveCourse(int courseId, int studentId)
{
    co_await Apply(V1::StudentLeftCourse(courseId, studentId));
}

QCoro::Task<std::optional<Student>> CommandService::RenameStudent(int studentId,
                                                                  const std::optional<QString>& firstName,
                                                                  const std::optional<QString>& lastName,
                                                                  const std::optional<QString>& id)
{
    co_return (co_await Apply(V1::StudentRenamed(studentId, firstName, lastName, id))).As<Student>();
}

QCoro::Task<std::optional<Course>> CommandService::ContinueCourse(int courseId)
{
    co_return (co_await Apply(V1::CourseContinued(courseId))).As<Course>();
}

QCoro::Task<void> CommandService::DeleteTerm(int courseId)
{
    co_await Apply(V1::TermDeleted(courseId));
}

QCoro::Task<std::optional<Student>> CommandService::ChangeGender(int studentId, Gender gender)
{
    co_return (co_await Apply(V1::GenderChanged(studentId, gender))).As<Student>();
}

QCoro::Task<void> CommandService::DeleteContact(int contactId)
{
    co_await Apply(V1::ContactDeleted(contactId));
}

QCoro::Task<void> CommandService::DeleteContacts(int studentId)
{
    co_await Apply(V1::ContactsDeleted(studentId));
}

QCoro::Task<std::optional<Contact>>
CommandService::ChangeContact(int contactId, const std::optional<QString>& content, bool isNew,
                              const std::optional<QString>& name, const std::optional<QString>& type,
                              int studentId)
{
    co_return (co_await Apply(V1::ContactChanged(contactId, content, isNew, name, type, studentId)))
        .As<Contact>();
}

QCoro::Task<std::optional<Student>> CommandService::ChangeCourseRemarks(int courseId, int studentId,
                                                                        const std::optional<QString>& remarks)
{
    co_return (co_await Apply(V1::CourseRemarksChanged(courseId, studentId, remarks))).As<Student>();
}

QCoro::Task<void> CommandService::ChangeStudentPicture(int studentId, const std::optional<QString>& picture)
{
    co_await Apply(V1::StudentPictureChanged(studentId, picture));
}

QCoro::Task<void> CommandService::DeleteStudentPicture(int studentId)
{
    co_await Apply(V1::StudentPictureDeleted(studentId));
}

QCoro::Task<void> CommandService::DeleteStudents(const std::optional<QList<int>>& studentIds)
{
    co_await Apply(V1::StudentsDeleted(studentIds));
}

QCoro::Task<void> CommandService::DeleteCourses(const std::optional<QList<int>>& courseIds)
{
    co_await Apply(V1::CoursesDeleted(courseIds));
}

QCoro::Task<std::optional<QList<std::pair<Course, Student>>>>
CommandService::AddStudentsToCourse(int courseId, const std::optional<QList<int>>& studentIds)
{
    co_return (co_await Apply(V1::StudentsToCourseAdded(courseId, studentIds)))
        .As<QList<std::pair<Course, Student>>>();
}

QCoro::Task<void> CommandService::UpdateStudent(int studentId, const std::optional<QString>& firstName,
                                                const std::optional<QString>& lastName,
                                                const std::optional<QString>& id, bool hasBirthday,
                                                const std::optional<DateTime>& birthday,
                                                const std::optional<QString>& address,
                                                const std::optional<QString>& picture, Gender gender)
{
    co_await Apply(V1::StudentUpdated(studentId, firstName, lastName, id, hasBirthday, birthday, address,
                                      picture, gender));
}

QCoro::Task<void> CommandService::AddLessons(int courseId, const std::optional<QString>& location,
                                             const DateTime& firstDay, const DateTime& lastDay,
                                             const TimeSpan& startTime, const TimeSpan& endTime,
                                             AppointmentRuleRepetitionEnum frequency, bool isDouble)
{
    co_await Apply(
        V1::LessonsAdded(courseId, location, firstDay, lastDay, startTime, endTime, frequency, isDouble));
}

QCoro::Task<void> CommandService::AddAppointments(const std::optional<QString>& title,
                                                  const std::optional<QString>& description,
                                                  const std::optional<QString>& location,
                                                  const DateTime& firstDay, const DateTime& lastDay,
                                                  const TimeSpan& startTime, const TimeSpan& endTime,
                                                  AppointmentRuleRepetitionEnum frequency,
                                                  bool cancelsLessons, bool isAllDay)
{
    co_await Apply(V1::AppointmentsAdded(title, description, location, firstDay, lastDay, startTime, endTime,
                                         frequency, cancelsLessons, isAllDay));
}

QCoro::Task<void> CommandService::DeleteAppointment(int appointmentId)
{
    co_await Apply(V1::AppointmentDeleted(appointmentId));
}

QCoro::Task<void> CommandService::DeleteAppointments(int appointmentRuleId, const DateTime& firstDay)
{
    co_await Apply(V1::AppointmentsDeleted(appointmentRuleId, firstDay));
}

QCoro::Task<void> CommandService::DeleteAppointmentRule(int appointmentRuleId)
{
    co_await Apply(V1::AppointmentRuleDeleted(appointmentRuleId));
}

QCoro::Task<void> CommandService::ChangeAppointmentDay(int appointmentId, const DateTime& day)
{
    co_await Apply(V1::AppointmentDayChanged(appointmentId, day));
}

QCoro::Task<void> CommandService::ChangeAppointmentRuleDay(int appointmentRuleId, DayOfWeek dayOfWeek)
{
    co_await Apply(V1::AppointmentRuleDayChanged(appointmentRuleId, dayOfWeek));
}

QCoro::Task<void> CommandService::ChangeAppointmentsDay(int appointmentRuleId, DayOfWeek dayOfWeek,
                                                        const DateTime& firstDay)
{
    co_await Apply(V1::AppointmentsDayChanged(appointmentRuleId, dayOfWeek, firstDay));
}

QCoro::Task<void> CommandService::ChangeAppointmentLocation(int appointmentId,
                                                            const std::optional<QString>& location)
{
    co_await Apply(V1::AppointmentLocationChanged(appointmentId, location));
}

QCoro::Task<void> CommandService::ChangeAppointmentRuleLocation(int appointmentRuleId,
                                                                const std::optional<QString>& location)
{
    co_await Apply(V1::AppointmentRuleLocationChanged(appointmentRuleId, location));
}

QCoro::Task<void> CommandService::ChangeAppointmentsLocation(int appointmentRuleId,
                                                             const std::optional<QString>& location,
                                                             const DateTime& firstDay)
{
    co_await Apply(V1::AppointmentsLocationChanged(appointmentRuleId, location, firstDay));
}

QCoro::Task<void> CommandService::ChangeAppointmentTime(int appointmentId, const TimeSpan& startTime,
                                                        const TimeSpan& endTime)
{
    co_await Apply(V1::AppointmentTimeChanged(appointmentId, startTime, endTime));
}

QCoro::Task<void> CommandService::ChangeAppointmentRuleTime(int appointmentRuleId, const TimeSpan& startTime,
                                                            const TimeSpan& endTime)
{
    co_await Apply(V1::AppointmentRuleTimeChanged(appointmentRuleId, startTime, endTime));
}

QCoro::Task<void> CommandService::ChangeAppointmentsTime(int appointmentRuleId, const TimeSpan& startTime,
                                                         const TimeSpan& endTime, const DateTime& firstDay)
{
    co_await Apply(V1::AppointmentsTimeChanged(appointmentRuleId, startTime, endTime, firstDay));
}

QCoro::Task<void> CommandService::ChangeAppointmentTitleDescription(int appointmentId,
                                                                    const std::optional<QString>& title,
                                                                    const std::optional<QString>& description)
{
    co_await Apply(V1::AppointmentTitleDescriptionChanged(appointmentId, title, description));
}

QCoro::Task<void> CommandService::ChangeAppointmentRuleTitleDescription(
    int appointmentRuleId, const std::optional<QString>& title, const std::optional<QString>& description)
{
    co_await Apply(V1::AppointmentRuleTitleDescriptionChanged(appointmentRuleId, title, description));
}

QCoro::Task<void>
CommandService::ChangeAppointmentsTitleDescription(int appointmentRuleId, const std::optional<QString>& title,
                                                   const std::optional<QString>& description,
                                                   const DateTime& firstDay)
{
    co_await Apply(V1::AppointmentsTitleDescriptionChanged(appointmentRuleId, title, description, firstDay));
}

QCoro::Task<std::optional<Appointment>> CommandService::ChangeAppointmentIsDouble(int appointmentId,
                                                                                  bool isDouble)
{
    co_return (co_await Apply(V1::AppointmentIsDoubleChanged(appointmentId, isDouble))).As<Appointment>();
}

QCoro::Task<std::optional<AppointmentRule>>
CommandService::ChangeAppointmentRuleIsDouble(int appointmentRuleId, bool isDouble)
{
    co_return (co_await Apply(V1::AppointmentRuleIsDoubleChanged(appointmentRuleId, isDouble)))
        .As<AppointmentRule>();
}

QCoro::Task<std::optional<Appointment>>
CommandService::ChangeAppointmentIsBlockingLessons(int appointmentId, bool isBlockingLessons)
{
    co_return (co_await Apply(V1::AppointmentIsBlockingLessonsChanged(appointmentId, isBlockingLessons)))
        .As<Appointment>();
}

QCoro::Task<std::optional<AppointmentRule>>
CommandService::ChangeAppointmentRuleIsBlockingLessons(int appointmentRuleId, bool isBlockingLessons)
{
    co_return (
        co_await Apply(V1::AppointmentRuleIsBlockingLessonsChanged(appointmentRuleId, isBlockingLessons)))
        .As<AppointmentRule>();
}

QCoro::Task<std::optional<QList<Appointment>>> CommandService::AcceptDays(const DateTime& firstDate,
                                                                          const DateTime& lastDate)
{
    co_return (co_await Apply(V1::DaysAccepted(firstDate, lastDate))).As<QList<Appointment>>();
}

QCoro::Task<std::optional<QList<Appointment>>>
CommandService::CancelDays(const DateTime& firstDate, const DateTime& lastDate,
                           const std::optional<QString>& cancelReason)
{
    co_return (co_await Apply(V1::DaysCanceled(firstDate, lastDate, cancelReason))).As<QList<Appointment>>();
}

QCoro::Task<void> CommandService::ChangeHolidays(const std::optional<QString>& regionCode)
{
    co_await Apply(V1::HolidaysChanged(regionCode));
}

QCoro::Task<void> CommandService::CancelAppointment(int appoinmentId, const std::optional<QString>& reason)
{
    co_await Apply(V1::AppointmentCanceled(appoinmentId, reason));
}

QCoro::Task<void> CommandService::AcceptAppointment(int appoinmentId)
{
    co_await Apply(V1::AppointmentAccepted(appoinmentId));
}

QCoro::Task<std::optional<Appointment>>
CommandService::ChangeOneNotePage(int appointmentId, const std::optional<QString>& pageId)
{
    co_return (co_await Apply(V1::OneNotePageChanged(appointmentId, pageId))).As<Appointment>();
}

QCoro::Task<std::optional<Appointment>> CommandService::RemoveOneNotePage(int appointmentId)
{
    co_return (co_await Apply(V1::OneNotePageRemoved(appointmentId))).As<Appointment>();
}

QCoro::Task<std::optional<Appointment>>
CommandService::UpdateLessonPlan(int appointmentId, const std::optional<QString>& topic,
                                 const std::optional<QString>& description)
{
    co_return (co_await Apply(V1::LessonPlanUpdated(appointmentId, topic, description))).As<Appointment>();
}

QCoro::Task<std::optional<Student>> CommandService::DeleteBirthday(int studentId)
{
    co_return (co_await Apply(V1::BirthdayDeleted(studentId))).As<Student>();
}

QCoro::Task<std::optional<Student>> CommandService::ChangeBirthday(int studentId, const DateTime& birthday)
{
    co_return (co_await Apply(V1::BirthdayChanged(studentId, birthday))).As<Student>();
}

QCoro::Task<std::optional<Student>> CommandService::ChangeAddress(int studentId,
                                                                  const std::optional<QString>& address)
{
    co_return (co_await Apply(V1::AddressChanged(studentId, address))).As<Student>();
}

QCoro::Task<std::optional<Contact>> CommandService::ChangeEmail(int contactId,
                                                                const std::optional<QString>& name,
                                                                const std::optional<QString>& email)
{
    co_return (co_await Apply(V1::EmailChanged(contactId, name, email))).As<Contact>();
}

QCoro::Task<std::optional<Contact>> CommandService::ChangePhone(int contactId,
                                                                const std::optional<QString>& name,
                                                                const std::optional<QString>& phone)
{
    co_return (co_await Apply(V1::PhoneChanged(contactId, name, phone))).As<Contact>();
}

QCoro::Task<std::optional<Student>> CommandService::AddEmail(int studentId,
                                                             const std::optional<QString>& name,
                                                             const std::optional<QString>& email)
{
    co_return (co_await Apply(V1::EmailAdded(studentId, name, email))).As<Student>();
}

QCoro::Task<std::optional<Student>> CommandService::AddPhone(int studentId,
                                                             const std::optional<QString>& name,
                                                             const std::optional<QString>& phone)
{
    co_return (co_await Apply(V1::PhoneAdded(studentId, name, phone))).As<Student>();
}

QCoro::Task<std::optional<MoveLessonsResult>> CommandService::PostponeLessonPlans(int courseId,
                                                                                  int startingAppointmentId)
{
    co_return (co_await Apply(V1::LessonPlansOfCoursePostponed(courseId, startingAppointmentId)))
        .As<MoveLessonsResult>();
}

QCoro::Task<std::optional<MoveLessonsResult>> CommandService::PreponeLessonPlans(int courseId,
                                                                                 int startingAppointmentId)
{
    co_return (co_await Apply(V1::LessonPlansOfCoursePreponed(courseId, startingAppointmentId)))
        .As<MoveLessonsResult>();
}

QCoro::Task<std::optional<MoveLessonsResult>> CommandService::PostponeLessonPlans(const DateTime& firstDate,
                                                                                  const DateTime& lastDate)
{
    co_return (co_await Apply(V1::LessonPlansOfDateRangePostponed(firstDate, lastDate)))
        .As<MoveLessonsResult>();
}

QCoro::Task<std::optional<Appointment>> CommandService::CreateAdHocLesson(int courseId, const DateTime& date,
                                                                          bool createMissingAttendances)
{
    co_return (co_await Apply(V1::AdhocLessonCreated(courseId, date, createMissingAttendances)))
        .As<Appointment>();
}

QCoro::Task<void> CommandService::ChangeLessonPreparations(int appointmentId,
                                                           const std::optional<QString>& preparations)
{
    co_await Apply(V1::LessonPreparationsChanged(appointmentId, preparations));
}

QCoro::Task<void> CommandService::UpdateGradingKey(int gradingKeyId, const std::optional<QString>& name,
                                                   const std::optional<QString>& limits, int maxPoints,
                                                   bool usePercent, GradingKeyType gradingKeyType)
{
    co_await Apply(V1::GradingKeyChanged(gradingKeyId, name, limits, maxPoints, usePercent, gradingKeyType));
}

QCoro::Task<std::optional<GradingCriteria>>
CommandService::AddGradingCategory(int courseId, int parentGradingCategoryId,
                                   const std::optional<QString>& title,
                                   const std::optional<QString>& description, int weight)
{
    co_return (co_await Apply(
                   V1::GradingCategoryAdded(courseId, parentGradingCategoryId, title, description, weight)))
        .As<GradingCriteria>();
}

QCoro::Task<std::optional<GradingKey>>
CommandService::AddGradingKey(int courseId, const std::optional<QString>& gradingSystem,
                              const std::optional<QString>& name, const std::optional<QString>& limits,
                              int maxPoints, bool usePercent, GradingKeyType gradingKeyType)
{
    co_return (co_await Apply(V1::GradingKeyAdded(courseId, gradingSystem, name, limits, maxPoints,
                                                  usePercent, gradingKeyType)))
        .As<GradingKey>();
}

QCoro::Task<void> CommandService::DeleteGradingKey(int gradingKeyId)
{
    co_await Apply(V1::GradingKeyDeleted(gradingKeyId));
}

QCoro::Task<std::optional<GradingCriteria>>
CommandService::AddNewGradeAtDate(int parentGradingCategoryId, const std::optional<QString>& title,
                                  int courseId, const DateTime& date, int gradingKeyId, int maxPoints,
                                  int weight)
{
    co_return (co_await Apply(V1::NewGradeAtDateAdded(parentGradingCategoryId, title, courseId, date,
                                                      gradingKeyId, maxPoints, weight)))
        .As<GradingCriteria>();
}

QCoro::Task<void> CommandService::ChangeGradingScheme(int courseId, GradingSystemEnum gradingSystemEnum)
{
    co_await Apply(V1::GradingSchemeChanged(courseId, gradingSystemEnum));
}

QCoro::Task<std::optional<GradingRecord>>
CommandService::ChangeGrade(int gradingCriteriaId, int gradingRecordId, int coursMembershipId,
                            int attendanceId, int appointmentId, const std::optional<int>& grade,
                            const std::optional<QString>& remark)
{
    co_return (co_await Apply(V1::GradeChanged(gradingCriteriaId, gradingRecordId, coursMembershipId,
                                               attendanceId, appointmentId, grade, remark)))
        .As<GradingRecord>();
}

QCoro::Task<std::optional<GradingCriteria>>
CommandService::EditGradingCategory(int gradingCriteriaId, const std::optional<QString>& title,
                                    const std::optional<QString>& description, int parentGradingCriteriaId,
                                    GradingSystemEnum gradingSystem, int weight)
{
    co_return (co_await Apply(V1::GradingCategoryEdited(gradingCriteriaId, title, description,
                                                        parentGradingCriteriaId, gradingSystem, weight)))
        .As<GradingCriteria>();
}

QCoro::Task<std::optional<QList<PrepareBatchGradeStudent>>>
CommandService::PrepareBatchGrading(int courseId, int gradingCriteriaId,
                                    const std::optional<QList<int>>& studentIds)
{
    co_return (co_await Apply(V1::BatchGradingPrepared(courseId, gradingCriteriaId, studentIds)))
        .As<QList<PrepareBatchGradeStudent>>();
}

QCoro::Task<std::optional<GradingRecord>>
CommandService::OverwriteGrade(int gradingCriteriaId, int courseMembershipId, const std::optional<int>& grade,
                               const std::optional<QString>& remarks)
{
    co_return (co_await Apply(V1::GradeOverwritten(gradingCriteriaId, courseMembershipId, grade, remarks)))
        .As<GradingRecord>();
}

QCoro::Task<void> CommandService::CalculateGrade(int gradingRecordId)
{
    co_await Apply(V1::GradeCalculated(gradingRecordId));
}

QCoro::Task<std::optional<GradingRecord>>
CommandService::ChangeGradePoints(int gradingCriteriaId, int gradingRecordId, int courseMembershipId,
                                  int attendanceId, int appointmentId, const std::optional<float>& points,
                                  const std::optional<QString>& remark)
{
    co_return (co_await Apply(V1::GradePointsChanged(gradingCriteriaId, gradingRecordId, courseMembershipId,
                                                     attendanceId, appointmentId, points, remark)))
        .As<GradingRecord>();
}

QCoro::Task<std::optional<GradingRecord>>
CommandService::ChangeGradeRemark(int gradingRecordId, const std::optional<QString>& remark)
{
    co_return (co_await Apply(V1::GradeRemarkChanged(-1, -1, gradingRecordId, remark))).As<GradingRecord>();
}

QCoro::Task<std::optional<GradingRecord>>
CommandService::ChangeGradeRemark(int gradingCategoryId, int courseMembershipId, int gradingRecordId,
                                  const std::optional<QString>& remark)
{
    co_return (co_await Apply(
                   V1::GradeRemarkChanged(gradingCategoryId, courseMembershipId, gradingRecordId, remark)))
        .As<GradingRecord>();
}

QCoro::Task<bool> CommandService::ContinueGrade(int gradingCategoryId, int appointmentId, int courseId,
                                                const std::optional<QList<int>>& studentIds,
                                                bool gradeMissingStudents)
{
    co_return (co_await Apply(V1::GradeContinued(gradingCategoryId, appointmentId, courseId, studentIds,
                                                 gradeMissingStudents)))
        .ToBool();
}

QCoro::Task<std::optional<AddNewGradeResult>>
CommandService::AddNewGrade(int gradingCategoryId, int appointmentId,
                            const std::optional<QList<int>>& studentIds, int courseId,
                            const std::optional<QString>& title, bool gradeMissingStudents, int gradingKeyId,
                            int maxPoints, int weight)
{
    co_return (co_await Apply(V1::NewGradeAtAppointmentAdded(gradingCategoryId, appointmentId, studentIds,
                                                             courseId, title, gradeMissingStudents,
                                                             gradingKeyId, maxPoints, weight)))
        .As<AddNewGradeResult>();
}

QCoro::Task<void> CommandService::GradeAdditionalStudents(const std::optional<QList<int>>& studentIds,
                                                          const std::optional<QList<int>>& attendanceIds,
                                                          int courseId, int gradingCriteriaId,
                                                          int appointmentId,
                                                          const std::optional<double>& preallocatedGrade)
{
    // Fire and forget: the caller neither waits for nor hears of the application.
    Forget(V1::AdditionalStudentsGraded(studentIds, attendanceIds, courseId, gradingCriteriaId, appointmentId,
                                        preallocatedGrade));
    co_return;
}

QCoro::Task<void> CommandService::DeleteGrading(int gradingCriteriaId)
{
    // Fire and forget: the caller neither waits for nor hears of the application.
    Forget(V1::GradingDeleted(gradingCriteriaId));
    co_return;
}

QCoro::Task<void> CommandService::DeleteGrade(int gradingRecordId)
{
    // Fire and forget: the caller neither waits for nor hears of the application.
    Forget(V1::GradeDeleted(gradingRecordId));
    co_return;
}

QCoro::Task<void> CommandService::DeleteRemarkStatus(int remarkStatusId)
{
    co_await Apply(V1::RemarkStatusDeleted(remarkStatusId));
}

QCoro::Task<std::optional<RemarkStatus>> CommandService::AddRemarkStatus(const std::optional<QString>& title,
                                                                         bool showInAttendance,
                                                                         const std::optional<QString>& iconId)
{
    co_return (co_await Apply(V1::RemarkStatusAdded(title, showInAttendance, iconId))).As<RemarkStatus>();
}

QCoro::Task<void> CommandService::UpdateRemarkStatus(int remarkStatusId, const std::optional<QString>& title,
                                                     bool showInAttendance,
                                                     const std::optional<QString>& iconId)
{
    co_await Apply(V1::RemarkStatusUpdated(remarkStatusId, title, showInAttendance, iconId));
}

QCoro::Task<std::optional<CourseMembership>>
CommandService::UpdateCourseRemark(int courseMembershipId, const std::optional<QString>& remark)
{
    co_return (co_await Apply(V1::CourseRemarkUpdated(courseMembershipId, remark))).As<CourseMembership>();
}

QCoro::Task<std::optional<Student>> CommandService::UpdateStudentRemark(int studentId,
                                                                        const std::optional<QString>& remark)
{
    co_return (co_await Apply(V1::StudentRemarkUpdated(studentId, remark))).As<Student>();
}

QCoro::Task<void> CommandService::DeleteStudent(int studentId)
{
    co_await Apply(V1::StudentDeleted(studentId));
}

QCoro::Task<std::optional<Attendance>>
CommandService::AddAttendanceRemark(int remarkStatusId, int appointmentId, int courseMembershipId)
{
    co_return (co_await Apply(V1::AttendanceRemarkAdded(remarkStatusId, appointmentId, courseMembershipId)))
        .As<Attendance>();
}

QCoro::Task<void> CommandService::RemoveAttendanceRemark(int remarkStatusId, int attendanceId)
{
    co_await Apply(V1::AttendanceRemarkRemoved(remarkStatusId, attendanceId));
}

QCoro::Task<void> CommandService::UpdateAttendanceRemark(int courseMembershipId, int appointmentId,
                                                         int attendanceId,
                                                         const std::optional<QString>& remark)
{
    co_await Apply(V1::AttendanceRemarkUpdated(courseMembershipId, appointmentId, attendanceId, remark));
}

QCoro::Task<std::optional<Attendance>> CommandService::UpdateAttendance(int courseMembershipId,
                                                                        int appointmentId, int attendanceId,
                                                                        AttendanceStatusEnum status)
{
    co_return (co_await Apply(V1::AttendanceUpdated(courseMembershipId, appointmentId, attendanceId, status)))
        .As<Attendance>();
}

QCoro::Task<std::optional<Attendance>> CommandService::ChangeHomeworkMissing(int courseMembershipId,
                                                                             int appointmentId,
                                                                             int attendanceId,
                                                                             bool homeworkIsMissing)
{
    co_return (co_await Apply(V1::HomeworkMissingChanged(courseMembershipId, appointmentId, attendanceId,
                                                         homeworkIsMissing)))
        .As<Attendance>();
}

QCoro::Task<std::optional<Attendance>> CommandService::ChangeMaterialMissing(int courseMembershipId,
                                                                             int appointmentId,
                                                                             int attendanceId,
                                                                             bool materialIsMissing)
{
    co_return (co_await Apply(V1::MaterialIsMissingChanged(courseMembershipId, appointmentId, attendanceId,
                                                           materialIsMissing)))
        .As<Attendance>();
}

QCoro::Task<void> CommandService::CreateMissingAttendances(int courseId, int appointmentId)
{
    co_await Apply(V1::MissingAttendancesCreated(courseId, appointmentId));
}

QCoro::Task<std::optional<Attendance>> CommandService::ChangeAttendanceMinutesLate(int courseMembershipId,
                                                                                   int appointmentId,
                                                                                   int attendanceId,
                                                                                   int minutesLate)
{
    co_return (co_await Apply(V1::AttendanceMinutesLateChanged(courseMembershipId, appointmentId,
                                                               attendanceId, minutesLate)))
        .As<Attendance>();
}

QCoro::Task<void> CommandService::AddChecklist(int courseId, const std::optional<QString>& title,
                                               const DateTime& dueDate)
{
    co_await Apply(V1::ChecklistAdded(courseId, title, dueDate));
}

QCoro::Task<void> CommandService::RemoveChecklist(int checklistId)
{
    co_await Apply(V1::ChecklistRemoved(checklistId));
}

QCoro::Task<void> CommandService::AddTodoList(int courseId, int appointmentId,
                                              const std::optional<QString>& title, const DateTime& dueDate,
                                              const std::optional<QString>& todos)
{
    co_await Apply(V1::TodoListAdded(courseId, appointmentId, title, dueDate, todos));
}

QCoro::Task<void> CommandService::AddStudentsToChecklist(int checklistId,
                                                         const std::optional<QList<int>>& studentIds)
{
    co_await Apply(V1::StudentsAddedToChecklist(checklistId, studentIds));
}

QCoro::Task<void> CommandService::ChangeTodos(int checklistId, const std::optional<QString>& todos)
{
    co_await Apply(V1::TodosChanged(checklistId, todos));
}

QCoro::Task<std::optional<ChecklistEntry>>
CommandService::ChangeChecklistEntryRemark(int checkListEntryId, const std::optional<QString>& remark)
{
    co_return (co_await Apply(V1::ChecklistEntryRemarkChanged(checkListEntryId, remark)))
        .As<ChecklistEntry>();
}

QCoro::Task<std::optional<Checklist>> CommandService::ChangeChecklist(int checkListId,
                                                                      const std::optional<QString>& title,
                                                                      const std::optional<DateTime>& dueDate)
{
    co_return (co_await Apply(V1::ChecklistChanged(checkListId, title, dueDate))).As<Checklist>();
}

QCoro::Task<void> CommandService::CheckEntry(int checklistEntryId, bool isChecked)
{
    co_await Apply(V1::ChecklistEntryChecked(checklistEntryId, isChecked));
}

QCoro::Task<void> CommandService::RemoveChecklistEntry(int checklistEntryId)
{
    co_await Apply(V1::ChecklistEntryRemoved(checklistEntryId));
}

QCoro::Task<void> CommandService::UpdateSeatingPlan(int courseId,
                                                    const std::optional<QList<std::optional<Seat>>>& seats)
{
    co_await Apply(V1::SeatingPlanUpdated(courseId, seats));
}

QCoro::Task<void> CommandService::OptimizePictures()
{
    co_await Apply(V1::PicturesOptimized());
}

QCoro::Task<std::optional<Student>>
CommandService::ImportStudent(int courseId, const std::optional<QString>& firstName,
                              const std::optional<QString>& lastName, const std::optional<QString>& studentId,
                              const std::optional<QString>& birthday, const std::optional<QString>& address,
                              const std::optional<QString>& phone, const std::optional<QString>& email,
                              const std::optional<QString>& gender)
{
    co_return (co_await Apply(V1::StudentImported(courseId, firstName, lastName, studentId, birthday, address,
                                                  phone, email, gender)))
        .As<Student>();
}

} // namespace vellora
