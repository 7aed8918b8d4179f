#pragma once

#include "core/attendancecounters.h"
#include "viewmodels/grading/studentgradesviewmodels.h"
#include "viewmodels/students/studentviewmodel.h"

#include "contracts/navigationeventargs.h"
#include "models/appointment.h"
#include "models/attendance.h"
#include "models/course.h"
#include "models/remarkstatus.h"

#include "contracts/storereads.h"

#include <QList>
#include <QObject>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vellora {

class AppointmentViewModel;
class CourseViewModel;
class GradingTreeViewModel;
class IContentDialogService;
class IDialogViewModel;
class StudentInCourseGradesViewModel;
class RemarkStatusSumViewModel;
class RemarkStatusViewModel;

// What a student in a course needs beyond a student's services: the lesson of a noted attendance
// (which opens it), the term dialog and the student's grades. Without them lessons do not open, no
// term is chosen and the student has no grades.
struct StudentInCourseServices
{
    std::function<std::unique_ptr<AppointmentViewModel>()> createAppointment;
    // The term dialog for the course and the student.
    std::function<std::unique_ptr<IDialogViewModel>(const Course&, const Student&)> createChooseTerm;
    std::function<std::unique_ptr<StudentInCourseGradesViewModel>()> createGrades;
    std::function<std::unique_ptr<GradingTreeViewModel>()> createGradingTree;
    IContentDialogService* dialogs = nullptr;
};

// One lesson at which something was noted for the student: its date, time and topic, the remark
// with the titles of the reusable remarks that have no icon, the icons of the others, and the
// attendance marks. Opening it shows the lesson.
class StudentInCourseRemarkViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayTitle READ DisplayTitle CONSTANT)
    Q_PROPERTY(QString time READ Time CONSTANT)
    Q_PROPERTY(QString descriptionShort READ DescriptionShort CONSTANT)
    Q_PROPERTY(QString remarks READ Remarks CONSTANT)
    Q_PROPERTY(QString courseColor READ CourseColor CONSTANT)
    Q_PROPERTY(QVariantList remarkStatuus READ RemarkStatusObjects CONSTANT)
    Q_PROPERTY(bool isMissingWithoutExcuse READ IsMissingWithoutExcuse CONSTANT)
    Q_PROPERTY(bool isExcused READ IsExcused CONSTANT)
    Q_PROPERTY(bool isLate READ IsLate CONSTANT)
    Q_PROPERTY(bool isLateExcused READ IsLateExcused CONSTANT)
    Q_PROPERTY(bool isHomeworkMissing READ IsHomeworkMissing CONSTANT)
    Q_PROPERTY(bool isMaterialMissing READ IsMaterialMissing CONSTANT)
    Q_PROPERTY(vellora::Command* showAppointmentCommand READ ShowAppointmentCommand CONSTANT)

public:
    StudentInCourseRemarkViewModel(StoreReads<AttendanceReads> data,
                                   std::function<std::unique_ptr<AppointmentViewModel>()> createAppointment,
                                   QObject* parent = nullptr);
    ~StudentInCourseRemarkViewModel() override;

    // The course with the colour it is shown in.
    void Init(const vellora::Course& course, const QString& courseColor, const vellora::Student& student,
              const vellora::Appointment& appointment, const vellora::Attendance& attendance);

    const vellora::Course& Course() const { return m_course; }
    const vellora::Appointment& Appointment() const { return m_appointment; }
    const vellora::Attendance& Attendance() const { return m_attendance; }
    // "5. March, Thursday" in the program's language.
    QString DisplayTitle() const;
    QString Time() const;
    QString DescriptionShort() const;
    // The remark text, then the titles of the reusable remarks without icon, joined by " | ".
    QString Remarks() const;
    QString CourseColor() const { return m_courseColor; }
    // The reusable remarks given at this lesson, in the order of the remark list.
    const QList<RemarkStatusViewModel*>& RemarkStatuus();
    bool IsMissingWithoutExcuse() const;
    bool IsExcused() const;
    bool IsLate() const;
    bool IsLateExcused() const;
    bool IsHomeworkMissing() const { return m_attendance.homeworkMissing; }
    bool IsMaterialMissing() const { return m_attendance.materialsMissing; }
    // Opens the lesson's page; executable with the lesson's own view model only.
    Command* ShowAppointmentCommand();

