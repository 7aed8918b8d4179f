/*
 * Keeps the course list, filters it by visibility and search text, and makes the detail for a
 * chosen row. Adding and deleting run through dialogs and report their results as messages. The
 * page object receives these and either reloads the whole list or changes a single row. Around a
 * reload it suspends its selection memory, then selects the remembered course again by id, because
 * the row objects may be new.
 */
#include "viewmodels/courses/coursesmasterdetailviewmodel.h"

#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/courses/coursesortingviewmodel.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "common/naturalsortcomparer.h"
#include "contracts/icommandservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QLoggingCategory>

#include <algorithm>

namespace vellora {

Q_LOGGING_CATEGORY(lcCourseList, "vellora.courses.list")

CoursesMasterDetailViewModel::CoursesMasterDetailViewModel(Services services, QObject* parent)
    : MasterDetailViewModel(parent)
    , m_services(std::move(services))
    , m_all(new CourseListModel(m_services.settings, this))
{
    // The course services are optional; without them the add and delete commands return at once.
    if (m_services.courses) {
        m_all->SetServices(*m_services.courses);
    }
}

CoursesMasterDetailViewModel::~CoursesMasterDetailViewModel() = default;

QList<QObject*> CoursesMasterDetailViewModel::AllItems() const
{
    QList<CourseViewModel*> courses;
    for (int row = 0; row < m_all->rowCount(); ++row) {
        courses << m_all->At(row);
    }
    // The tile list puts hidden courses last; this list is one order by title, hidden ones within.
    NaturalSortComparer order;
    // The sort is stable: courses whose titles compare equal keep the order of the model.
    std::stable_sort(courses.begin(), courses.end(),
                     [&order](const CourseViewModel* x, const CourseViewModel* y) {
                         return order.Compare(x->Title(), y->Title()) < 0;
                     });
    return QList<QObject*>(courses.begin(), courses.end());
}

QCoro::Task<void> CoursesMasterDetailViewModel::LoadItems()
{
    // The shown rows let go of the old rows before these are deleted.
    ClearMultiSelection();
    FilteredItems()->Reset({});
    m_all->Reset(m_services.data.courses->GetCourses(false, true));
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
    // The detail is matched by id on its own, whether or not the list had a row to update.
    if (auto* detail = qobject_cast<CourseDetailViewModel*>(Detail())) {
        if (detail->Course()->CourseId() == course.id) {
            detail->Update(course);
        }
    }
}

void CoursesMasterDetailViewModel::ShowHideCourse(const Course& course)
{
    // Refreshes whatever Update returns, because Accepts has to judge the row's visibility again.
    m_all->Update(course);
    Refresh(true);
}

void CoursesMasterDetailViewModel::RemoveCourse(int courseId)
{
    // The row is only noted here and leaves the multi-selection after the loop, so the selection
    // does not change while it is walked. It must leave before Remove takes it out of the model.
    QObject* row = nullptr;
    for (QObject* each : SelectedItems()) {
        if (IdOf(each) == courseId) {
            row = each;
        }
    }
    if (row != nullptr) {
        removeItemsFromMultiSelection({row});
    }
    if (m_all->Remove(courseId)) {
        Refresh(true);
    }
}

// Passes a row that is a course, is visible under the current setting and matches the search. The
// filter argument is ignored, as the single filter set by LoadItems covers all courses.
bool CoursesMasterDetailViewModel::Accepts(QObject* row, const ItemFilterViewModel*,
                                           const QString& search) const
{
    auto* course = qobject_cast<CourseViewModel*>(row);
    if (course == nullptr) {
        return false;
    }
    // The rows follow the setting as it is now (the sorting panel changes it); their opacity tells
    // hidden ones apart.
    course->UpdateVisibility();
    if (!course->IsVisibleInUI()) {
        return false;
    }
    if (search.isEmpty()) {
        return true;
    }
    // Both sides are upper-cased, so "mat" finds "Mathematics" in the title or subtitle. Blanks
    // are not trimmed: a lone blank matches just texts that contain one.
    const QString query = search.toUpper();
    return course->Title().toUpper().contains(query) || course->Subtitle().toUpper().contains(query);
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
    CourseDetailViewModel::Services services{m_services.data,
                                             m_services.settings,
                                             m_services.courses ? &m_services.courses->messenger : nullptr,
                                             m_services.createCourse,
                                             m_services.createPerformance,
                                             m_services.options};
    auto* detail = new CourseDetailViewModel(std::move(services), shown->Course(), this);
    // Loading is not awaited, so the detail is returned at once and may get its terms later. A
    // failure is logged and does not reach the caller. The id is captured by value because the row
    // may be gone by then.
    detail->Load().then([] {},
                        [id = shown->CourseId()](const std::exception& error) {
                            qCWarning(lcCourseList)
                                << "The terms of course" << id << "could not be shown:" << error.what();
                        });
    return detail;
}

QObject* CoursesMasterDetailViewModel::CreateSorting()
{
    return new CourseSortingViewModel(m_services.settings, *this, this);
}

QCoro::Task<void> CoursesMasterDetailViewModel::AddItemCommandExecute()
{
    if (!m_services.addCourse || !m_services.courses) {
        co_return;
    }
    // Held by the coroutine until the dialog closes, since the request uses its context and
    // commands.
    const std::unique_ptr<IDialogViewModel> viewModel = m_services.addCourse();
    DialogRequest request(viewModel->DialogContext(), Resources::AddCourse(), CourseTemplates::AddCourse,
                          Resources::Add(), viewModel->DialogSaveCommand(), Resources::Cancel(),
                          viewModel->DialogCancelCommand());
    // The new course reaches the list through CourseAddedMessage.
    co_await m_services.courses->dialogService.ShowAsync(request);
}

QCoro::Task<void> CoursesMasterDetailViewModel::DeleteSelectedItemsCommandExecute()
{
    if (!m_services.courses || SelectedItems().isEmpty()) {
        co_return;
    }
    // The services and the chosen courses are copied because the list and its rows may be
    // destroyed while the dialog or the deletion is awaited.
    const CourseViewModelServices services = *m_services.courses;
    QPointer<CoursesMasterDetailViewModel> self(this);
    QList<Course> courses;
    for (QObject* row : SelectedItems()) {
        if (const auto* course = qobject_cast<CourseViewModel*>(row)) {
            courses << course->Course();
        }
    }
    const int answer = co_await services.dialogService.ShowConfirmationDialog(
        Resources::DeleteCourseHeader(), Resources::Format(Resources::DeleteCoursesMessage(), courses.size()),
        Resources::Delete(), Resources::Cancel());
    // Any answer other than 1 leaves the store untouched.
    if (answer != 1) {
        co_return;
    }
    QList<int> ids;
    for (const Course& course : std::as_const(courses)) {
        ids << course.id;
    }
    const std::optional<QList<int>> courseIds = ids;
    co_await services.commandService.DeleteCourses(courseIds);
    // Sent after the store has deleted the courses; if that throws, no message goes out. For
    // courses 4 and 9 there are two deletion messages, then one schedule update and one list
    // reload.
    for (const Course& course : std::as_const(courses)) {
        services.messenger.Send(course, CourseDeletedToken);
    }
    services.messenger.Send(UpdateScheduleMessage{});
    services.messenger.Send(ReloadCourseMasterDetailMessage{});
    // The messages use the local copies and go out even if the list is gone; the list's own reload
    // needs it alive.
    if (!self) {
        co_return;
    }
    co_await ReloadAfterDelete();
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
    m_messenger.Register<DialogsVisibleMessage>(this, [this](const DialogsVisibleMessage& message) {
        // The search panel is the opposite of the dialogs: IsVisible true while the panel shows
        // hides it and signals once. A repeated message finds the values already opposite and does
        // nothing.
        if (m_searchPanelVisible == message.IsVisible) {
            m_searchPanelVisible = !message.IsVisible;
            Q_EMIT isSearchPanelVisibleChanged();
        }
    });
    // A course deleted from its row's menu leaves the list. Reading the list again would free every
    // row's view model at once, also the one the open delete question binds while its command runs.
    m_messenger.Register<Course>(
        this, [this](const Course& course) { m_list.RemoveCourse(course.id); }, CourseDeletedToken);
}

CoursesMasterDetailPage::~CoursesMasterDetailPage()
{
    // The handlers capture this page, so they must not outlive it.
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
    // Off while the rows are replaced, so the passing selection changes are not taken for the
    // user's choice. RestoreSelection turns it on again.
    m_memory.SetTracking(false);
    co_await m_list.Load();
    if (self) {
        RestoreSelection();
    }
}

void CoursesMasterDetailPage::RestoreSelection()
{
    m_memory.SetTracking(false);
    // Without a remembered course the selection stays as loading left it, and tracking still
    // resumes below.
    if (MasterDetailSelection::CourseMemory::LastSelectedCourseId()) {
        const int row = m_memory.Restore(m_list.AllIds());
        // The row is a position in AllIds used on AllItems, so both must have the same order: 2
        // selects the third course. A negative row clears the selection.
        m_list.SetSelectedItem(row >= 0 ? m_list.AllItems().at(row) : nullptr);
    }
    m_memory.SetTracking(true);
}

} // namespace vellora
