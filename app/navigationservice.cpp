/*
 * Keeps a stack of open pages in step with the page host, one entry here for one view there.
 * NavigateTo empties both and opens a page through InternalNavigate, which resolves the key, waits
 * for readiness, makes and initialises the view model, and only then pushes the view and the
 * entry. GoBack closes the top page, tells the listeners and reinitialises the page below, or goes
 * to the home page if that fails. The course and student calls start such tasks without awaiting
 * them.
 */
#include "navigationservice.h"

#include "ipagehost.h"
#include "pageregistry.h"

#include "common/error.h"
#include "contracts/iapplicationinfoservice.h"
#include "contracts/ilogger.h"
#include "contracts/navigationeventargs.h"
#include "viewmodels/common/ipage.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"

#include <tuple>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

const QString HomeKey = u"Views.HomeView"_s;
const QString HomePageName = u"HomeView"_s;
const QString CourseDetailKey = u"Views.CourseDetailView"_s;
const QString Separator = u"___"_s;
const QString LessonKey = u"Views.LessonView"_s;
// The key of a lessons list that the program has no page for; its lessons open on the lesson page.
const QString NewLessonsKey = u"Views.NewLessonsView"_s;
const QString CourseKey = u"Views.CourseView"_s;
const QString StudentKey = u"Views.StudentView"_s;

// The arguments are taken by value into the coroutine's frame, so a failure can still be logged
// after the caller has returned.
QCoro::Task<void> LogFailure(QCoro::Task<void> task, ILogger* logger, QString what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        if (logger != nullptr) {
            logger->Error(error, u"{Navigation} failed"_s, what);
        }
    }
}

// A view model whose page never showed.
void DropUnshown(bool owns, QObject* viewModel)
{
    if (owns) {
        delete viewModel;
    }
}

} // namespace

NavigationService::NavigationService(const PageRegistry& registry, Messenger& messenger,
                                     IApplicationInfoService& applicationInfo, ILogger* logger,
                                     QObject* parent)
    : QObject(parent)
    , m_registry(registry)
    , m_messenger(messenger)
    , m_applicationInfo(applicationInfo)
    , m_logger(logger)
{}

NavigationService::~NavigationService()
{
    for (const OpenPage& page : m_stack) {
        if (page.OwnsViewModel) {
            delete page.ViewModel.data();
        }
    }
}

void NavigationService::SetHost(IPageHost* host)
{
    m_host = host;
}

void NavigationService::SetPageReadiness(std::function<QCoro::Task<void>()> ready)
{
    m_ready = std::move(ready);
}

void NavigationService::DropPages()
{
    const std::vector<OpenPage> dropped = std::exchange(m_stack, {});
    for (const OpenPage& page : dropped) {
        DropViewModel(page);
    }
}

IPageHost& NavigationService::Host() const
{
    if (m_host == nullptr) {
        throw InvalidOperationError(u"The main view has not given navigation its page host."_s);
    }
    return *m_host;
}

QCoro::Task<void> NavigationService::NavigateTo(QString pageKey, QVariant parameter)
{
    // An unknown key is refused before anything is closed.
    if (!m_registry.Find(Resolve(pageKey, parameter).first)) {
        throw ArgumentError(u"Navigation aborted: %1 not found."_s.arg(pageKey));
    }
    // Called only for its exception: a missing host is reported before the wait and before a page
    // closes. It is fetched again below because it may change during the wait.
    Host();
    if (m_ready) {
        // Before the pages close: the page shown stays usable until the new one can be made.
        QPointer<NavigationService> self(this);
        QCoro::Task<void> readying = m_ready();
        co_await std::move(readying);
        if (!self) {
            co_return;
        }
    }
    IPageHost& host = Host();
    host.ClearPages();
    DropPages();
    co_await InternalNavigate(std::move(pageKey), std::move(parameter));
}