private:
    QVariantList RemarkStatusObjects();
    AppointmentViewModel* AppointmentEntry() const;

    StoreReads<AttendanceReads> m_data;
    std::function<std::unique_ptr<AppointmentViewModel>()> m_createAppointment;
    vellora::Course m_course;
    QString m_courseColor;
    vellora::Student m_student;
    vellora::Appointment m_appointment;
    vellora::Attendance m_attendance;
    mutable std::unique_ptr<AppointmentViewModel> m_appointmentEntry;
    std::optional<QList<RemarkStatusViewModel*>> m_remarkStatuus;
    Command* m_show = nullptr;
};

// The lessons at which something was noted for one student in one course, by lesson start.
class StudentInCourseRemarksViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList remarks READ RemarkObjects CONSTANT)

public:
    using RemarkFactory = std::function<std::unique_ptr<StudentInCourseRemarkViewModel>()>;

    StudentInCourseRemarksViewModel(const vellora::Course& course, const QString& courseColor,
                                    const vellora::Student& student, QList<vellora::Appointment> appointments,
                                    QList<vellora::Attendance> attendances, const RemarkFactory& create,
                                    QObject* parent = nullptr);

    const QList<StudentInCourseRemarkViewModel*>& Remarks() const { return m_remarks; }

private:
    QVariantList RemarkObjects() const;

    QList<StudentInCourseRemarkViewModel*> m_remarks;
};

// A student as a member of one course: the membership with its remark, the attendance counts and
// their shares, the sums of the reusable remarks, the lessons with something noted, the term
// switch, the answers of the navigation bar, and the seat the seating-plan editor gives the
// student (column and row of the course's grid, or none).
class StudentInCourseViewModel : public vellora::StudentViewModel, public INavigationViewModel
{
    Q_OBJECT
    // The meta-object names the course's type, which the member row itself knows only by pointer (the
    // course makes its members, not the other way round).
    Q_MOC_INCLUDE("viewmodels/courses/courseviewmodel.h")
    Q_PROPERTY(bool isUnseated READ IsUnseated NOTIFY seatChanged)
    Q_PROPERTY(int seatColumn READ SeatColumn NOTIFY seatChanged)
    Q_PROPERTY(int seatRow READ SeatRow NOTIFY seatChanged)
    Q_PROPERTY(int courseId READ CourseId CONSTANT)
    Q_PROPERTY(vellora::CourseViewModel* course READ Course CONSTANT)
    Q_PROPERTY(QString courseRemark READ CourseRemark NOTIFY courseRemarkChanged)
    Q_PROPERTY(bool isAttendancesLoading READ IsAttendancesLoading NOTIFY isAttendancesLoadingChanged)
    Q_PROPERTY(QString attendancesError READ AttendancesError NOTIFY countersChanged)
    Q_PROPERTY(int lessonCount READ LessonCount NOTIFY countersChanged)
    Q_PROPERTY(QString missingNoExcuseCountPercent READ MissingNoExcuseCountPercent NOTIFY countersChanged)
    Q_PROPERTY(
        QString missingWithExcuseCountPercent READ MissingWithExcuseCountPercent NOTIFY countersChanged)
    Q_PROPERTY(QString lateCountPercent READ LateCountPercent NOTIFY countersChanged)
    Q_PROPERTY(QString lateExcusedCountPercent READ LateExcusedCountPercent NOTIFY countersChanged)
    Q_PROPERTY(QString noHomeworkCountPercent READ NoHomeworkCountPercent NOTIFY countersChanged)
    Q_PROPERTY(QString noMaterialCountPercent READ NoMaterialCountPercent NOTIFY countersChanged)
    Q_PROPERTY(vellora::StudentInCourseRemarksViewModel* remarks READ Remarks NOTIFY countersChanged)
    Q_PROPERTY(bool hasRemarks READ HasRemarks NOTIFY countersChanged)
    Q_PROPERTY(QVariantList remarkStatuus READ RemarkStatusObjects NOTIFY countersChanged)
    Q_PROPERTY(vellora::StudentInCourseGradesViewModel* grades READ Grades CONSTANT)
    Q_PROPERTY(vellora::Command* chooseTermCommand READ ChooseTermCommand CONSTANT)

public:
    // Column and row, both from 0.
    using SeatPosition = std::pair<int, int>;

    explicit StudentInCourseViewModel(const StudentServices& services, QObject* parent = nullptr);
    StudentInCourseViewModel(const StudentServices& services, StudentInCourseServices courseServices,
                             QObject* parent = nullptr);
    ~StudentInCourseViewModel() override;

