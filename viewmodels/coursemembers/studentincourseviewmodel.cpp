#include "viewmodels/coursemembers/studentincourseviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"
#include "viewmodels/grading/studentgradesviewmodels.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/students/remarkstatusviewmodel.h"

#include "common/awaitsignal.h"
#include "common/datetimeextensions.h"
#include "common/error.h"
#include "common/runonworker.h"
#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "localization/resources.h"
#include "models/coursecolor.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include <QCollator>
#include <QLocale>
#include <QPointer>

#include <qcoro/qcorofuture.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

// ---- One noted lesson ---------------------------------------------------------------------------

StudentInCourseRemarkViewModel::StudentInCourseRemarkViewModel(
    StoreReads<AttendanceReads> data,
    std::function<std::unique_ptr<AppointmentViewModel>()> createAppointment, QObject* parent)
    : QObject(parent)
    , m_data(data)
    , m_createAppointment(std::move(createAppointment))
{}

StudentInCourseRemarkViewModel::~StudentInCourseRemarkViewModel() = default;

void StudentInCourseRemarkViewModel::Init(const vellora::Course& course, const QString& courseColor,
                                          const vellora::Student& student,
                                          const vellora::Appointment& appointment,
                                          const vellora::Attendance& attendance)
{
    m_course = course;
    m_courseColor = courseColor;
    m_student = student;
    m_appointment = appointment;
    m_attendance = attendance;
}

QString StudentInCourseRemarkViewModel::DisplayTitle() const
{
    return DateTimeExtensions::ToWeekdayDayString(m_appointment.firstDay, false);
}

AppointmentViewModel* StudentInCourseRemarkViewModel::AppointmentEntry() const
{
    if (!m_appointmentEntry && m_createAppointment) {
        m_appointmentEntry = m_createAppointment();
        m_appointmentEntry->Init(m_course, m_appointment, std::nullopt, false);
    }
    return m_appointmentEntry.get();
}

QString StudentInCourseRemarkViewModel::Time() const
{
    const AppointmentViewModel* entry = AppointmentEntry();
    return entry != nullptr ? entry->Time() : QString();
}

QString StudentInCourseRemarkViewModel::DescriptionShort() const
{
    const AppointmentViewModel* entry = AppointmentEntry();
    return entry != nullptr ? entry->DescriptionShort() : m_appointment.descriptionShort.value_or(QString());
}

const QList<RemarkStatusViewModel*>& StudentInCourseRemarkViewModel::RemarkStatuus()
{
    if (!m_remarkStatuus) {
        QList<RemarkStatusViewModel*> entries;
        for (const RemarkStatus& status : m_data.attendances->GetRemarkStatuses(m_attendance)) {
            auto* entry = new RemarkStatusViewModel(this);
            entry->Init(nullptr, status);
            entries << entry;
        }
        m_remarkStatuus = std::move(entries);
    }
    return *m_remarkStatuus;
}

QVariantList StudentInCourseRemarkViewModel::RemarkStatusObjects()
{
    return ObjectList(RemarkStatuus());
}

QString StudentInCourseRemarkViewModel::Remarks() const
{
    QStringList parts;
    const QString remark = m_attendance.remark.value_or(QString());
    if (!remark.isEmpty()) {
        parts << remark;
    }
    for (const RemarkStatusViewModel* status :
         const_cast<StudentInCourseRemarkViewModel*>(this)->RemarkStatuus()) {
        if (!status->HasIcon()) {
            parts << status->Title();
        }
    }
    return parts.join(u" | "_s);
}

namespace {
AttendanceStatusEnum StatusOf(const Attendance& attendance)
{
    return AttendanceStatusExtensions::GetAttendanceStatus(attendance.attendancestatusFK);
}
} // namespace

bool StudentInCourseRemarkViewModel::IsMissingWithoutExcuse() const
{
    return StatusOf(m_attendance) == AttendanceStatusEnum::Missing;
}

bool StudentInCourseRemarkViewModel::IsExcused() const
{
    return StatusOf(m_attendance) == AttendanceStatusEnum::Excused;
}

bool StudentInCourseRemarkViewModel::IsLate() const
{
    return StatusOf(m_attendance) == AttendanceStatusEnum::Late;
}