QCoro::Task<void> NavigationService::InternalNavigate(QString pageKey, QVariant parameter)
{
    if (m_logger != nullptr) {
        m_logger->Information(u"InternalNavigate called. SourcePageTypeName={SourcePageTypeName}"_s, pageKey);
    }
    std::tie(pageKey, parameter) = Resolve(pageKey, parameter);
    const std::optional<PageDefinition> definition = m_registry.Find(pageKey);
    if (!definition) {
        throw ArgumentError(u"Navigation aborted: %1 not found."_s.arg(pageKey));
    }
    Host();

    // The service can be destroyed during an await, so this weak pointer is tested before a member
    // is used again.
    QPointer<NavigationService> self(this);
    if (m_ready) {
        QCoro::Task<void> readying = m_ready();
        co_await std::move(readying);
        if (!self) {
            co_return;
        }
    }
    const bool owns = definition->OwnsViewModel;
    // Held weakly because the object may be destroyed while Init runs; it then reads as null. A
    // definition without a factory opens its view with no view model.
    QPointer<QObject> viewModel = definition->CreateViewModel ? definition->CreateViewModel() : nullptr;
    if (auto* page = dynamic_cast<IPage*>(viewModel.data())) {
        try {
            co_await page->Init(std::move(parameter));
        } catch (...) {
            DropUnshown(owns, viewModel);
            throw;
        }
    }
    if (!self) {
        DropUnshown(owns, viewModel);
        co_return;
    }
    IPageHost& host = Host();
    // Counted after the awaits, since another navigation may have changed the stack meanwhile.
    // With two pages open this is 1, the index of the top page; with none it is -1 and there is
    // nothing to cover.
    const int below = static_cast<int>(m_stack.size()) - 1;
    if (below >= 0) {
        // Done before the push: QmlPageHost notes here whether the covered page had keyboard
        // focus, and its PushPage uses that note to place focus in the new page.
        host.SetPageActive(below, false);
    }
    try {
        // A view is kept only for a shared view model. An owned one is deleted when its page
        // closes, so a view kept for it could not be shown again.
        host.PushPage(definition->Source, viewModel, definition->KeepsView && !owns);
    } catch (...) {
        if (below >= 0) {
            host.SetPageActive(below, true);
        }
        DropUnshown(owns, viewModel);
        throw;
    }
    // Recorded only once the host has the view, so a failed push leaves no entry behind, and
    // before the listeners run, so they find the new page current.
    m_stack.push_back(OpenPage{definition->PageName, viewModel, owns});
    RaiseNavigation(0);
}

QCoro::Task<void> NavigationService::GoBack()
{
    if (m_logger != nullptr) {
        m_logger->Information(u"GoBack called. NavigationStackCount={NavigationStackCount}"_s,
                              NavigationStackCount().value_or(-1));
    }
    QPointer<NavigationService> self(this);
    // C++ does not allow co_await in a catch block, so the failure is only noted there and the way
    // home starts after it.
    bool failed = false;
    try {
        if (m_stack.size() <= 1 || m_stack.back().PageName == HomePageName) {
            co_return;
        }
        IPageHost& host = Host();
        host.PopPage();
        const OpenPage closed = m_stack.back();
        m_stack.pop_back();
        DropViewModel(closed);
        RaiseNavigation(1);
        // The closed entry is already gone: with three pages open, index 2 was closed, the size is
        // now 2, and index 1 is shown again.
        host.SetPageActive(static_cast<int>(m_stack.size()) - 1, true);
        if (auto* page = dynamic_cast<IPage*>(m_stack.back().ViewModel.data())) {
            co_await page->Reinit();
        }
    } catch (const std::exception& error) {
        if (m_logger != nullptr) {
            m_logger->Error(error, u"GoBack"_s);
        }
        failed = true;
    }
    if (failed && self) {
        co_await NavigateTo(HomeKey);
    }
}

std::pair<QString, QVariant> NavigationService::Resolve(const QString& pageKey,
                                                        const QVariant& parameter) const
{
    // With the parameter "12___7", a redirected key opens the course page with "12" while there is
    // no lesson page, and otherwise the lesson page with "Views.CourseDetailView___12___7". Both
    // redirected keys get this same prefix; other keys pass unchanged.
    if (pageKey != CourseDetailKey && pageKey != NewLessonsKey) {
        return {pageKey, parameter};
    }
    const QString text = parameter.isValid() ? parameter.toString() : QString();
    if (!m_registry.Find(LessonKey)) {
        // Until the program has a lesson page, a lesson opens on its course's page.
        return {CourseKey, text.section(Separator, 0, 0)};
    }
    // The lesson page knows by this prefix that it was opened from a course's detail page.
    return {LessonKey, QVariant(CourseDetailKey + Separator + text)};
}

