/*
 * Lets the teacher pick a course, a day and one of that day's appointments, and on save works on
 * that appointment or first creates a lesson for the day. A change of day rebuilds the appointment
 * list and its selection, and changes that affect saving make the save command ask CanSave()
 * again. Init() has to run before saving, since it sets the course record that Save() reads.
 * Saving suspends several times, and the dialog may be gone after each of them, so Save() works on
 * local copies and checks a guarded pointer.
 */
#include "viewmodels/schedule/addimplicitappointmentcreationdialogviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/common/pickerday.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "common/datetimeextensions.h"
#include "common/error.h"
#include "contracts/icommandservice.h"

#include <QPointer>

namespace vellora {

AddImplicitAppointmentCreationDialogViewModel::AddImplicitAppointmentCreationDialogViewModel(
    AppointmentServices services, IRequestScopeFactory& factory, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_factory(factory)
{
    // Created here because the setters below use m_save without a null check.
    m_save = new Command([this]() { return Save(); }, [this] { return CanSave(); }, this);
    m_cancelSave = new Command([this] { m_services.messenger.Send(CloseDialogMessage{this}); }, {}, this);
}

AddImplicitAppointmentCreationDialogViewModel::~AddImplicitAppointmentCreationDialogViewModel() = default;

void AddImplicitAppointmentCreationDialogViewModel::Init(const std::optional<Course>& course,
                                                         const std::optional<Appointment>& appointment)
{
    if (course) {
        // A hidden course or one of an earlier term works too, though the list would not offer it.
        m_selectedCourse = m_factory.CreateCourses({*course}, this).constFirst();
        m_selectedRecord = *course;
    } else {
        m_showCourseSelection = true;
        // Courses() also fills m_courseRecords, so it must run before the next statement reads
        // them. Without any course both selections stay empty and CanSave() refuses.
        m_selectedCourse = Courses().value(0, nullptr);
        m_selectedRecord =
            m_courseRecords.isEmpty() ? std::nullopt : std::optional(m_courseRecords.constFirst());
    }
    if (appointment) {
        m_selectedDate = appointment->firstDay.Date();
        m_selectedAppointment = new AppointmentViewModel(m_services, this);
        m_selectedAppointment->Init(std::nullopt, *appointment, std::nullopt, false);
        // A given appointment fixes the day, and m_appointments stays empty, so
        // SelectedAppointmentIndex() is -1 although an appointment is selected.
        return;
    }
    m_showAppointmentSelection = true;
    m_selectedDate = DateTime::Today();
    LoadAppointments();
    m_selectedAppointment = m_appointments.value(0, nullptr);
}

// Loads the choices on first use and keeps them. Records and view models share their order, so one
// index serves both lists.
const QList<CourseViewModel*>& AddImplicitAppointmentCreationDialogViewModel::Courses()
{
    if (!m_courses) {
        m_courseRecords = m_factory.CourseChoices(false, false);
        // An owner of its own keeps the courses apart from the dialog's other children, such as
        // the commands; CourseObjects() lists all children of this owner.
        m_courseOwner = new QObject(this);
        m_courses = m_factory.CreateCourses(m_courseRecords, m_courseOwner);
    }
    return *m_courses;
}

QVariantList AddImplicitAppointmentCreationDialogViewModel::CourseObjects()
{
    Courses();
    return ObjectList(m_courseOwner->children());
}

// The index must be valid, as at() does not tolerate one out of range; SetSelectedCourseIndex()
// checks it first.
void AddImplicitAppointmentCreationDialogViewModel::SelectCourseAt(qsizetype index)
{
    CourseViewModel* course = Courses().at(index);
    if (course == m_selectedCourse) {
        return;
    }
    m_selectedCourse = course;
    // View model and record change together before anyone is told, so a handler never meets the
    // course of one with the record of the other.
    m_selectedRecord = m_courseRecords.at(index);
    Q_EMIT selectedCourseChanged();
    SelectedCourseChanged();
    m_save->raiseCanExecuteChanged();
}

int AddImplicitAppointmentCreationDialogViewModel::SelectedCourseIndex() const
{
    // Compares pointers, so a course handed to Init() gives -1 even if the list holds the same
    // course.
    return m_courses ? static_cast<int>(m_courses->indexOf(m_selectedCourse)) : -1;
}

void AddImplicitAppointmentCreationDialogViewModel::SetSelectedCourseIndex(int index)
{
    if (index >= 0 && index < Courses().size()) {
        SelectCourseAt(index);
    }
}

void AddImplicitAppointmentCreationDialogViewModel::SetSelectedDate(const DateTime& date)
{
    // Picking the same day again keeps the chosen appointment, because the list is not rebuilt.
    if (date.Date() == m_selectedDate.Date()) {
        return;
    }
    m_selectedDate = date.Date();
    Q_EMIT selectedDateChanged();
    ResetAppointments();
}

QDateTime AddImplicitAppointmentCreationDialogViewModel::SelectedQDateTime() const
{
    return PickerDateTime(m_selectedDate);
}

void AddImplicitAppointmentCreationDialogViewModel::SetSelectedQDateTime(const QDateTime& date)
{
    // A value that yields no day leaves the selected date as it was.
    if (const std::optional<DateTime> day = PickedLocalDay(date)) {
        SetSelectedDate(*day);
    }
}

QString AddImplicitAppointmentCreationDialogViewModel::SelectedDateWeekday() const
{
    return DateTimeExtensions::DayOfWeekToString(m_selectedDate, false);
}

// Only appends, so a reload has to clear the list first. An appointment counts for its first day
// alone: one from Monday to Wednesday is found on Monday, not on Tuesday.
void AddImplicitAppointmentCreationDialogViewModel::LoadAppointments()
{
    if (!m_selectedRecord) {
        return;
    }
    const Course course = *m_selectedRecord;
    for (const Appointment& appointment : m_services.data.appointments->GetAppointments(course)) {
        if (appointment.firstDay.Date() == m_selectedDate.Date()) {
            auto* viewModel = new AppointmentViewModel(m_services, this);
            viewModel->Init(course, appointment, std::nullopt, false);
            m_appointments.append(viewModel);
        }
    }
}

void AddImplicitAppointmentCreationDialogViewModel::ResetAppointments()
{
    // The rows may still be read by the view that is being told of the change.
    for (AppointmentViewModel* appointment : std::as_const(m_appointments)) {
        appointment->deleteLater();
    }
    m_appointments.clear();
    m_selectedAppointment = nullptr;
    LoadAppointments();
    // The first appointment of the day is preselected; on a day without one this is null, and
    // Save() creates a lesson. The signals follow only now, when list and selection fit together.
    m_selectedAppointment = m_appointments.value(0, nullptr);
    Q_EMIT appointmentsChanged();
    Q_EMIT selectedAppointmentChanged();
    m_save->raiseCanExecuteChanged();
}

QVariantList AddImplicitAppointmentCreationDialogViewModel::AppointmentObjects() const
{
    return ObjectList(m_appointments);
}

void AddImplicitAppointmentCreationDialogViewModel::SetSelectedAppointment(AppointmentViewModel* appointment)
{
    if (!AssignAndNotify(m_selectedAppointment, appointment, this,
                         &AddImplicitAppointmentCreationDialogViewModel::selectedAppointmentChanged)) {
        return;
    }
    m_save->raiseCanExecuteChanged();
}

int AddImplicitAppointmentCreationDialogViewModel::SelectedAppointmentIndex() const
{
    return static_cast<int>(m_appointments.indexOf(m_selectedAppointment));
}

void AddImplicitAppointmentCreationDialogViewModel::SetSelectedAppointmentIndex(int index)
{
    // An index outside the list, such as -1, clears the selection.
    SetSelectedAppointment(m_appointments.value(index, nullptr));
}

bool AddImplicitAppointmentCreationDialogViewModel::CanSave() const
{
    // Never a lesson without a course: with no course to choose there is nothing to save.
    if (m_isSaveRunning || m_selectedCourse == nullptr) {
        return false;
    }
    // Where there are appointments one must be chosen; otherwise Save() can create the lesson
    // itself.
    return !HasAppointments() || m_selectedAppointment != nullptr;
}

void AddImplicitAppointmentCreationDialogViewModel::SetIsSaveRunning(bool running)
{
    if (AssignAndNotify(m_isSaveRunning, running, this,
                        &AddImplicitAppointmentCreationDialogViewModel::isSaveRunningChanged)) {
        m_save->raiseCanExecuteChanged();
    }
}

QCoro::Task<void> AddImplicitAppointmentCreationDialogViewModel::Save()
{
    // Turns null when the dialog is destroyed, which can happen while this coroutine is suspended
    // or a message is being handled.
    const QPointer<AddImplicitAppointmentCreationDialogViewModel> self(this);
    SetIsSaveRunning(true);
    const AppointmentServices services = m_services;
    // The record is present here because CanSave() demands a selected course, and both are set
    // together.
    const Course course = *m_selectedRecord;
    const bool withAttendances = CreatesMissingAttendances();
    try {
        Appointment lesson;
        if (m_selectedAppointment != nullptr) {
            lesson = m_selectedAppointment->Appointment();
            // An existing lesson needs a separate call for its attendances, while a new one gets
            // them from the call that creates it.
            if (withAttendances) {
                co_await services.commands.CreateMissingAttendances(course.id, lesson.id);
            }
        } else {
            const DateTime day = m_selectedDate;
            std::optional<Appointment> created =
                co_await services.commands.CreateAdHocLesson(course.id, day, withAttendances);
            if (!created) {
                throw InvalidOperationError(QStringLiteral("The lesson of the day could not be created"));
            }
            lesson = *created;
            // Sent before the check for the dialog: the lesson is stored even if the dialog has
            // gone, and these lines use local copies only.
            services.messenger.Send(CourseAppointmentsChangedMessage{course});
            services.messenger.Send(UpdateScheduleMessage{});
        }
        if (!self) {
            co_return;
        }
        co_await PerformSave(course, lesson);
        if (!self) {
            co_return;
        }
        SendUpdates();
        // Closing may destroy the dialog during the call, hence another check before navigating.
        services.messenger.Send(CloseDialogMessage{this});
        if (!self) {
            co_return;
        }
        co_await NavigateToConcreteView(course, lesson);
    } catch (...) {
        // The dialog stays usable, so the teacher can try again; the command shows the error.
        if (self) {
            SetIsSaveRunning(false);
        }
        throw;
    }
    // After the last wait the dialog may be gone too, and then no member may be touched.
    if (self) {
        SetIsSaveRunning(false);
    }
}

} // namespace vellora
