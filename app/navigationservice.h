#pragma once

#include "contracts/inavigationservice.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

namespace vellora {

class IApplicationInfoService;
class ILogger;
class IPageHost;
class Messenger;
class PageRegistry;

// The page stack of the main window. A page opens only once its view model's Init has finished,
// so until then the page below stays current and usable; an unknown key or a failed Init leaves
// the stack as it was. Going back never closes the home page.
class NavigationService final : public QObject, public INavigationService
{
    Q_OBJECT

public:
    // The main view is this wide or wider: students open in the master-detail page.
    static constexpr double MasterDetailWidth = 1100;

    NavigationService(const PageRegistry& registry, Messenger& messenger,
                      IApplicationInfoService& applicationInfo, ILogger* logger = nullptr,
                      QObject* parent = nullptr);
    ~NavigationService() override;

    // Set by the main view before the first navigation.
    void SetHost(IPageHost* host);
    // Awaited before each page's view model is made: at the start, what the pages read may still
    // be on its way, and the page below stays current and usable meanwhile, as during an Init.
    void SetPageReadiness(std::function<QCoro::Task<void>()> ready);
    // The pages go with the window that showed them, handed to deleteLater: a page still working
    // (a load, a wait before its next step) ends while the services and the event loop are there.
    // Deleted with the navigation, at the services' own end, such a wait was never ended and its
    // page ran its destructor among services half gone.
    void DropPages();

    QCoro::Task<void> NavigateTo(QString pageKey, QVariant parameter = QVariant()) override;
    QCoro::Task<void> InternalNavigate(QString pageKey, QVariant parameter = QVariant()) override;
    QCoro::Task<void> GoBack() override;
    bool HasPage(const QString& pageKey) const override;
    bool IsCurrentPage(const QString& pageKey) const override;
    std::optional<int> NavigationStackCount() const override;
    QObject* CurrentViewModel() const override;
    using INavigationService::NavigateToCourse;
    using INavigationService::NavigateToStudent;
    void NavigateToCourse(int courseId, const QString& extra = QString(), bool replace = false) override;
    void NavigateToStudent(int studentId) override;
    void NavigateToStudent(int courseId, int studentId, const QString& extra = QString()) override;
    void OnNavigation(QObject* context, std::function<void(const NavigationEventArgs&)> handler) override;

    // The view models of the open pages, bottom first.
    QList<QObject*> PageViewModels() const;

private:
    struct OpenPage
    {
        QString PageName;
        QPointer<QObject> ViewModel;
        bool OwnsViewModel = true;
    };
    struct Listener
    {
        QPointer<QObject> Context;
        std::function<void(const NavigationEventArgs&)> Handler;
    };

    // The page a key opens and its parameter: a lesson opened from a course ("Views.CourseDetailView")
    // opens the lesson page, or the course page while there is none.
    std::pair<QString, QVariant> Resolve(const QString& pageKey, const QVariant& parameter) const;
    IPageHost& Host() const;
    void RaiseNavigation(int mode);
    void DropViewModel(const OpenPage& page);
    // Runs a navigation nobody awaits and logs its failure.
    void Start(QCoro::Task<void> task, const QString& what);

    const PageRegistry& m_registry;
    Messenger& m_messenger;
    IApplicationInfoService& m_applicationInfo;
    ILogger* m_logger;
    IPageHost* m_host = nullptr;
    std::vector<OpenPage> m_stack;
    std::vector<Listener> m_listeners;
    std::function<QCoro::Task<void>()> m_ready;
};

} // namespace vellora
