#pragma once

#include "app/serviceprovider.h"

#include "common/datetime.h"
#include "contracts/ibase64bytetoimagesourceservice.h"
#include "contracts/icallservice.h"
#include "contracts/icommandservice.h"
#include "contracts/idispatcherservice.h"
#include "contracts/iemailservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "models/course.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/grading/gradingservices.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/scheduleviewmodel.h"
#include "viewmodels/students/contactviewmodels.h"
#include "viewmodels/students/studentavatarviewmodel.h"
#include "viewmodels/students/studentservices.h"

#include <memory>
#include <optional>

namespace vellora {

class AddAppointmentViewModel;
class AddAttendanceDialogViewModel;
class AddCourseViewModel;
class AddGradeDialogViewModel;
class AddLessonViewModel;
class AddStudentToCourseViewModel;
class CourseAppointmentPreparationsViewModel;
struct ChecklistServices;
class EditReusableRemarksViewModel;
struct ReusableRemarkServices;
class FeedbackViewModel;
class UpdateHistoryViewModel;
class ILogger;
class IRequestScopeFactory;
class MainViewModel;
class StudentsPerformanceViewModel;
struct AgendaServices;

namespace composition {

// What the features hand each other: the service bundles of their view models and the typed
// factories of the dialogs that several features open. Each is defined in its feature's file.

ILogger* LoggerOf(ServiceProvider& s);

// Students.
ContactServices ContactServicesOf(ServiceProvider& s);
// The factory that makes student view models sets itself as theirs; everything else hands over the
// program's factory.
StudentServices StudentServicesOf(ServiceProvider& s, IRequestScopeFactory* factory);
StudentServices StudentServicesOf(ServiceProvider& s);
// What a student within a course opens: its noted lessons and the term dialog.
StudentInCourseServices StudentInCourseServicesOf(ServiceProvider& s);
// What a student avatar reads and opens (photos, the rename dialog).
StudentAvatarServices StudentAvatarServicesOf(ServiceProvider& s);
// The add-student dialog, with the course chosen when there is one.
std::unique_ptr<AddStudentToCourseViewModel> MakeAddStudent(ServiceProvider& s, std::optional<Course> course);

// Courses.
CourseViewModelServices CourseServicesOf(ServiceProvider& s);
// A course view model with the services of the course page (its lessons' menu, its dialogs, its
// student cards), ready to be given its course.
std::unique_ptr<CourseViewModel> MakeCourse(ServiceProvider& s);
std::unique_ptr<AddCourseViewModel> MakeAddCourse(ServiceProvider& s);
// A term's performance grid, not yet given its course; beside the list of courses its grade
// columns are narrower.
StudentsPerformanceViewModel* MakeStudentsPerformance(ServiceProvider& s, bool besideCourseList,
                                                      QObject* parent);

// Grading.
GradingServices GradingServicesOf(ServiceProvider& s);
// The course page's grading tree and keys.
CourseGradingFactories CourseGradingOf(ServiceProvider& s);
// "Grade now" for a course and lesson, or (both absent) with both still to be chosen.
std::unique_ptr<AddGradeDialogViewModel> MakeAddGrade(ServiceProvider& s, const std::optional<Course>& course,
                                                      const std::optional<Appointment>& lesson);

// Schedule.
AppointmentServices AppointmentServicesOf(ServiceProvider& s);
ScheduleServices ScheduleServicesOf(ServiceProvider& s);
std::unique_ptr<AddLessonViewModel> MakeAddLesson(ServiceProvider& s, std::optional<Course> course,
                                                  DateTime date);
std::unique_ptr<AddAppointmentViewModel> MakeAddAppointment(ServiceProvider& s, DateTime date);

// Settings: the feedback and update-history dialogs, made fresh for each showing.
std::unique_ptr<FeedbackViewModel> MakeFeedback(ServiceProvider& s);
std::unique_ptr<UpdateHistoryViewModel> MakeUpdateHistory(ServiceProvider& s);

// Lesson: the list of reusable remarks, as the settings page's remarks tab shows it, and what one
// reusable remark works with.
std::unique_ptr<EditReusableRemarksViewModel> MakeReusableRemarks(ServiceProvider& s);
ReusableRemarkServices ReusableRemarkServicesOf(ServiceProvider& s);

// Home.
// The home page's agenda adds lessons and appointments as the schedule does, and offers the shell's
// attendance and grade commands.
AgendaServices AgendaServicesOf(ServiceProvider& s, MainViewModel& main);
// Attendance for a course and lesson still to be chosen.
std::unique_ptr<AddAttendanceDialogViewModel> MakeAddAttendance(ServiceProvider& s);

// Checklists.
ChecklistServices ChecklistServicesOf(ServiceProvider& s);
// The lesson page's preparations tab, not yet given its course and lesson.
std::unique_ptr<CourseAppointmentPreparationsViewModel> MakePreparations(ServiceProvider& s);

} // namespace composition
} // namespace vellora
