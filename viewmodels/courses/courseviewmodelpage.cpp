// The parts of a course view model that only the course page uses: its lessons, its student rows
// and the commands of its menus (lessons, students, terms).
#include "viewmodels/courses/courseviewmodel.h"

#include "viewmodels/common/commands.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/courses/choosetermviewmodel.h"
#include "viewmodels/courses/coursemessages.h"
#include "viewmodels/courses/studentperformanceviewmodel.h"
#include "viewmodels/home/agendamenuitemscreator.h"
#include "viewmodels/schedule/addlessonviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/schedulemessages.h"
#include "viewmodels/shell/shellmessages.h"
#include "viewmodels/students/addstudenttocourseviewmodel.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studentspickerviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "localization/resources.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace vellora {

void CourseViewModel::SetDialogs(CourseViewModelDialogs dialogs)
{
    m_dialogs = std::move(dialogs);
    m_addLesson->raiseCanExecuteChanged();
    m_addStudent->raiseCanExecuteChanged();
    m_importStudents->raiseCanExecuteChanged();
    m_exportToExcel->raiseCanExecuteChanged();
}

// ---- Lessons ------------------------------------------------------------------------------------

QCoro::Task<void> CourseViewModel::LoadAgendaAppointments()
{
    if (!m_services) {
        co_return;
    }
    const CourseViewModelServices& services = *m_services;
    DataService& data = services.dataService;
    const AppointmentServices appointmentServices{data,
                                                  services.commandService,
                                                  services.dialogService,
                                                  services.messageBoxService,
                                                  services.navigationService,
                                                  services.messenger};
    auto* owner = new QObject(this);
    QList<AppointmentViewModel*> list;
    // One read of each rule, not one per lesson.
    QHash<int, AppointmentRule> rules;
    for (const Appointment& appointment : data.GetAppointments(m_course, true)) {
        auto rule = rules.constFind(appointment.appointmentruleFK);
        if (rule == rules.constEnd()) {
            const std::optional<AppointmentRule> stored = data.GetAppointmentRule(appointment);
            if (!stored) {
                continue; // a lesson without its series cannot be shown or changed
            }
            rule = rules.insert(appointment.appointmentruleFK, *stored);
        }
        auto* viewModel = new AppointmentViewModel(appointmentServices, owner);
        viewModel->Init(m_course, appointment, *rule, false);
        viewModel->SetMenuItemsCreator(m_menuItemsCreator);
        if (viewModel->HasGrades()) {
            viewModel->SetGradeText(QString());
        }
        list.append(viewModel);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const AppointmentViewModel* a, const AppointmentViewModel* b) {
                         return a->FirstDayWithTime() < b->FirstDayWithTime();
                     });
    // The views may still hold the previous entries until they take the new list.
    if (m_appointmentsOwner != nullptr) {
        m_appointmentsOwner->deleteLater();
    }
    m_appointmentsOwner = owner;
    m_appointments = std::move(list);
    m_hasAppointments = !m_appointments.isEmpty();
    m_agendaLoaded = true;
    Q_EMIT agendaAppointmentsChanged();
    m_continueCourse->raiseCanExecuteChanged();
    m_nextAppointment->raiseCanExecuteChanged();
    m_previousAppointment->raiseCanExecuteChanged();
}

std::optional<qsizetype> CourseViewModel::AppointmentPosition(const QVariant& appointment) const
{
    const auto* lesson = qobject_cast<const AppointmentViewModel*>(appointment.value<QObject*>());
    if (lesson == nullptr || !m_agendaLoaded) {
        return std::nullopt;
    }
    const int id = lesson->Appointment().id;
    const auto found =
        std::find_if(m_appointments.cbegin(), m_appointments.cend(),
                     [id](const AppointmentViewModel* a) { return a->Appointment().id == id; });
    return found == m_appointments.cend() ? -1 : found - m_appointments.cbegin();
}

bool CourseViewModel::canShowNextAppointment(const QVariant& appointment) const
{
    const std::optional<qsizetype> at = AppointmentPosition(appointment);
    return at && *at + 1 < m_appointments.size();
}