bool StudentInCourseRemarkViewModel::IsLateExcused() const
{
    return StatusOf(m_attendance) == AttendanceStatusEnum::ExcusedLate;
}

Command* StudentInCourseRemarkViewModel::ShowAppointmentCommand()
{
    return LazyCommand(
        m_show, this,
        [this]() -> QCoro::Task<void> {
            if (AppointmentViewModel* entry = AppointmentEntry()) {
                co_await entry->ShowAppointmentCommand()->ExecuteAsync(QVariant());
            }
        },
        [this] {
            AppointmentViewModel* entry = AppointmentEntry();
            return entry != nullptr && entry->ShowAppointmentCommand()->canExecute();
        });
}

// ---- The noted lessons --------------------------------------------------------------------------

StudentInCourseRemarksViewModel::StudentInCourseRemarksViewModel(const vellora::Course& course,
                                                                 const QString& courseColor,
                                                                 const vellora::Student& student,
                                                                 QList<vellora::Appointment> appointments,
                                                                 QList<vellora::Attendance> attendances,
                                                                 const RemarkFactory& create, QObject* parent)
    : QObject(parent)
{
    QHash<int, vellora::Appointment> lessons;
    for (const vellora::Appointment& appointment : std::as_const(appointments)) {
        lessons.insert(appointment.id, appointment);
    }
    for (const vellora::Attendance& attendance : std::as_const(attendances)) {
        const auto lesson = lessons.constFind(attendance.appointmentFK);
        // An attendance whose lesson was deleted has nothing to open; it is left out.
        if (lesson == lessons.cend()) {
            continue;
        }
        std::unique_ptr<StudentInCourseRemarkViewModel> entry = create();
        entry->Init(course, courseColor, student, *lesson, attendance);
        entry->setParent(this);
        m_remarks << entry.release();
    }
    std::stable_sort(m_remarks.begin(), m_remarks.end(),
                     [](const StudentInCourseRemarkViewModel* x, const StudentInCourseRemarkViewModel* y) {
                         return x->Appointment().FirstDayWithTime() < y->Appointment().FirstDayWithTime();
                     });
}

QVariantList StudentInCourseRemarksViewModel::RemarkObjects() const
{
    return ObjectList(m_remarks);
}

// ---- The student in the course ------------------------------------------------------------------

StudentInCourseViewModel::StudentInCourseViewModel(const StudentServices& services, QObject* parent)
    : StudentViewModel(services, parent)
{}

StudentInCourseViewModel::StudentInCourseViewModel(const StudentServices& services,
                                                   StudentInCourseServices courseServices, QObject* parent)
    : StudentViewModel(services, parent)
    , m_courseServices(std::move(courseServices))
{}

StudentInCourseViewModel::~StudentInCourseViewModel() = default;

void StudentInCourseViewModel::SetSeat(const std::optional<SeatPosition>& seat)
{
    AssignAndNotify(m_seat, seat, this, &StudentInCourseViewModel::seatChanged);
}

qsizetype StudentInCourseViewModel::CoursePosition() const
{
    const QList<vellora::Course>& courses = Courses();
    const auto found = std::find_if(courses.cbegin(), courses.cend(), [this](const vellora::Course& course) {
        return course.id == CourseModel.id;
    });
    return found != courses.cend() ? found - courses.cbegin() : -1;
}

CourseViewModel* StudentInCourseViewModel::Course()
{
    // The entries follow the student's courses one by one.
    const qsizetype position = CoursePosition();
    return position >= 0 ? CourseViewModels().value(position, nullptr) : nullptr;
}

QString StudentInCourseViewModel::Color() const
{
    const qsizetype position = CoursePosition();
    return position >= 0
               ? CourseColorExtensions::ShownColor(Courses().at(position).courseColor.value_or(QString()))
               : StudentViewModel::Color();
}

const std::optional<CourseMembership>& StudentInCourseViewModel::GetCourseMembership()
{
    if (!m_membership) {
        m_membership = Services().data.courses->GetCourseMembership(CourseModel.id, Id());
    }
    return *m_membership;
}

QString StudentInCourseViewModel::CourseRemark()
{
    const std::optional<CourseMembership>& membership = GetCourseMembership();
    return membership ? membership->remark.value_or(QString()) : QString();
}

