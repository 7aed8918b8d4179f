/*
 * Runs the students page: a filterable list with a detail pane, and the page object that ties both
 * to the program's messages. LoadItems rebuilds the rows, the filters and a table of course
 * members, from which Accepts later decides whether a row is shown. The detail pane wraps the
 * student in a view model separate from the list's row, so name and photo changes have to be
 * applied to both. After a reload the page applies the course and student of its navigation
 * parameter again.
 */
#include "viewmodels/students/studentsmasterdetailviewmodel.h"

#include "viewmodels/common/masterdetailselection.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/shell/shellmessages.h"
#include "viewmodels/students/studentmessages.h"

#include "core/dataservice.h"
#include "localization/resources.h"

namespace vellora {

StudentDetailViewModel::StudentDetailViewModel(const StudentServices& services,
                                               const vellora::Student& student, QObject* parent)
    : DetailViewModel(parent)
    , m_student(new StudentViewModel(services, this))
{
    m_student->Init(student);
}

QVariantList StudentDetailViewModel::CourseObjects() const
{
    QVariantList courses;
    for (CourseViewModel* course : m_student->CourseViewModels()) {
        courses << QVariant::fromValue<QObject*>(course);
    }
    return courses;
}

StudentsMasterDetailViewModel::StudentsMasterDetailViewModel(const StudentServices& services, QObject* parent)
    : MasterDetailViewModel(parent)
    , m_services(services)
    , m_all(new StudentListModel(services, this))
{}

StudentsMasterDetailViewModel::~StudentsMasterDetailViewModel() = default;

QList<QObject*> StudentsMasterDetailViewModel::AllItems() const
{
    QList<QObject*> rows;
    for (StudentViewModel* row : m_all->Rows()) {
        rows << row;
    }
    return rows;
}

QCoro::Task<void> StudentsMasterDetailViewModel::LoadItems()
{
    // The shown rows let go of the old rows before these are deleted.
    FilteredItems()->Reset({});
    DataService& data = *m_services.data;
    // The first filter carries no course id, which Accepts takes as no restriction by course.
    QList<ItemFilterViewModel*> filters{
        new ItemFilterViewModel(Resources::AllCourses(), QString(), std::nullopt, this)};
    m_courseStudents.clear();
    for (const Course& course : data.GetCourses(false, true)) {
        filters << new ItemFilterViewModel(course.title.value_or(QString()),
                                           course.courseColor.value_or(QString()), course.id, this);
        // The member ids are gathered once per load, so filtering needs no read of the store for
        // each row.
        QSet<int>& students = m_courseStudents[course.id];
        for (const Student& student : data.GetStudents(course.id)) {
            students.insert(student.id);
        }
    }
    m_all->Reset(data.GetStudents(std::nullopt));
    SetFilters(std::move(filters));
    // Comes last, when the rows, the filters and the member table all belong to the same load.
    Refresh(true);
    // Nothing in the body waits; this statement is what makes the function a coroutine and gives
    // callers a task to await.
    co_return;
}

void StudentsMasterDetailViewModel::UpdateStudentName(const vellora::Student& student)
{
    if (m_all->Update(student)) {
        // The name may move the row; it stays the same row and stays selected.
        Refresh(true);
    }
    // The pane may be empty or show someone else, so both its type and the student's id are
    // checked before it is changed.
    if (auto* detail = qobject_cast<StudentDetailViewModel*>(Detail())) {
        if (detail->Student()->Id() == student.id) {
            detail->Student()->SetStudent(student);
        }
    }
}

void StudentsMasterDetailViewModel::UpdateStudentImage(const vellora::Student& student)
{
    // Accepts does not look at the photo, so the set of shown rows cannot change and no Refresh
    // follows, unlike after a new name.
    if (StudentViewModel* row = m_all->Find(student.id)) {
        row->ReloadPicture(student);
    }
    if (auto* detail = qobject_cast<StudentDetailViewModel*>(Detail())) {
        if (detail->Student()->Id() == student.id) {
            detail->Student()->ReloadPicture(student);
        }
    }
}

bool StudentsMasterDetailViewModel::Accepts(QObject* row, const ItemFilterViewModel* filter,
                                            const QString& search) const
{
    const auto* student = qobject_cast<StudentViewModel*>(row);
    if (student == nullptr) {
        return false;
    }
    // A course missing from the table yields an empty set, so its filter accepts nobody. A row has
    // to pass this test and the search below.
    if (filter != nullptr && filter->CourseId() &&
        !m_courseStudents.value(*filter->CourseId()).contains(student->Id())) {
        return false;
    }
    // The match may lie anywhere in the name and ignores case: "ann" finds "Hannah".
    return search.isEmpty() || student->DisplayName().contains(search, Qt::CaseInsensitive);
}

int StudentsMasterDetailViewModel::IdOf(QObject* row) const
{
    const auto* student = qobject_cast<StudentViewModel*>(row);
    return student != nullptr ? student->Id() : 0;
}

DetailViewModel* StudentsMasterDetailViewModel::MakeDetail(QObject* row)
{
    const auto* student = qobject_cast<StudentViewModel*>(row);
    // The cast also gives null for a null row, so without a row there is no detail.
    if (student == nullptr) {
        return nullptr;
    }
    return new StudentDetailViewModel(m_services, student->GetStudent(), this);
}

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
    // The handlers capture this page, so they must be gone before it is.
    m_messenger.UnregisterAll(this);
}

QString StudentsMasterDetailPage::Title() const
{
    return Resources::Students();
}

std::optional<QString>& StudentsMasterDetailPage::NavigationParameter()
{
    // A single value shared by all instances of the page; it outlives each of them until the next
    // Init overwrites it.
    static std::optional<QString> parameter;
    return parameter;
}

QCoro::Task<void> StudentsMasterDetailPage::Init(QVariant parameter)
{
    // Anything but a QString clears what an earlier visit left behind, and LoadState then leaves
    // the selection alone.
    NavigationParameter() = parameter.typeId() == QMetaType::QString
                                ? std::optional<QString>(parameter.toString())
                                : std::nullopt;
    co_await Reload();
}

QCoro::Task<void> StudentsMasterDetailPage::Reload()
{
    // The page may be destroyed while the list loads, so its members are touched after the wait
    // only if this pointer is still set.
    QPointer<StudentsMasterDetailPage> self(this);
    co_await m_list.LoadItems();
    if (self) {
        LoadState();
    }
}

void StudentsMasterDetailPage::LoadState()
{
    // The parameter is read but not used up, so a later reload, such as the one after a deleted
    // grade, applies the same course and student again.
    const std::optional<QString>& parameter = NavigationParameter();
    if (!parameter || parameter->isEmpty()) {
        return;
    }
    const auto [courseId, studentId] = MasterDetailSelection::StudentParameter::Parse(*parameter);
    if (courseId) {
        // Collected in filter order, with an empty entry for the filter of all courses, so that a
        // position in this list is also the index of the filter.
        QList<std::optional<int>> filterCourses;
        for (const ItemFilterViewModel* filter : m_list.Filters()) {
            filterCourses << filter->CourseId();
        }
        m_list.SetSelectedFilterIndex(MasterDetailSelection::FilterOf(filterCourses, *courseId));
    }
    if (studentId) {
        // The index found among the ids is used on AllItems, so both must list the rows in the
        // same order. A student who is no longer listed gives -1, and null is passed as the
        // selection.
        const int row = MasterDetailSelection::RowOf(m_list.AllIds(), studentId);
        m_list.SetSelectedItem(row >= 0 ? m_list.AllItems().at(row) : nullptr);
    }
}

} // namespace vellora
