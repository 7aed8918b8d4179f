/*
 * Keeps the list of all students, with course filters, search and a detail pane, and lets students
 * be added and deleted. LoadItems reads courses and students and builds the sets of ids that
 * Accepts later tests each row against; MakeDetail then builds the pane for a row. Changes come
 * back as messages to the page class at the end, which updates single rows or loads the list again
 * and then applies the navigation parameter. Commands that wait for a dialog copy what they need
 * first, because the list may be gone when the dialog closes.
 */
#include "viewmodels/studentpages/studentsmasterdetailviewmodel.h"

#include "viewmodels/common/commands.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/masterdetailselection.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/courses/addstudenttocourseviewmodel.h"
#include "viewmodels/courses/courseselectionviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studentsortingviewmodel.h"

#include "contracts/icommandservice.h"
#include "contracts/icoursemembershipdataservice.h"
#include "contracts/igradingdataservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

#include <QPointer>

#include <algorithm>

namespace vellora {

// Passes a default Editing on. The methods that add, delete, sort or offer menus test its members
// before using them and do nothing when one is not set.
StudentsMasterDetailViewModel::StudentsMasterDetailViewModel(const StudentServices& services, QObject* parent)
    : StudentsMasterDetailViewModel(services, Editing{}, parent)
{}

StudentsMasterDetailViewModel::StudentsMasterDetailViewModel(const StudentServices& services, Editing editing,
                                                             QObject* parent)
    : MasterDetailViewModel(parent)
    , m_services(services)
    , m_editing(std::move(editing))
    , m_all(new StudentListModel(services, this))
{
    // The menu entry passes only the student's id, and the row is looked up when the command runs.
    // A row that has disappeared since the menu was made is simply not found, and nothing happens.
    m_deleteStudentCommand = new Command(
        [this](QVariant parameter) -> QCoro::Task<void> {
            if (const StudentViewModel* row = m_all->Find(parameter.toInt())) {
                co_await DeleteStudent(row->GetStudent());
            }
        },
        {}, this);
    // Both signals lead to the same method, because either the pane or the filter may be the last
    // to change.
    connect(this, &MasterDetailViewModel::detailChanged, this,
            &StudentsMasterDetailViewModel::SelectFilteredCourse);
    connect(this, &MasterDetailViewModel::selectedFilterChanged, this,
            &StudentsMasterDetailViewModel::SelectFilteredCourse);
}

StudentsMasterDetailViewModel::~StudentsMasterDetailViewModel() = default;

QList<QObject*> StudentsMasterDetailViewModel::AllItems() const
{
    QList<QObject*> rows;
    for (StudentViewModel* row : m_all->Rows()) {
        rows << row;
    }
    return rows;
}

// Menus and the multiple selection are dropped first, since the rows they refer to may be deleted
// further down. The coroutine never suspends, so the list is complete when the call returns. The
// filters are set before Refresh, which has to work with the new ones.
QCoro::Task<void> StudentsMasterDetailViewModel::LoadItems()
{
    ClearMultiSelection();
    DropMenus();
    const auto data = m_services.data;
    // The first filter carries no course id, which Accepts takes as no restriction by course.
    QList<ItemFilterViewModel*> filters{
        new ItemFilterViewModel(Resources::AllCourses(), QString(), std::nullopt, this)};
    m_courseStudents.clear();
    m_activeStudents.clear();
    // Hidden courses are neither filters nor make their students active.
    QList<Course> courses = data.courses->GetCourses(false, false);
    // A missing title sorts as an empty one, ahead of the others. The sort is stable, so courses
    // with equal titles keep the order in which the store returned them.
    std::stable_sort(courses.begin(), courses.end(), [](const Course& x, const Course& y) {
        return QString::localeAwareCompare(x.title.value_or(QString()), y.title.value_or(QString())) < 0;
    });
    for (const Course& course : std::as_const(courses)) {
        filters << new ItemFilterViewModel(course.title.value_or(QString()),
                                           course.courseColor.value_or(QString()), course.id, this);
        // The lookup creates the entry even for a course without students, which then has an empty
        // set. m_activeStudents becomes the union of these sets: with students 1 and 2 in one
        // course and 2 and 7 in another it holds 1, 2 and 7.
        QSet<int>& students = m_courseStudents[course.id];
        for (const Student& student : data.students->GetStudents(course.id)) {
            students.insert(student.id);
            m_activeStudents.insert(student.id);
        }
    }
    // Students that did not change keep their rows: the list shown and the photos it loaded stay.
    const QList<Student> students = data.students->GetStudents(std::nullopt);
    const bool kept = m_all->Keeps(students);
    if (!kept) {
        // The shown rows let go of the old rows before these are deleted.
        FilteredItems()->Reset({});
        m_all->Reset(students);
    }
    SetFilters(std::move(filters));
    Refresh(true);
    if (kept) {
        // As with rows made anew: the list read again opens at its first row, not at the one
        // chosen before it was read, and with a pane read anew. The row is the same; what the pane
        // shows of it (courses, grades, attendance) may have changed since.
        const QList<QObject*>& shown = FilteredItems()->Rows();
        QObject* first = shown.isEmpty() ? nullptr : shown.front();
        // The selection would not change in this case, so the pane is rebuilt directly instead of
        // through a new selection.
        if (first != nullptr && first == SelectedItem()) {
            RebuildDetail();
        } else {
            SetSelectedItem(first);
        }
    }
    co_return;
}

// The pane works with its own view model of the student, not with the row, so it has to be updated
// separately. That happens even when the list reported no change.
void StudentsMasterDetailViewModel::UpdateStudentName(const vellora::Student& student)
{
    if (m_all->Update(student)) {
        // The name may move the row; it stays the same row and stays selected.
        Refresh(true);
    }
    if (auto* detail = qobject_cast<StudentDetailViewModel*>(Detail())) {
        if (detail->Student()->Id() == student.id) {
            detail->Student()->SetStudent(student);
        }
    }
}

// Unlike a new name, a new picture plays no part in Accepts, so the list is not refreshed. Row and
// pane each load the picture for themselves.
void StudentsMasterDetailViewModel::UpdateStudentImage(const vellora::Student& student)
{
    if (StudentViewModel* row = m_all->Find(student.id)) {
        row->ReloadPicture(student);
    }
    if (auto* detail = qobject_cast<StudentDetailViewModel*>(Detail())) {
        if (detail->Student()->Id() == student.id) {
            detail->Student()->ReloadPicture(student);
        }
    }
}

void StudentsMasterDetailViewModel::RefreshDetail()
{
    const auto* old = qobject_cast<StudentDetailViewModel*>(Detail());
    std::optional<int> shown;
    if (old != nullptr && old->SelectedCourse() != nullptr) {
        // The id is copied because the old pane, and the selected course inside it, must not be
        // used after RebuildDetail.
        shown = old->SelectedCourse()->Course.id;
    }
    // A page above may have changed grades: the rebuilt detail reads the trees of the store's
    // current lists.
    RebuildDetail();
    if (auto* detail = qobject_cast<StudentDetailViewModel*>(Detail()); detail != nullptr && shown) {
        detail->ShowCourse(*shown);
    }
}

void StudentsMasterDetailViewModel::Refresh(bool keepSelection)
{
    // Each read asks the settings' store anew: once for each of the school's students, the reads
    // were a good part of a refresh.
    m_activeOnly = m_services.settings->FilterForActiveStudents();
    MasterDetailViewModel::Refresh(keepSelection);
}

// A row must pass all three tests. Under a course filter the test for active students hides nobody
// extra, because every student of a filter's course is in m_activeStudents as well. A course id
// without an entry yields an empty set and so no rows.
bool StudentsMasterDetailViewModel::Accepts(QObject* row, const ItemFilterViewModel* filter,
                                            const QString& search) const
{
    const auto* student = qobject_cast<StudentViewModel*>(row);
    if (student == nullptr) {
        return false;
    }
    if (m_activeOnly && !m_activeStudents.contains(student->Id())) {
        return false;
    }
    if (filter != nullptr && filter->CourseId() &&
        !m_courseStudents.value(*filter->CourseId()).contains(student->Id())) {
        return false;
    }
    // Each name alone, so that a search never matches across the two.
    return search.isEmpty() || student->FirstName().contains(search, Qt::CaseInsensitive) ||
           student->LastName().contains(search, Qt::CaseInsensitive);
}

// Anything that is not a student row has the id 0.
int StudentsMasterDetailViewModel::IdOf(QObject* row) const
{
    const auto* student = qobject_cast<StudentViewModel*>(row);
    return student != nullptr ? student->Id() : 0;
}

// The pane is built from a copy of the row's data and has this object as its parent. Without a
// membership service it gets an aggregate that holds nothing but the student, so it opens without
// courses.
DetailViewModel* StudentsMasterDetailViewModel::MakeDetail(QObject* row)
{
    const auto* student = qobject_cast<StudentViewModel*>(row);
    if (student == nullptr) {
        return nullptr;
    }
    auto* detail = new StudentDetailViewModel(m_services, m_editing.detail, student->GetStudent(), this);
    // The expansion state is shared and kept per student id, outside the pane. When the pane is
    // rebuilt or the student is selected again, the new pane receives the same map and the grades
    // open as they were left.
    std::shared_ptr<QHash<int, bool>>& expanded = m_expandedGrades[student->Id()];
    if (!expanded) {
        expanded = std::make_shared<QHash<int, bool>>();
    }
    detail->KeepExpandedGradesIn(expanded);
    if (m_editing.detail.memberships != nullptr) {
        detail->Init(*m_editing.detail.memberships->GetStudentCourse(student->GetStudent()));
    } else {
        StudentCourseAggregate alone;
        alone.Student = student->GetStudent();
        detail->Init(alone);
    }
    return detail;
}

// When the list is filtered by a course, the pane should show that same course. Nothing is sent if
// the student is not in it or if it is already selected, so a change of pane and filter together
// does not announce the course twice.
void StudentsMasterDetailViewModel::SelectFilteredCourse()
{
    const ItemFilterViewModel* filter = SelectedFilter();
    auto* detail = qobject_cast<StudentDetailViewModel*>(Detail());
    if (filter == nullptr || !filter->CourseId() || detail == nullptr ||
        m_editing.detail.messenger == nullptr ||
        detail->StudentCourse().GetCourse(*filter->CourseId()) == nullptr) {
        return;
    }
    const CourseTermViewModel* selected = detail->Header()->CourseSelection()->SelectedCourse();
    if (selected != nullptr && selected->Course().id == *filter->CourseId()) {
        return;
    }
    const CourseAggregate* chain = detail->StudentCourse().GetCourse(*filter->CourseId());
    m_editing.detail.messenger->Send(StudentDetailSelectedCourseChangedMessage{chain->Course});
}

void StudentsMasterDetailViewModel::SortItems()
{
    m_all->Sort();
}

// The caller gets null when there is no messenger to announce a new sort order. Otherwise this
// object is the parent and deletes the result.
QObject* StudentsMasterDetailViewModel::CreateSorting()
{
    if (m_editing.messenger == nullptr) {
        return nullptr;
    }
    return new StudentSortingViewModel(*m_services.settings, *m_editing.messenger, *this, this);
}

// Menus are made on first request and kept by student id, so asking again returns the same entries
// until DropMenus clears them. The id given to the entry is what the delete command uses to find
// the row.
QVariantList StudentsMasterDetailViewModel::menuItemsOf(QObject* row)
{
    const auto* student = qobject_cast<StudentViewModel*>(row);
    if (student == nullptr || m_editing.dialogs == nullptr) {
        return {};
    }
    QList<MenuItemViewModel*>& menu = m_menus[student->Id()];
    if (menu.isEmpty()) {
        menu << new MenuItemViewModel(Resources::Delete(), m_deleteStudentCommand, student->Id(), this);
    }
    return ObjectList(menu);
}

void StudentsMasterDetailViewModel::DropMenus()
{
    for (const QList<MenuItemViewModel*>& menu : std::as_const(m_menus)) {
        for (MenuItemViewModel* item : menu) {
            // An open menu may still show the entry.
            item->deleteLater();
        }
    }
    m_menus.clear();
}

// The student is taken by value, since the row it came from may be deleted while the dialog is
// open. Only the answer 1 deletes; any other leaves everything as it is.
QCoro::Task<void> StudentsMasterDetailViewModel::DeleteStudent(vellora::Student student)
{
    if (m_editing.dialogs == nullptr) {
        co_return;
    }
    QPointer<StudentsMasterDetailViewModel> self(this);
    // This copy and the reference below live in the coroutine's frame, so the deletion still runs
    // if the list is destroyed while the dialog is open.
    const Editing editing = m_editing;
    ICommandService& commands = *m_services.commands;
    const int answer = co_await editing.dialogs->ShowConfirmationDialog(
        Resources::DeleteStudentHeader(),
        Resources::Format(Resources::DeleteStudentMessage(), StudentExtensions::FullName(student)),
        Resources::Delete(), Resources::Cancel());
    if (answer != 1) {
        co_return;
    }
    co_await commands.DeleteStudent(student.id);
    // With a messenger the page reloads the list on this message, and no member of this object is
    // touched. Only the direct reload needs self.
    if (editing.messenger != nullptr) {
        editing.messenger->Send(ReloadStudentMasterDetailMessage{});
    } else if (self) {
        co_await LoadItems();
    }
}

// Adds students through the dialog and then selects the first one added. self is checked after
// both waits, because each of them may outlast the list. If nobody was added, the list is not read
// again.
QCoro::Task<void> StudentsMasterDetailViewModel::AddItemCommandExecute()
{
    if (!m_editing.addStudent || m_editing.dialogs == nullptr || m_editing.messenger == nullptr) {
        co_return;
    }
    QPointer<StudentsMasterDetailViewModel> self(this);
    const Editing editing = m_editing;
    const std::unique_ptr<AddStudentToCourseViewModel> viewModel = editing.addStudent();
    viewModel->SetShowCourseSelection(true);
    co_await Commands::AddStudentCommandExecute(*viewModel, *editing.dialogs, *editing.messenger);
    const std::optional<vellora::Student> added = viewModel->FirstAddedStudent();
    if (!added || !self) {
        co_return;
    }
    co_await LoadItems();
    if (self) {
        if (StudentViewModel* row = m_all->Find(added->id)) {
            SetSelectedItem(row);
        }
    }
}

// The ids are collected before the dialog opens, because a reload while it is open may delete the
// selected rows. A student selected twice counts once, in the question as well as in the deletion.
QCoro::Task<void> StudentsMasterDetailViewModel::DeleteSelectedItemsCommandExecute()
{
    if (m_editing.dialogs == nullptr || SelectedItems().isEmpty()) {
        co_return;
    }
    QPointer<StudentsMasterDetailViewModel> self(this);
    const Editing editing = m_editing;
    ICommandService& commands = *m_services.commands;
    QList<int> ids;
    for (QObject* row : SelectedItems()) {
        if (const auto* student = qobject_cast<StudentViewModel*>(row);
            student != nullptr && !ids.contains(student->Id())) {
            ids << student->Id();
        }
    }
    const int answer = co_await editing.dialogs->ShowConfirmationDialog(
        Resources::DeleteStudentsHeader(), Resources::Format(Resources::DeleteStudentsMessage(), ids.size()),
        Resources::Delete(), Resources::Cancel());
    if (answer != 1) {
        co_return;
    }
    const std::optional<QList<int>> studentIds = ids;
    co_await commands.DeleteStudents(studentIds);
    if (!self) {
        co_return;
    }
    co_await ReloadAfterDelete();
}

// The list and the messenger are held by reference and must outlive the page; the destructor still
// uses the messenger. The handlers start Reload without awaiting it.
StudentsMasterDetailPage::StudentsMasterDetailPage(StudentsMasterDetailViewModel& list, Messenger& messenger,
                                                   QObject* parent)
    : QObject(parent)
    , m_list(list)
    , m_messenger(messenger)
{
    m_messenger.Register<StudentNameChangedMessage>(this, [this](const StudentNameChangedMessage& message) {
        m_list.UpdateStudentName(message.Student);
    });
    m_messenger.Register<StudentImageChangedMessage>(this, [this](const StudentImageChangedMessage& message) {
        m_list.UpdateStudentImage(message.Student);
    });
    m_messenger.Register<ReloadStudentMasterDetailMessage>(
        this, [this](const ReloadStudentMasterDetailMessage&) { Reload(); });
    // Only a deleted grade can change which students a list shows.
    m_messenger.Register<StudentGradeChangedMessage>(this, [this](const StudentGradeChangedMessage& message) {
        if (message.Kind == StudentGradeChangedMessage::GradeDeleted) {
            Reload();
        }
    });
}

StudentsMasterDetailPage::~StudentsMasterDetailPage()
{
    m_messenger.UnregisterAll(this);
}

QString StudentsMasterDetailPage::Title() const
{
    return Resources::Students();
}

// A function-local static: all pages share this one value, and it outlives each of them. The
// reference lets Init overwrite it.
std::optional<QString>& StudentsMasterDetailPage::NavigationParameter()
{
    static std::optional<QString> parameter;
    return parameter;
}

// A parameter that is not a string clears the value left by an earlier navigation, so an old
// student is not selected again. The parameter is set before Reload because LoadState reads it
// there.
QCoro::Task<void> StudentsMasterDetailPage::Init(QVariant parameter)
{
    NavigationParameter() = parameter.typeId() == QMetaType::QString
                                ? std::optional<QString>(parameter.toString())
                                : std::nullopt;
    if (m_buildLegacyList) {
        m_buildLegacyList();
    }
    co_await Reload();
}

// Only the pane is rebuilt. Changes to the rows arrive through the messages registered in the
// constructor, even while another page is on top.
QCoro::Task<void> StudentsMasterDetailPage::Reinit()
{
    m_list.RefreshDetail();
    co_return;
}

// The parameter is applied only after the rows and filters exist. It is not cleared afterwards, so
// a later reload selects the same course and student again.
QCoro::Task<void> StudentsMasterDetailPage::Reload()
{
    QPointer<StudentsMasterDetailPage> self(this);
    co_await m_list.LoadItems();
    if (self) {
        LoadState();
    }
}

void StudentsMasterDetailPage::LoadState()
{
    const std::optional<QString>& parameter = NavigationParameter();
    if (!parameter || parameter->isEmpty()) {
        return;
    }
    const auto [courseId, studentId] = MasterDetailSelection::StudentParameter::Parse(*parameter);
    if (courseId) {
        // One entry is added for each filter in the same order, including the empty one for all
        // courses, so a position in this list is also a filter index.
        QList<std::optional<int>> filterCourses;
        for (const ItemFilterViewModel* filter : m_list.Filters()) {
            filterCourses << filter->CourseId();
        }
        m_list.SetSelectedFilterIndex(MasterDetailSelection::FilterOf(filterCourses, *courseId));
    }
    if (studentId) {
        // The position found among the ids is used on AllItems, so both must list the students in
        // the same order. A student who no longer exists gives a negative position and clears the
        // selection.
        const int row = MasterDetailSelection::RowOf(m_list.AllIds(), studentId);
        m_list.SetSelectedItem(row >= 0 ? m_list.AllItems().at(row) : nullptr);
    }
}

} // namespace vellora
