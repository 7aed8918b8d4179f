#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>

namespace vellora {

class ServiceProvider;

// A page that navigation can open: the QML file of its view, the name of the view (what
// IsCurrentPage compares with) and the factory of its view model. The page's root item receives
// the view model as its required property "viewModel".
struct PageDefinition
{
    QString PageName;
    QUrl Source;
    std::function<QObject*()> CreateViewModel;
    // A page of its own owns its view model; a shared one (the home page's) stays alive.
    bool OwnsViewModel = true;
};

// The pages by key ("Views.HomeView"). Each feature registers its pages once, at start.
class PageRegistry
{
public:
    // The keys of the program and the view each key opens, in the order of the navigation table.
    struct KnownPage
    {
        QString Key;
        QString PageName;
    };
    static const std::vector<KnownPage>& KnownPages();

    void Register(const QString& key, PageDefinition definition);
    std::optional<PageDefinition> Find(const QString& key) const;
    QStringList Keys() const;

private:
    std::map<QString, PageDefinition> m_pages;
};

// The home page's QML file, compiled ahead while the database opens.
QUrl HomePageSource();

// Registers the pages the program shows with their view models from the provider. Called once the
// database is open, before the main view opens the home page.
void RegisterProgramPages(PageRegistry& registry, ServiceProvider& provider);

} // namespace vellora

namespace vellora {

// The course page ("Views.CourseView"): a new view model for every navigation to it, made from
// the program's services.
void RegisterCoursePage(PageRegistry& registry, ServiceProvider& services);

} // namespace vellora

namespace vellora {

// The course and student pages of the pane ("Views.NewCoursesPage", "Views.NewStudentsPage"): a
// page of their own for every navigation over the program's one course and one student list.
void RegisterMasterDetailPages(PageRegistry& registry, ServiceProvider& services);

} // namespace vellora
