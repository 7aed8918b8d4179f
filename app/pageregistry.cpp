#include "pageregistry.h"

#include "compositionroot.h"
#include "serviceprovider.h"

#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "viewmodels/coursepageviewmodel.h"
#include "viewmodels/coursesmasterdetailviewmodel.h"
#include "viewmodels/mainviewmodel.h"
#include "viewmodels/messenger.h"
#include "viewmodels/studentsmasterdetailviewmodel.h"

using namespace Qt::StringLiterals;

namespace vellora {

const std::vector<PageRegistry::KnownPage>& PageRegistry::KnownPages()
{
    // Two keys open a view of another name: the course editor and the grades of a student.
    static const std::vector<KnownPage> pages{
        {u"Views.HomeView"_s, u"HomeView"_s},
        {u"Views.CourseView"_s, u"CourseView"_s},
        {u"Views.GradingTreeView"_s, u"GradingTreeView"_s},
        {u"Views.NewStudentsPage"_s, u"NewStudentsPage"_s},
        {u"Views.LegacyStudentsView"_s, u"LegacyStudentsView"_s},
        {u"Views.ImportStudentsView"_s, u"ImportStudentsView"_s},
        {u"Views.NewCoursesPage"_s, u"NewCoursesPage"_s},
        {u"Views.LessonView"_s, u"LessonView"_s},
        {u"Views.EditStudentView"_s, u"EditStudentView"_s},
        {u"Views.StudentView"_s, u"StudentView"_s},
        {u"Views.EditCourseView"_s, u"EditCourseControl"_s},
        {u"Views.OptionsView"_s, u"OptionsView"_s},
        {u"Views.ScheduleView"_s, u"ScheduleView"_s},
        {u"Views.ChecklistsView"_s, u"ChecklistsView"_s},
        {u"Views.SettingsView"_s, u"SettingsView"_s},
        {u"Views.EditSeatingPlanView"_s, u"EditSeatingPlanView"_s},
        {u"Views.StudentInCourseGradesView"_s, u"StudentGradesView"_s},
        {u"Views.SyncView"_s, u"SyncView"_s},
        {u"Views.ManageOnlineBackupsView"_s, u"ManageOnlineBackupsView"_s},
    };
    return pages;
}

void PageRegistry::Register(const QString& key, PageDefinition definition)
{
    m_pages.insert_or_assign(key, std::move(definition));
}

std::optional<PageDefinition> PageRegistry::Find(const QString& key) const
{
    const auto found = m_pages.find(key);
    if (found == m_pages.end()) {
        return std::nullopt;
    }
    return found->second;
}

QStringList PageRegistry::Keys() const
{
    QStringList keys;
    for (const auto& [key, definition] : m_pages) {
        keys << key;
    }
    return keys;
}

QUrl HomePageSource()
{
    return QUrl(u"qrc:/Vellora/UI/Views/Home/HomeView.qml"_s);
}

void RegisterProgramPages(PageRegistry& registry, ServiceProvider& provider)
{
    // The home page shares the main view model, which lives for the whole run.
    auto* main = &provider.GetRequiredService<MainViewModel>();
    registry.Register(u"Views.HomeView"_s, PageDefinition{u"HomeView"_s, HomePageSource(),
                                                          [main]() -> QObject* { return main; }, false});
}

} // namespace vellora

namespace vellora {

void RegisterCoursePage(PageRegistry& registry, ServiceProvider& services)
{
    registry.Register(u"Views.CourseView"_s,
                      PageDefinition{u"CourseView"_s, CompositionRoot::LocateUiType(u"CourseView"_s),
                                     [&services]() -> QObject* {
                                         return new CoursePageViewModel(
                                             services.GetRequiredService<DataService>(),
                                             services.GetRequiredService<INavigationService>(),
                                             services.GetRequiredService<Messenger>(), [&services] {
                                                 return CompositionRoot::CreateCourseViewModel(services);
                                             });
                                     }});
}

} // namespace vellora

namespace vellora {

void RegisterMasterDetailPages(PageRegistry& registry, ServiceProvider& services)
{
    registry.Register(u"Views.NewCoursesPage"_s,
                      PageDefinition{u"NewCoursesPage"_s, CompositionRoot::LocateUiType(u"NewCoursesPage"_s),
                                     [&services]() -> QObject* {
                                         return new CoursesMasterDetailPage(
                                             services.GetRequiredService<CoursesMasterDetailViewModel>(),
                                             services.GetRequiredService<Messenger>());
                                     }});
    registry.Register(u"Views.NewStudentsPage"_s,
                      PageDefinition{u"NewStudentsPage"_s, CompositionRoot::LocateUiType(u"NewStudentsPage"_s),
                                     [&services]() -> QObject* {
                                         return new StudentsMasterDetailPage(
                                             services.GetRequiredService<StudentsMasterDetailViewModel>(),
                                             services.GetRequiredService<Messenger>());
                                     }});
}

} // namespace vellora
