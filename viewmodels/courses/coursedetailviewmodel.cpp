/*
 * Holds the state of a course page: the course itself and one child view model per term of its
 * class, newest first. Load() rebuilds the terms, selects the one that is the course and reads its
 * students. All terms are built at once, but LoadedTerms() hands out only the first until the
 * command for the rest has run. A term makes its menu, performance grid and grading tree when they
 * are first asked for and owns them from then on.
 */
#include "viewmodels/courses/coursedetailviewmodel.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/courses/coursetermtexts.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"

#include "common/error.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

#include <QPointer>

namespace vellora {

// Takes over the course view model, but only keeps the performance factory, which
// StudentsPerformance() calls on first use.
CourseDetailTermViewModel::CourseDetailTermViewModel(
    std::unique_ptr<CourseViewModel> term, QString title, bool isCurrent,
    std::function<StudentsPerformanceViewModel*(QObject* parent)> performance, QObject* parent)
    : QObject(parent)
    , m_term(std::move(term))
    , m_title(std::move(title))
    , m_isCurrent(isCurrent)
    , m_makePerformance(std::move(performance))
{}

CourseDetailTermViewModel::~CourseDetailTermViewModel() = default;

const QList<MenuItemViewModel*>& CourseDetailTermViewModel::MenuItems()
{
    // Built once with this term's own commands, so an entry acts on the term whose menu was
    // opened, whichever term is selected.
    if (!m_menuItems) {
        m_menuItems = QList<MenuItemViewModel*>{
            new MenuItemViewModel(Resources::AddStudentHeader(), m_term->AddStudentCommand(), {}, this),
            new MenuItemViewModel(Resources::AddExistingStudent(), m_term->ShowImportStudentDialogCommand(),
                                  {}, this),
            new MenuItemSeparatorViewModel(this),
            new MenuItemViewModel(Resources::ExportToExcel(), m_term->ExportToExcelCommand(), {}, this),
            new MenuItemViewModel(Resources::SendMailToCourse(), m_term->SendMailToAllStudentsCommand(), {},
                                  this),
            new MenuItemViewModel(Resources::ContinueCourse(), m_term->ContinueCourseCommand(), {}, this),
            new MenuItemViewModel(Resources::DeleteTerm(), m_term->ShowDeleteTermFlyoutCommand(), {}, this),
        };
    }
    return *m_menuItems;
}

QVariantList CourseDetailTermViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

QCoro::Task<void> CourseDetailTermViewModel::UpdateStudents()
{
    QPointer<CourseDetailTermViewModel> self(this);
    co_await m_term->LoadStudentRows(true);
    // A grid not yet made is skipped, since StudentsPerformance() reads the students itself when
    // it makes one. self comes first because the term may have been deleted during the wait.
    if (self && m_performance != nullptr && m_performance->IsLoaded()) {
        co_await m_performance->LoadStudents(true);
    }
}

// Returns null when no factory was given. The pointer is stored before loading starts, so a
// further call during the read gets the same grid and starts no second one.
StudentsPerformanceViewModel* CourseDetailTermViewModel::StudentsPerformance()
{
    if (m_performance == nullptr && m_makePerformance) {
        m_performance = m_makePerformance(this);
        m_performance->SetCourse(m_term->Course());
        // Not awaited, as the caller needs the grid at once and may see it still empty. A failure
        // has no caller to reach, so it is logged here.
        m_performance->LoadStudents(true).then(
            [] {},
            [](const std::exception& error) {
                qWarning("The students of the term could not be loaded: %s", error.what());
            });
    }
    return m_performance;
}

CourseDetailGradingTreeViewModel* CourseDetailTermViewModel::GradingTree()
{
    if (m_gradingTree == nullptr && m_term->GradingFactories().detailGradingTree) {
        std::unique_ptr<CourseDetailGradingTreeViewModel> tree =
            m_term->GradingFactories().detailGradingTree();
        // The unique_ptr still owns the tree during Load(): if that throws, the tree is destroyed
        // and the member stays null, so the next call tries again. After release() the Qt parent
        // takes over ownership.
        tree->Load(m_term->Course());
        m_gradingTree = tree.release();
        m_gradingTree->setParent(this);
    }
    return m_gradingTree;
}

CourseDetailViewModel::CourseDetailViewModel(Services services, const vellora::Course& course,
                                             QObject* parent)
    : DetailViewModel(parent)
    , m_services(std::move(services))
    , m_course(m_services.createCourse())
{
    m_course->SetCourse(course);
    m_course->UpdateVisibility();
    // The course's first student brings the grade settings, its last one removed takes them away.
    // Its members change the list once read, the count before.
    for (const auto changed : {&CourseViewModel::studentsChanged, &CourseViewModel::studentCountChanged}) {
        connect(m_course.get(), changed, this, &CourseDetailViewModel::hasStudentsChanged);
    }
    // Reads nothing: the terms already exist and clearing the flag lets LoadedTerms() return them
    // all. The selection is signalled too, as its index is looked up in that list. A second run
    // does nothing.
    m_loadAllTerms = new Command(
        [this] {
            if (m_hasUnloadedTerms) {
                m_hasUnloadedTerms = false;
                Q_EMIT termsChanged();
                Q_EMIT selectedTermChanged();
            }
        },
        {}, this);
}

CourseDetailViewModel::~CourseDetailViewModel() = default;

// Refreshes the page's own course only; the term entries keep their data until LoadAllTerms()
// builds them anew.
void CourseDetailViewModel::Update(const vellora::Course& course)
{
    m_course->SetCourse(course);
    m_course->UpdateVisibility();
}

// Swaps in a fresh set of terms and selects the course's own. The old entries are set aside first
// and given up only after both signals, while views may still point to them.
void CourseDetailViewModel::LoadAllTerms()
{
    const QList<CourseDetailTermViewModel*> old = std::exchange(m_terms, {});
    m_selectedTerm = nullptr;
    const QList<vellora::Course> terms = m_services.data.courses->GetTerms(m_course->CourseId());
    // With three terms, one is shown and two wait for the command; a single term leaves nothing to
    // wait for.
    m_hasUnloadedTerms = terms.size() > 1;
    CourseDetailTermViewModel* current = nullptr;
    int currentCount = 0;
    for (auto term = terms.crbegin(); term != terms.crend(); ++term) {
        const bool isCurrent = term->id == m_course->CourseId();
        std::unique_ptr<CourseViewModel> course = m_services.createCourse();
        course->SetCourse(*term);
        course->UpdateVisibility();
        const QString title = isCurrent ? Resources::CourseTermCurrent()
                                        : CourseTermTexts::PeriodText(*m_services.data.courses, *term);
        auto* entry = new CourseDetailTermViewModel(std::move(course), title, isCurrent,
                                                    m_services.createPerformance, this);
        m_terms << entry;
        if (isCurrent) {
            current = entry;
            ++currentCount;
        }
    }
    // Neither a missing nor a doubled match leaves a clear selection, so both throw before any
    // signal is sent.
    if (currentCount != 1) {
        throw InvalidOperationError(QStringLiteral("The course is not one of its terms"));
    }
    m_selectedTerm = current;
    Q_EMIT termsChanged();
    Q_EMIT selectedTermChanged();
    // The views let go of the old terms on the change.
    for (CourseDetailTermViewModel* term : old) {
        term->deleteLater();
    }
}

// The term list is complete before the first wait, so views can show it while the students are
// still being read. An error from LoadAllTerms() reaches whoever awaits the task.
QCoro::Task<void> CourseDetailViewModel::Load()
{
    LoadAllTerms();
    if (m_selectedTerm != nullptr) {
        // The shown term's grid is read on a worker from here on, while the window makes the list
        // and the pane: read when the pane first asked for it, the grid waited a read longer. Its
        // first read is the one it makes now; the term's rows do not read it a second time.
        m_selectedTerm->StudentsPerformance();
        co_await m_selectedTerm->Course()->LoadStudentRows(true);
    }
}

// Titles, objects and the selected index all follow this list and so line up. The term shown alone
// is the front one, so it keeps index 0 when the others appear.
QList<CourseDetailTermViewModel*> CourseDetailViewModel::LoadedTerms() const
{
    if (m_hasUnloadedTerms && !m_terms.isEmpty()) {
        return {m_terms.front()};
    }
    return m_terms;
}

QStringList CourseDetailViewModel::LoadedTermTitles() const
{
    QStringList titles;
    for (const CourseDetailTermViewModel* term : LoadedTerms()) {
        titles << term->Title();
    }
    return titles;
}

int CourseDetailViewModel::SelectedTermIndex() const
{
    return static_cast<int>(LoadedTerms().indexOf(m_selectedTerm));
}

void CourseDetailViewModel::SetSelectedTermIndex(int index)
{
    const QList<CourseDetailTermViewModel*> terms = LoadedTerms();
    // With two loaded terms, -1 and 2 are ignored; choosing the selected term again sends no
    // signal and starts no read.
    if (index < 0 || index >= terms.size() || terms.at(index) == m_selectedTerm) {
        return;
    }
    m_selectedTerm = terms.at(index);
    Q_EMIT selectedTermChanged();
    // An older term reads its students when it is first shown.
    m_selectedTerm->Course()->LoadStudentRows(false);
}

bool CourseDetailViewModel::ShowAllGrades() const
{
    return m_services.settings.ShowAllGrades();
}

void CourseDetailViewModel::SetShowAllGrades(bool show)
{
    // The message depends on StoreAndNotify() returning true and on a messenger, which may be
    // null.
    if (StoreAndNotify(m_services.settings, &IVelloraSettingsService::ShowAllGrades,
                       &IVelloraSettingsService::SetShowAllGrades, show, this,
                       &CourseDetailViewModel::showAllGradesChanged) &&
        m_services.messenger != nullptr) {
        m_services.messenger->Send(ShowAllGradesChangedMessage{false});
    }
}

// Asks the store on each call instead of the loaded rows, so the answer does not depend on Load()
// having finished.
bool CourseDetailViewModel::HasStudents() const
{
    return !m_services.data.students->GetStudents(m_course->CourseId()).isEmpty();
}

QCoro::Task<void> CourseDetailViewModel::UpdateStudents()
{
    QPointer<CourseDetailViewModel> self(this);
    // LoadAllTerms() may replace the terms during a wait, so the loop runs over its own copy;
    // entries deleted meanwhile turn null and are skipped.
    const QList<QPointer<CourseDetailTermViewModel>> terms(m_terms.begin(), m_terms.end());
    for (const QPointer<CourseDetailTermViewModel>& term : terms) {
        if (term) {
            co_await term->UpdateStudents();
        }
        // Checked after each term, before the loop goes on or the signal is sent from a page that
        // is gone.
        if (!self) {
            co_return;
        }
    }
    Q_EMIT hasStudentsChanged();
}

// Includes the terms that LoadedTermObjects() still holds back.
QVariantList CourseDetailViewModel::TermObjects() const
{
    return ObjectList(m_terms);
}

QVariantList CourseDetailViewModel::LoadedTermObjects() const
{
    return ObjectList(LoadedTerms());
}

} // namespace vellora