    // Set by the creator right after Init.
    vellora::Course CourseModel;

    const std::optional<SeatPosition>& Seat() const { return m_seat; }
    // Announces only a different seat.
    void SetSeat(const std::optional<SeatPosition>& seat);
    bool IsUnseated() const { return !m_seat.has_value(); }
    // -1 without a seat.
    int SeatColumn() const { return m_seat ? m_seat->first : -1; }
    int SeatRow() const { return m_seat ? m_seat->second : -1; }

    int CourseId() const { return CourseModel.id; }
    // The entry of the student's courses for this course; none for a course of an earlier term.
    CourseViewModel* Course();
    // The course's colour; a neutral one for a course of an earlier term.
    QString Color() const override;
    const std::optional<CourseMembership>& GetCourseMembership();
    QString CourseRemark();
    // Stores a different remark on the membership and announces it; an equal one sends nothing.
    // Fails with the store's error; the shown remark then stays the stored one.
    QCoro::Task<void> UpdateCourseRemark(QString remark);

    // Counts the attendances again, off the GUI thread; one load at a time, a second waits for the
    // first. A failure ends the loading and is kept in AttendancesError (and passed on).
    QCoro::Task<void> LoadAttendances();
    bool IsAttendancesLoading() const { return m_isAttendancesLoading; }
    QString AttendancesError() const { return m_attendancesError; }
    const AttendanceCounters& Counters() const { return m_counters; }
    int LessonCount() const { return m_counters.LessonCount; }
    int MissingNoExcuseCount() const { return m_counters.MissingNoExcuseCount; }
    int MissingWithExcuseCount() const { return m_counters.MissingWithExcuseCount; }
    int LateCount() const { return m_counters.LateCount; }
    int LateExcusedCount() const { return m_counters.LateExcusedCount; }
    int NoHomeworkCount() const { return m_counters.NoHomeworkCount; }
    int NoMaterialCount() const { return m_counters.NoMaterialCount; }
    QString MissingNoExcuseCountPercent() const;
    QString MissingWithExcuseCountPercent() const;
    QString LateCountPercent() const;
    QString LateExcusedCountPercent() const;
    QString NoHomeworkCountPercent() const;
    QString NoMaterialCountPercent() const;

    // The lessons with something noted, built on first read from the store.
    StudentInCourseRemarksViewModel* Remarks();
    bool HasRemarks();
    // Every reusable remark with its sum for the student, by title; built on first read.
    const QList<RemarkStatusSumViewModel*>& RemarkStatuus();

    // The student's grades in the course, made and loaded on first read; none without the grading
    // services.
    StudentInCourseGradesViewModel* Grades();
    // A new grading tree of the course for this student, with the graded items, on every call.
    std::unique_ptr<GradingTreeViewModel> EditGradingTree();

    // Shows the term dialog for the course and the student; executable while the course has more
    // than one term.
    Command* ChooseTermCommand();

    QString Title() const override { return DisplayName(); }
    QString Subtitle() const override { return QString(); }
    QString Initials() const override { return StudentViewModel::Initials(); }
    bool CanNavigateLateral() const override { return true; }
    bool CanNavigateUp() const override { return true; }
    bool CanSwitchContext() const override;
    // The course's page.
    void NavigateUp() override;

Q_SIGNALS:
    void seatChanged();
    void courseRemarkChanged();
    void isAttendancesLoadingChanged();
    void countersChanged();

protected:
    // The student's page within this course, on its grades.
    void ShowCommandExecute() override;

private:
    QCoro::Task<void> ChooseTerm();
    void SetIsAttendancesLoading(bool loading);
    QVariantList RemarkStatusObjects();
    // The place of the course among the student's courses; -1 for a course of an earlier term.
    qsizetype CoursePosition() const;

    StudentInCourseServices m_courseServices;
    std::optional<SeatPosition> m_seat;
    std::optional<std::optional<CourseMembership>> m_membership;
    AttendanceCounters m_counters;
    bool m_isAttendancesLoading = false;
    bool m_loadingGate = false;
    QString m_attendancesError;
    StudentInCourseRemarksViewModel* m_remarks = nullptr;
    std::optional<QList<RemarkStatusSumViewModel*>> m_remarkStatuus;
    StudentInCourseGradesViewModel* m_grades = nullptr;
    Command* m_chooseTerm = nullptr;
};

} // namespace vellora