QCoro::Task<void> StudentInCourseViewModel::UpdateCourseRemark(QString remark)
{
    const std::optional<CourseMembership> membership = GetCourseMembership();
    if (!membership) {
        throw InvalidOperationError(u"The student is no member of the course."_s);
    }
    // An absent remark differs from an empty one only in the store; the box shows both empty.
    if (membership->remark.value_or(QString()) == remark) {
        co_return;
    }
    QPointer<StudentInCourseViewModel> self(this);
    const std::optional<QString> text = remark;
    auto updating = Services().commands->UpdateCourseRemark(membership->id, text);
    std::optional<CourseMembership> updated = co_await std::move(updating);
    if (!self) {
        co_return;
    }
    if (updated) {
        m_membership = updated;
    } else {
        m_membership.reset();
    }
    Q_EMIT courseRemarkChanged();
}

void StudentInCourseViewModel::SetIsAttendancesLoading(bool loading)
{
    AssignAndNotify(m_isAttendancesLoading, loading, this,
                    &StudentInCourseViewModel::isAttendancesLoadingChanged);
}

QCoro::Task<void> StudentInCourseViewModel::LoadAttendances()
{
    QPointer<StudentInCourseViewModel> self(this);
    while (m_loadingGate) {
        co_await AwaitSignal(this, &StudentInCourseViewModel::isAttendancesLoadingChanged);
        if (!self) {
            co_return;
        }
    }
    m_loadingGate = true;
    SetIsAttendancesLoading(true);
    std::optional<std::int32_t> membershipId;
    if (const std::optional<CourseMembership>& membership = GetCourseMembership()) {
        membershipId = membership->id;
    }
    AttendanceCounters::Source source =
        AttendanceCounters::Source::Take(Services().data, CourseModel.id, membershipId);
    QString error;
    try {
        QCoro::Task<AttendanceCounters> counting =
            RunOnWorker([source = std::move(source)] { return AttendanceCounters::Count(source); });
        AttendanceCounters counters = co_await std::move(counting);
        if (!self) {
            co_return;
        }
        m_counters = std::move(counters);
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    if (!self) {
        co_return;
    }
    m_attendancesError =
        error.isEmpty() ? QString() : Resources::Format(Resources::AttendancesLoadFailed(), error);
    m_loadingGate = false;
    SetIsAttendancesLoading(false);
    Q_EMIT countersChanged();
    if (!error.isEmpty()) {
        throw InvalidOperationError(error);
    }
}

QString StudentInCourseViewModel::MissingNoExcuseCountPercent() const
{
    return AttendanceCounters::CountStringInPercent(m_counters.MissingNoExcuseCount,
                                                    m_counters.WeightedLessonCount);
}

QString StudentInCourseViewModel::MissingWithExcuseCountPercent() const
{
    return AttendanceCounters::CountStringInPercent(m_counters.MissingWithExcuseCount,
                                                    m_counters.WeightedLessonCount);
}

QString StudentInCourseViewModel::LateCountPercent() const
{
    return AttendanceCounters::CountStringInPercent(m_counters.LateCount, m_counters.LessonCount);
}

QString StudentInCourseViewModel::LateExcusedCountPercent() const
{
    return AttendanceCounters::CountStringInPercent(m_counters.LateExcusedCount, m_counters.LessonCount);
}

QString StudentInCourseViewModel::NoHomeworkCountPercent() const
{
    return AttendanceCounters::CountStringInPercent(m_counters.NoHomeworkCount, m_counters.LessonCount);
}

QString StudentInCourseViewModel::NoMaterialCountPercent() const
{
    return AttendanceCounters::CountStringInPercent(m_counters.NoMaterialCount, m_counters.LessonCount);
}

StudentInCourseRemarksViewModel* StudentInCourseViewModel::Remarks()
{
    if (m_remarks == nullptr) {
        const auto data = Services().data;
        const QList<vellora::Attendance> attendances =
            data.attendances->GetAttendancesWithRelevantInfo(CourseModel, GetStudent());
        const QList<vellora::Appointment> lessons = data.appointments->GetAppointments(CourseModel);
        const auto createAppointment = m_courseServices.createAppointment;
        m_remarks = new StudentInCourseRemarksViewModel(
            CourseModel, CourseColorExtensions::ShownColor(CourseModel.courseColor.value_or(QString())),
            GetStudent(), lessons, attendances,
            [data, createAppointment] {
                return std::make_unique<StudentInCourseRemarkViewModel>(data, createAppointment);
            },
            this);
    }
    return m_remarks;
}

bool StudentInCourseViewModel::HasRemarks()
{
    return !Remarks()->Remarks().isEmpty();
}

const QList<RemarkStatusSumViewModel*>& StudentInCourseViewModel::RemarkStatuus()
{
    if (!m_remarkStatuus) {
        const auto data = Services().data;
        QList<RemarkStatus> statuses = *data.attendances->RemarkStatusList();
        const QCollator collator{QLocale()};
        std::stable_sort(
            statuses.begin(), statuses.end(), [&collator](const RemarkStatus& x, const RemarkStatus& y) {
                return collator.compare(x.title.value_or(QString()), y.title.value_or(QString())) < 0;
            });
        const std::optional<CourseMembership>& membership = GetCourseMembership();
        const int lessonCount = static_cast<int>(data.appointments->GetAppointments(CourseModel).size());
        QList<RemarkStatusSumViewModel*> sums;
        for (const RemarkStatus& status : std::as_const(statuses)) {
            auto* sum = new RemarkStatusSumViewModel(*data.attendances, this);
            sum->RemarkStatus = status;
            sum->Student = GetStudent();
            sum->CourseMembership = membership.value_or(CourseMembership{});
            sum->LessonCount = lessonCount;
            sums << sum;
        }
        m_remarkStatuus = std::move(sums);
    }
    return *m_remarkStatuus;
}

QVariantList StudentInCourseViewModel::RemarkStatusObjects()
{
    QList<RemarkStatusSumViewModel*> shown;
    // The reusable remarks without icon are listed by title on each lesson instead.
    for (RemarkStatusSumViewModel* sum : RemarkStatuus()) {
        if (sum->HasIcon()) {
            shown << sum;
        }
    }
    return ObjectList(shown);
}

StudentInCourseGradesViewModel* StudentInCourseViewModel::Grades()
{
    if (m_grades == nullptr && m_courseServices.createGrades) {
        m_grades = m_courseServices.createGrades().release();
        m_grades->setParent(this);
        m_grades->Student = GetStudent();
        m_grades->Course = CourseModel;
        m_grades->StartLoadGrades();
    }
    return m_grades;
}

std::unique_ptr<GradingTreeViewModel> StudentInCourseViewModel::EditGradingTree()
{
    if (!m_courseServices.createGradingTree) {
        return nullptr;
    }
    std::unique_ptr<GradingTreeViewModel> tree = m_courseServices.createGradingTree();
    tree->SetCourse(CourseModel);
    tree->SetStudent(GetStudent());
    tree->SetMode(2);
    tree->Reset();
    return tree;
}

Command* StudentInCourseViewModel::ChooseTermCommand()
{
    return LazyCommand(
        m_chooseTerm, this, [this]() { return ChooseTerm(); },
        [this] {
            return Course() != nullptr && Services().data.courses->GetTerms(CourseModel.id).size() > 1 &&
                   m_courseServices.createChooseTerm && m_courseServices.dialogs != nullptr;
        });
}

QCoro::Task<void> StudentInCourseViewModel::ChooseTerm()
{
    IContentDialogService* dialogs = m_courseServices.dialogs;
    std::unique_ptr<IDialogViewModel> chooser = m_courseServices.createChooseTerm(CourseModel, GetStudent());
    DialogRequest request(chooser->DialogContext(), Resources::ChooseTerm(), CourseTemplates::ChooseTerm,
                          Resources::Choose(), chooser->DialogSaveCommand(), Resources::Cancel());
    co_await dialogs->ShowAsync(request);
}

bool StudentInCourseViewModel::CanSwitchContext() const
{
    return const_cast<StudentInCourseViewModel*>(this)->CourseViewModels().size() > 1;
}

void StudentInCourseViewModel::NavigateUp()
{
    if (Services().navigation != nullptr) {
        Services().navigation->NavigateToCourse(CourseModel, QString(), false);
    }
}

void StudentInCourseViewModel::ShowCommandExecute()
{
    Services().navigation->NavigateToStudent(CourseModel, GetStudent(), u"Views.StudentInCourseGradesView"_s);
}

} // namespace vellora