bool NavigationService::HasPage(const QString& pageKey) const
{
    return m_registry.Find(Resolve(pageKey, QVariant()).first).has_value();
}

bool NavigationService::IsCurrentPage(const QString& pageKey) const
{
    if (m_host == nullptr || m_stack.empty()) {
        return false;
    }
    QString name = pageKey;
    if (name.startsWith(u"Views."_s)) {
        name.remove(0, 6);
    }
    return m_stack.back().PageName.contains(name);
}

std::optional<int> NavigationService::NavigationStackCount() const
{
    if (m_host == nullptr) {
        return std::nullopt;
    }
    return static_cast<int>(m_stack.size());
}

QObject* NavigationService::CurrentViewModel() const
{
    if (m_stack.empty()) {
        return nullptr;
    }
    QObject* viewModel = m_stack.back().ViewModel;
    return dynamic_cast<INavigationViewModel*>(viewModel) != nullptr ? viewModel : nullptr;
}

void NavigationService::NavigateToCourse(int courseId, const QString& extra, bool replace)
{
    if (!replace) {
        m_messenger.Send(NavigatedToCourseMessage{});
    }
    QString parameter = QString::number(courseId);
    if (!extra.isEmpty()) {
        parameter += Separator + extra;
    }
    if (replace) {
        // A QCoro task runs at once up to its first suspension, and GoBack closes the top page
        // before it awaits anything, so the course opens over the page below. If GoBack has
        // nothing to close, the course opens on top.
        Start(GoBack(), u"GoBack"_s);
    }
    Start(InternalNavigate(u"Views.CourseView"_s, parameter), u"Views.CourseView"_s);
}

void NavigationService::NavigateToStudent(int studentId)
{
    Start(InternalNavigate(u"Views.NewStudentsPage"_s, studentId), u"Views.NewStudentsPage"_s);
}

void NavigationService::NavigateToStudent(int courseId, int studentId, const QString& extra)
{
    // An empty function does not count as wide. With the student page registered, a width of 1100
    // opens the list of students and 1099 the single page; for course 12 and student 5 the
    // parameter begins "12___5" either way.
    const std::function<double()> width = m_applicationInfo.GetMainViewWidth();
    // Until the program has a page of one student, students open in the list of all students.
    const bool wide = (width && width() >= MasterDetailWidth) || !m_registry.Find(StudentKey);
    const QString key = wide ? u"Views.NewStudentsPage"_s : u"Views.StudentView"_s;
    QString parameter = QString::number(courseId) + Separator + QString::number(studentId);
    if (!extra.isEmpty()) {
        parameter += Separator + extra;
    }
    Start(InternalNavigate(key, parameter), key);
}

void NavigationService::OnNavigation(QObject* context,
                                     std::function<void(const NavigationEventArgs&)> handler)
{
    m_listeners.push_back(Listener{context, std::move(handler)});
}

QList<QObject*> NavigationService::PageViewModels() const
{
    QList<QObject*> viewModels;
    for (const OpenPage& page : m_stack) {
        viewModels << page.ViewModel.data();
    }
    return viewModels;
}

void NavigationService::RaiseNavigation(int mode)
{
    std::erase_if(m_listeners, [](const Listener& listener) { return listener.Context.isNull(); });
    // Handlers run from a copy, because one may call OnNavigation and grow the member vector under
    // the loop. The second null test covers a context destroyed by an earlier handler.
    const std::vector<Listener> listeners = m_listeners;
    NavigationEventArgs args;
    args.NavigationMode = mode;
    for (const Listener& listener : listeners) {
        if (!listener.Context.isNull()) {
            listener.Handler(args);
        }
    }
}

void NavigationService::DropViewModel(const OpenPage& page)
{
    if (page.OwnsViewModel && page.ViewModel != nullptr) {
        // The page's view may still read it while it is taken down.
        page.ViewModel->deleteLater();
    }
}

void NavigationService::Start(QCoro::Task<void> task, const QString& what)
{
    // Dropping the returned QCoro task does not stop the coroutine, which runs on detached.
    LogFailure(std::move(task), m_logger, what);
}

} // namespace vellora
