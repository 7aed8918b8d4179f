#include "viewmodels/courses/coursesmasterdetailviewmodel.h"

#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/coursemessages.h"
#include "viewmodels/shell/shellmessages.h"

#include "core/dataservice.h"
#include "localization/resources.h"

namespace vellora {

CourseDetailViewModel::CourseDetailViewModel(std::unique_ptr<CourseViewModel> course, QObject* parent)
    : DetailViewModel(parent)
    , m_course(std::move(course))
{}

CourseDetailViewModel::~CourseDetailViewModel() = default;

void CourseDetailViewModel::Update(const vellora::Course& course)
{
    m_course->SetCourse(course);
    m_course->UpdateVisibility();
}

QCoro::Task<void> CourseDetailViewModel::Load()
{
    co_await m_course->LoadStudentRows(false);
}

CoursesMasterDetailViewModel::CoursesMasterDetailViewModel(Services services, QObject* parent)
    : MasterDetailViewModel(parent)
    , m_services(std::move(services))
    , m_all(new CourseListModel(m_services.settings, this))
{
    if (m_services.courses) {
        m_all->SetServices(*m_services.courses);
    }
}

CoursesMasterDetailViewModel::~CoursesMasterDetailViewModel() = default;

QList<QObject*> CoursesMasterDetailViewModel::AllItems() const
{
    QList<QObject*> rows;
    for (int row = 0; row < m_all->rowCount(); ++row) {
        rows << m_all->At(row);
    }
    return rows;
}

QCoro::Task<void> CoursesMasterDetailViewModel::LoadItems()
{
    // The shown rows let go of the old rows before these are deleted.
    FilteredItems()->Reset({});
    m_all->Reset(m_services.data.GetCourses(false, true));
    SetFilters({new ItemFilterViewModel(Resources::AllCourses(), QString(), std::nullopt, this)});
    Refresh(true);
    co_return;
}

void CoursesMasterDetailViewModel::UpdateCourse(const Course& course)
{
    if (m_all->Update(course)) {
        // The title may move the row; it stays the same row and stays selected.
        Refresh(true);
    }
    if (auto* detail = qobject_cast<CourseDetailViewModel*>(Detail())) {
        if (detail->Course()->CourseId() == course.id) {
            detail->Update(course);
        }
    }
}

void CoursesMasterDetailViewModel::ShowHideCourse(const Course& course)
{
    m_all->Update(course);
    Refresh(true);
}

bool CoursesMasterDetailViewModel::Accepts(QObject* row, const ItemFilterViewModel*,
                                           const QString& search) const
{
    const auto* course = qobject_cast<CourseViewModel*>(row);
    if (course == nullptr || !course->IsVisibleInUI()) {
        return false;
    }
    return search.isEmpty() || course->DisplayTitle().contains(search, Qt::CaseInsensitive);
}

int CoursesMasterDetailViewModel::IdOf(QObject* row) const
{
    const auto* course = qobject_cast<CourseViewModel*>(row);
    return course != nullptr ? course->CourseId() : 0;
}

DetailViewModel* CoursesMasterDetailViewModel::MakeDetail(QObject* row)
{
    const auto* shown = qobject_cast<CourseViewModel*>(row);
    if (shown == nullptr || !m_services.createCourse) {
        return nullptr;
    }
    std::unique_ptr<CourseViewModel> course = m_services.createCourse();
    course->SetCourse(shown->Course());
    course->UpdateVisibility();
    auto* detail = new CourseDetailViewModel(std::move(course), this);
    detail->Load();
    return detail;
}

CoursesMasterDetailPage::CoursesMasterDetailPage(CoursesMasterDetailViewModel& list, Messenger& messenger,
                                                 QObject* parent)
    : QObject(parent)
    , m_list(list)
    , m_messenger(messenger)
{
    connect(&m_list, &MasterDetailViewModel::selectedItemChanged, this, [this] {
        const auto* course = qobject_cast<CourseViewModel*>(m_list.SelectedItem());
        m_memory.SelectionChanged(course != nullptr ? std::optional<int>(course->CourseId()) : std::nullopt);
    });
    m_messenger.Register<CourseAddedMessage>(this, [this](const CourseAddedMessage&) { Reload(); });
    m_messenger.Register<ReloadCourseMasterDetailMessage>(
        this, [this](const ReloadCourseMasterDetailMessage&) { Reload(); });
    m_messenger.Register<ShowHideCourseMessage>(
        this, [this](const ShowHideCourseMessage& message) { m_list.ShowHideCourse(message.Course); });
    m_messenger.Register<CourseChangedMessage>(
        this, [this](const CourseChangedMessage& message) { m_list.UpdateCourse(message.Course); });
}

CoursesMasterDetailPage::~CoursesMasterDetailPage()
{
    m_messenger.UnregisterAll(this);
}

QString CoursesMasterDetailPage::Title() const
{
    return Resources::Courses();
}

QCoro::Task<void> CoursesMasterDetailPage::Init(QVariant)
{
    co_await Reload();
}

QCoro::Task<void> CoursesMasterDetailPage::Reload()
{
    QPointer<CoursesMasterDetailPage> self(this);
    m_memory.SetTracking(false);
    co_await m_list.LoadItems();
    if (self) {
        RestoreSelection();
    }
}

void CoursesMasterDetailPage::RestoreSelection()
{
    m_memory.SetTracking(false);
    if (MasterDetailSelection::CourseMemory::LastSelectedCourseId()) {
        const int row = m_memory.Restore(m_list.AllIds());
        m_list.SetSelectedItem(row >= 0 ? m_list.AllItems().at(row) : nullptr);
    }
    m_memory.SetTracking(true);
}

} // namespace vellora