bool CourseViewModel::canShowPreviousAppointment(const QVariant& appointment) const
{
    const std::optional<qsizetype> at = AppointmentPosition(appointment);
    return at && *at > 0;
}

void CourseViewModel::ShowNeighbourAppointment(const QVariant& appointment, int step)
{
    if (step > 0 ? !canShowNextAppointment(appointment) : !canShowPreviousAppointment(appointment)) {
        return;
    }
    const qsizetype at = *AppointmentPosition(appointment) + step;
    m_services->messenger.Send(SelectAppointmentMessage{m_appointments.at(at)->Appointment()});
}

QCoro::Task<AppointmentViewModel*> CourseViewModel::GetNearestAgendaAppointment()
{
    if (!m_agendaLoaded) {
        co_await LoadAgendaAppointments();
    }
    const int index = NearestAppointmentIndex();
    co_return index < 0 ? nullptr : m_appointments.at(index);
}

int CourseViewModel::NearestAppointmentIndex() const
{
    const DateTime today = DateTime::Today();
    for (qsizetype i = 0; i < m_appointments.size(); ++i) {
        if (m_appointments.at(i)->FirstDay().Date() >= today) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QVariantList CourseViewModel::AgendaAppointmentObjects() const
{
    return ObjectList(m_appointments);
}

// ---- Students -----------------------------------------------------------------------------------

StudentPerformanceViewModel* CourseViewModel::MakeStudentRow(const Student& student)
{
    StudentServices services = m_studentServices;
    services.data = &m_services->dataService;
    services.commands = &m_services->commandService;
    services.settings = &m_settings;
    auto* studentViewModel = new StudentViewModel(services);
    studentViewModel->Init(student);
    auto* row = new StudentPerformanceViewModel(m_services->dataService, m_course, studentViewModel, this);
    row->Reload();
    return row;
}

QCoro::Task<void> CourseViewModel::LoadStudentRows(bool reload)
{
    if (!m_services || (m_rowsLoaded && !reload)) {
        co_return;
    }
    const QList<StudentPerformanceViewModel*> previous = m_studentRows;
    m_studentRows.clear();
    for (const Student& student : Students()) {
        m_studentRows.append(MakeStudentRow(student));
    }
    m_rowsLoaded = true;
    Q_EMIT studentRowsChanged();
    for (StudentPerformanceViewModel* row : previous) {
        row->deleteLater();
    }
}

void CourseViewModel::OnStudentChanged(const Student& student, int kind)
{
    if (kind == StudentChangedMessage::Changed) {
        for (StudentPerformanceViewModel* row : std::as_const(m_studentRows)) {
            if (row->StudentId() == student.id) {
                row->Student()->SetStudent(student);
            }
        }
        return;
    }
    // The sorted students are read again; the rows follow them without being rebuilt.
    m_students.reset();
    Q_EMIT studentsChanged();
    if (!m_rowsLoaded) {
        return;
    }
    const auto found =
        std::find_if(m_studentRows.begin(), m_studentRows.end(),
                     [&](const StudentPerformanceViewModel* row) { return row->StudentId() == student.id; });
    if (kind == StudentChangedMessage::Removed) {
        if (found != m_studentRows.end()) {
            StudentPerformanceViewModel* row = *found;
            m_studentRows.erase(found);
            Q_EMIT studentRowsChanged();
            row->deleteLater();
        }
        return;
    }
    if (found != m_studentRows.end()) {
        return; // already listed
    }
    const QList<Student>& sorted = Students();
    const auto place =
        std::find_if(sorted.begin(), sorted.end(), [&](const Student& s) { return s.id == student.id; });
    if (place == sorted.end()) {
        return; // the store does not have the membership
    }
    // The rows keep the order of the sorted students; the new one goes before the first row whose
    // student comes after it.
    qsizetype at = m_studentRows.size();
    for (auto next = place + 1; next != sorted.end() && at == m_studentRows.size(); ++next) {
        for (qsizetype i = 0; i < m_studentRows.size(); ++i) {
            if (m_studentRows.at(i)->StudentId() == next->id) {
                at = i;
                break;
            }
        }
    }
    m_studentRows.insert(at, MakeStudentRow(*place));
    Q_EMIT studentRowsChanged();
}

QVariantList CourseViewModel::StudentRowObjects() const
{
    return ObjectList(m_studentRows);
}

QVariantList CourseViewModel::AddStudentMenuItemObjects() const
{
    return ObjectList(m_addStudentMenuItems);
}

// ---- Commands of the page -----------------------------------------------------------------------

void CourseViewModel::RefreshTermCommands()
{
    m_continueCourse->raiseCanExecuteChanged();
    m_chooseTerm->raiseCanExecuteChanged();
    m_deleteTerm->raiseCanExecuteChanged();
}

QCoro::Task<void> CourseViewModel::AddLesson()
{
    const CourseViewModelServices services = *m_services;
    const vellora::Course course = m_course;
    auto factory = m_dialogs.addLesson;
    co_await Commands::AddLessonCommand(
        [factory, course](DateTime day) -> std::unique_ptr<IDialogViewModel> { return factory(course, day); },
        services.dialogService, DateTime::Today());
}

QCoro::Task<void> CourseViewModel::AddStudent()
{
    const CourseViewModelServices services = *m_services;
    const std::unique_ptr<AddStudentToCourseViewModel> dialog = m_dialogs.addStudent(m_course);
    co_await Commands::AddStudentCommandExecute(*dialog, services.dialogService, services.messenger);
}

QCoro::Task<void> CourseViewModel::ImportStudents()
{
    QPointer<CourseViewModel> self(this);
    const CourseViewModelServices services = *m_services;
    const int courseId = m_course.id;
    services.messenger.Send(AddStudentStartedMessage{});
    m_isPickerOpen = true;
    m_importStudents->raiseCanExecuteChanged();
    // The flag is cleared however the picker ends, also after a failure.
    struct Reopen
    {
        QPointer<CourseViewModel> viewModel;
        ~Reopen()
        {
            if (viewModel) {
                viewModel->m_isPickerOpen = false;
                viewModel->m_importStudents->raiseCanExecuteChanged();
            }
        }
    } reopen{self};

    const std::unique_ptr<StudentsPickerViewModel> dialog = m_dialogs.studentsPicker();
    StudentsPickerViewModel* picker = dialog.get();
    DialogRequest request;
    request.DataContext = dialog.get();
    request.Title = Resources::ImportStudents();
    request.Template = u"StudentsPickerTemplate"_s;
    request.PrimaryText = Resources::Choose();
    request.PrimaryCommand = picker != nullptr ? picker->SaveCommand() : nullptr;
    request.SecondaryText = Resources::Cancel();
    const int result = co_await services.dialogService.ShowAsync(std::move(request));
    if (result != 1 || picker == nullptr) {
        co_return;
    }
    QList<int> ids;
    if (picker->Mode() == StudentImportMode::ByName) {
        for (const StudentViewModel* student : picker->SelectedStudents()) {
            ids << student->Id();
        }
    } else if (picker->Mode() == StudentImportMode::ByCourse) {
        if (const std::optional<vellora::Course> source = picker->SelectedCourse()) {
            for (const Student& student : services.dataService.GetStudents(source->id)) {
                ids << student.id;
            }
        }
    } else {
        co_return;
    }
    if (ids.isEmpty()) {
        co_return;
    }
    const std::optional<QList<std::pair<vellora::Course, Student>>> added =
        co_await services.commandService.AddStudentsToCourse(courseId, ids);
    for (const auto& [course, student] : added.value_or(QList<std::pair<vellora::Course, Student>>())) {
        services.messenger.Send(StudentChangedMessage{student, course, StudentChangedMessage::Added});
    }
}

QCoro::Task<void> CourseViewModel::ContinueCourse()
{
    const CourseViewModelServices services = *m_services;
    const int courseId = m_course.id;
    const int result = co_await services.dialogService.ShowConfirmationDialog(
        Resources::ContinueCourse(), Resources::ContinueCourseDescription(),
        Resources::ContinueCourseButtonCommand(), Resources::Cancel());
    if (result != 1) {
        co_return;
    }
    const std::optional<vellora::Course> next = co_await services.commandService.ContinueCourse(courseId);
    if (next) {
        services.navigationService.NavigateToCourse(next->id, QString(), true);
    }
    services.messenger.Send(TermsChangedMessage{});
}

QCoro::Task<void> CourseViewModel::ChooseTerm()
{
    const CourseViewModelServices services = *m_services;
    ChooseTermViewModel chooser(services.dataService, m_settings, services.messenger);
    chooser.Init(m_course);
    DialogRequest request;
    request.DataContext = &chooser;
    request.Title = Resources::ChooseTerm();
    request.Template = u"ChooseTermTemplate"_s;
    request.PrimaryText = Resources::Choose();
    request.PrimaryCommand = chooser.ConfirmCommand();
    request.SecondaryText = Resources::Cancel();
    co_await services.dialogService.ShowAsync(std::move(request));
}

QCoro::Task<void> CourseViewModel::DeleteTerm()
{
    const CourseViewModelServices services = *m_services;
    const vellora::Course course = m_course;
    const int result = co_await services.dialogService.ShowConfirmationDialog(
        Resources::DeleteTerm(),
        Resources::Format(Resources::DeleteTermDescription(), DisplayCourseTermTitle()), Resources::Delete(),
        Resources::Cancel());
    if (result != 1) {
        co_return;
    }
    const std::optional<vellora::Course> root = services.dataService.GetRootCourse(course);
    co_await services.commandService.DeleteTerm(course.id);
    const QList<vellora::Course> terms = services.dataService.GetTerms(root ? root->id : course.id);
    if (!terms.isEmpty()) {
        services.navigationService.NavigateToCourse(terms.last().id, QString(), true);
    }
    services.messenger.Send(TermsChangedMessage{});
}

// ---- Neighbouring students ----------------------------------------------------------------------

std::optional<qsizetype> CourseViewModel::StudentPosition(const QVariant& student) const
{
    const auto* shown = qobject_cast<const StudentViewModel*>(student.value<QObject*>());
    if (shown == nullptr) {
        return std::nullopt;
    }
    const int id = shown->GetStudent().id;
    const QList<Student>& students = Students();
    const auto found =
        std::find_if(students.cbegin(), students.cend(), [id](const Student& s) { return s.id == id; });
    return found == students.cend() ? -1 : found - students.cbegin();
}

bool CourseViewModel::canShowNextStudent(const QVariant& student) const
{
    const std::optional<qsizetype> at = StudentPosition(student);
    return at && *at + 1 < Students().size();
}

bool CourseViewModel::canShowPreviousStudent(const QVariant& student) const
{
    const std::optional<qsizetype> at = StudentPosition(student);
    return at && *at > 0;
}

void CourseViewModel::ShowNeighbourStudent(const QVariant& student, int step)
{
    if (step > 0 ? !canShowNextStudent(student) : !canShowPreviousStudent(student)) {
        return;
    }
    const qsizetype at = *StudentPosition(student) + step;
    m_services->messenger.Send(SelectStudentMessage{Students().at(at), std::nullopt});
}

// ---- The attendance legend ----------------------------------------------------------------------

void CourseViewModel::SetIsShowingLegend(bool showing)
{
    if (m_isShowingLegend != showing) {
        m_isShowingLegend = showing;
        Q_EMIT isShowingLegendChanged();
        m_showLegend->raiseCanExecuteChanged();
    }
}

QCoro::Task<void> CourseViewModel::ShowAttendanceLegend()
{
    QPointer<CourseViewModel> self(this);
    IContentDialogService& dialogs = m_services->dialogService;
    SetIsShowingLegend(true);
    DialogRequest request;
    request.DataContext = this;
    request.Title = Resources::AttendanceLegend();
    request.Template = u"AttendanceLegendTemplate"_s;
    request.PrimaryText = Resources::Close();
    // The legend can be opened again after any end of the dialog, also a failed one.
    std::exception_ptr failure;
    try {
        co_await dialogs.ShowAsync(std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        SetIsShowingLegend(false);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace vellora
