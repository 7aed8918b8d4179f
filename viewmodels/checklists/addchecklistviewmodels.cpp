/*
 * Holds the input of the dialogs that add a checklist, a to-do list or a preparation list, and
 * saves it through the command service. The core class keeps course, title and date and decides
 * when saving is allowed; the derived classes add the to-do text and an optional appointment, and
 * each writes its own record. Init() comes first and sets the course and which fields are shown.
 * Changes to the course, title or to-do text make the save command check again whether it can run.
 */
#include "viewmodels/checklists/addchecklistviewmodels.h"

#include "common/stringextensions.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/pickerday.h"
#include "viewmodels/courses/courseviewmodel.h"

#include "common/naturalsortcomparer.h"
#include "contracts/icommandservice.h"
#include "localization/resources.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

AddCoreChecklistViewModel::AddCoreChecklistViewModel(const ChecklistServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_selectedDate(DateTime::Today())
{}

AddCoreChecklistViewModel::~AddCoreChecklistViewModel() = default;

// A given course gets a wrapper of its own that is not part of Courses(). Without one, the course
// choice is shown and the first entry of the list is selected, or none if the list is empty.
void AddCoreChecklistViewModel::Init(const std::optional<vellora::Course>& course)
{
    if (course) {
        auto* chosen = new CourseViewModel(m_services.settings, this);
        chosen->SetTermTextSource(*m_services.data.courses);
        chosen->SetCourse(*course);
        chosen->UpdateVisibility();
        m_selectedCourseTaken = true;
        SetSelectedCourse(chosen);
        return;
    }
    SetShowCourseSelection(true);
    const QList<CourseViewModel*>& courses = Courses();
    m_selectedCourseTaken = true;
    SetSelectedCourse(courses.isEmpty() ? nullptr : courses.first());
}

void AddCoreChecklistViewModel::SetTitle(const QString& title)
{
    if (AssignAndNotify(m_title, title, this, &AddCoreChecklistViewModel::titleChanged)) {
        RaiseCanSave();
    }
}

// The list is read on the first call and kept, so selections can be compared by pointer. Courses
// added later do not appear in it.
const QList<CourseViewModel*>& AddCoreChecklistViewModel::Courses()
{
    if (!m_courses) {
        QList<vellora::Course> records = m_services.data.courses->GetCourses(false, false);
        NaturalSortComparer order;
        // Natural order puts "Class 2" before "Class 10". A course without a title sorts as an
        // empty one, and equal titles keep the order in which they were read.
        std::stable_sort(
            records.begin(), records.end(), [&order](const vellora::Course& a, const vellora::Course& b) {
                return order.Compare(a.title.value_or(QString()), b.title.value_or(QString())) < 0;
            });
        QList<CourseViewModel*> courses;
        for (const vellora::Course& record : std::as_const(records)) {
            auto* course = new CourseViewModel(m_services.settings, this);
            course->SetTermTextSource(*m_services.data.courses);
            course->SetCourse(record);
            course->UpdateVisibility();
            courses.append(course);
        }
        m_courses = courses;
    }
    return *m_courses;
}

QVariantList AddCoreChecklistViewModel::CourseObjects()
{
    return ObjectList(Courses());
}

// The flag tells "nothing chosen yet" from "chosen: none". Only the first case falls back to the
// first course; a null set through SetSelectedCourse() stays null. The fallback is assigned
// without a signal, because this is a getter that bindings may be reading.
CourseViewModel* AddCoreChecklistViewModel::SelectedCourse()
{
    if (!m_selectedCourseTaken) {
        m_selectedCourseTaken = true;
        const QList<CourseViewModel*>& courses = Courses();
        m_selectedCourse = courses.isEmpty() ? nullptr : courses.first();
    }
    return m_selectedCourse;
}

void AddCoreChecklistViewModel::SetSelectedCourse(CourseViewModel* course)
{
    m_selectedCourseTaken = true;
    if (AssignAndNotify(m_selectedCourse, course, this, &AddCoreChecklistViewModel::selectedCourseChanged)) {
        RaiseCanSave();
    }
}

// Compares pointers, so the wrapper that Init() makes for a given course yields -1, even if the
// same course is in the list.
int AddCoreChecklistViewModel::SelectedCourseIndex()
{
    return static_cast<int>(Courses().indexOf(SelectedCourse()));
}

// An index outside the list clears the selection: with three courses, 0 to 2 select one, while -1
// and 3 select none.
void AddCoreChecklistViewModel::SetSelectedCourseIndex(int index)
{
    const QList<CourseViewModel*>& courses = Courses();
    SetSelectedCourse(index >= 0 && index < courses.size() ? courses.at(index) : nullptr);
}

// The "no course" entry counts as a selection in the dialog but has no record behind it, so it is
// answered like no selection.
std::optional<vellora::Course> AddCoreChecklistViewModel::SelectedCourseRecord()
{
    CourseViewModel* course = SelectedCourse();
    if (course == nullptr || qobject_cast<DummySelectionItemViewModel*>(course) != nullptr) {
        return std::nullopt;
    }
    return course->Course();
}

void AddCoreChecklistViewModel::SetSelectedDate(const DateTime& date)
{
    const DateTime day = date.Date();
    AssignAndNotify(m_selectedDate, day, this, &AddCoreChecklistViewModel::selectedDateChanged);
}

QDateTime AddCoreChecklistViewModel::SelectedQDate() const
{
    return PickerDateTime(m_selectedDate);
}

// An invalid date leaves the old day in place. Only the calendar parts are taken over, so the
// picker's time of day and time zone cannot shift the day.
void AddCoreChecklistViewModel::SetSelectedQDate(const QDateTime& date)
{
    if (date.isValid()) {
        SetSelectedDate(DateTime(date.date().year(), date.date().month(), date.date().day()));
    }
}

void AddCoreChecklistViewModel::SetShowCourseSelection(bool show)
{
    AssignAndNotify(m_showCourseSelection, show, this,
                    &AddCoreChecklistViewModel::showCourseSelectionChanged);
}

void AddCoreChecklistViewModel::SetShowDateSelection(bool show)
{
    AssignAndNotify(m_showDateSelection, show, this, &AddCoreChecklistViewModel::showDateSelectionChanged);
}

void AddCoreChecklistViewModel::SetShowTitle(bool show)
{
    AssignAndNotify(m_showTitle, show, this, &AddCoreChecklistViewModel::showTitleChanged);
}

Command* AddCoreChecklistViewModel::SaveCommand()
{
    return LazyCommand(
        m_save, this, [this]() { return SaveCommandExecute(); }, [this] { return CanSaveCommand(); });
}

// SelectedCourse() falls back to the first course, so this check can be what loads the course
// list.
bool AddCoreChecklistViewModel::CanSaveCommand()
{
    return SelectedCourse() != nullptr && !StringExtensions::IsBlank(m_title);
}

void AddCoreChecklistViewModel::RaiseCanSave()
{
    SaveCommand()->raiseCanExecuteChanged();
}

// A checklist must belong to a real course; without a record nothing is written.
QCoro::Task<void> AddChecklistViewModel::SaveCommandExecute()
{
    const std::optional<vellora::Course> course = SelectedCourseRecord();
    if (!course) {
        co_return;
    }
    // Named values of the parameters' types: the command keeps references to them while it runs.
    const std::optional<QString> title = Title();
    const DateTime day = SelectedDate().Date();
    co_await m_services.commands.AddChecklist(course->id, title, day);
}

// With an appointment, the list takes its first day, and the fields for date and title are hidden.
// The base runs first, so the course is settled before that.
void AddTodoListViewModel::Init(const std::optional<vellora::Course>& course,
                                const std::optional<vellora::Appointment>& appointment)
{
    AddCoreChecklistViewModel::Init(course);
    m_appointment = appointment;
    if (appointment) {
        SetSelectedDate(appointment->firstDay);
        SetShowDateSelection(false);
        SetShowTitle(false);
    }
}

void AddTodoListViewModel::SetTodos(const QString& todos)
{
    if (AssignAndNotify(m_todos, todos, this, &AddTodoListViewModel::todosChanged)) {
        RaiseCanSave();
    }
}

// Puts a "no course" entry in front, so three courses give four entries and the real ones start at
// index 1. An empty list stays empty. The base must be called by its qualified name; a plain call
// would end up here again.
const QList<CourseViewModel*>& AddTodoListViewModel::Courses()
{
    if (!m_courses) {
        AddCoreChecklistViewModel::Courses();
        if (!m_courses->isEmpty() &&
            qobject_cast<DummySelectionItemViewModel*>(m_courses->first()) == nullptr) {
            m_courses->prepend(
                new DummySelectionItemViewModel(m_services.settings, Resources::TodoListNoCourse(), this));
        }
    }
    return *m_courses;
}

bool AddTodoListViewModel::CanSaveCommand()
{
    return AddCoreChecklistViewModel::CanSaveCommand() && !m_todos.isEmpty();
}

// An id of -1 tells the command that there is no course or no appointment.
QCoro::Task<void> AddTodoListViewModel::SaveCommandExecute()
{
    const std::optional<vellora::Course> course = SelectedCourseRecord();
    const int courseId = course ? course->id : -1;
    const int appointmentId = m_appointment ? m_appointment->id : -1;
    const std::optional<QString> title = Title();
    const DateTime day = SelectedDate().Date();
    // A copy, so typing on while the command runs does not change what is being saved.
    const std::optional<QString> todos = m_todos;
    co_await m_services.commands.AddTodoList(courseId, appointmentId, title, day, todos);
}

// Course and title are not required here: a missing course is saved as -1, and the title is a
// fixed text.
bool AddPreparationListViewModel::CanSaveCommand()
{
    return !Todos().isEmpty();
}

QCoro::Task<void> AddPreparationListViewModel::SaveCommandExecute()
{
    // Nothing entered makes no list: an empty list would hide the way to enter preparations.
    if (StringExtensions::IsBlank(Todos())) {
        co_return;
    }
    const std::optional<vellora::Course> course = SelectedCourseRecord();
    const int courseId = course ? course->id : -1;
    const int appointmentId = m_appointment ? m_appointment->id : -1;
    const std::optional<QString> title = Resources::Preparations();
    const DateTime day = SelectedDate().Date();
    const std::optional<QString> todos = Todos();
    co_await m_services.commands.AddTodoList(courseId, appointmentId, title, day, todos);
    // Reached only once the command has finished; blank input or an exception from the command
    // ends the method without this signal.
    Q_EMIT Saved();
}

} // namespace vellora
