#pragma once

#include "app/composition/registration.h"
#include "app/dialogcontrolfactory.h"
#include "app/serviceprovider.h"
#include "app/typename.h"

#include "contracts/storereads.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <type_traits>
#include <vector>

namespace vellora::composition {

using Row = RegistrationRow;
using Group = RegistrationGroup;

// The store's reads as the groups a services struct names, each resolved as its own interface:
// `GradingServices{StoreReadsOf(s), ...}`.
class StoreReadsOf
{
public:
    explicit StoreReadsOf(ServiceProvider& provider)
        : m_provider(provider)
    {}

    template <class... Groups>
    operator StoreReads<Groups...>() const
    {
        return StoreReads<Groups...>(m_provider.GetRequiredService<typename Groups::Interface>()...);
    }

private:
    ServiceProvider& m_provider;
};

// A row that registers a contract; both names come from the types, the implementation's from what
// the factory makes.
template <typename Contract, typename Make>
Row Service(Group group, Make make, Lifetime lifetime = Lifetime::Singleton)
{
    using Implementation = typename std::invoke_result_t<Make&, ServiceProvider&>::element_type;
    return Row{TypeName<Contract>(),
               TypeName<Implementation>(),
               lifetime,
               group,
               {},
               [make, lifetime](ServiceProvider& p) { p.Add<Contract>(lifetime, make); }};
}

// A contract served by a default-made implementation, shared.
template <typename Contract, typename Implementation>
Row Service(Group group)
{
    return Service<Contract>(group, [](ServiceProvider&) { return std::make_unique<Implementation>(); });
}

// A row whose registration does more than one factory (a forward, a second service).
template <typename Contract, typename Implementation>
Row Registration(Group group, Lifetime lifetime, std::function<void(ServiceProvider&)> registration)
{
    return Row{TypeName<Contract>(),   TypeName<Implementation>(), lifetime, group, {},
               std::move(registration)};
}

// A contract of the program whose implementation is not here yet; it registers nothing.
inline Row Waiting(QString contract, QString implementation, Group group, QString waitsFor,
                   Lifetime lifetime = Lifetime::Singleton)
{
    return Row{std::move(contract), std::move(implementation), lifetime, group, std::move(waitsFor), {}};
}

// A page a feature offers: its key of the navigation table, its view's file in the UI module, and
// the factory of its view model. A shared view model (the home page's) outlives its page, and its
// view may be kept between visits.
struct PageEntry
{
    QString Key;
    QString File;
    std::function<QObject*(ServiceProvider&)> CreateViewModel;
    bool OwnsViewModel = true;
    bool KeepsView = false;
};

// What one feature adds to the program: the view models it has built, its pages and dialogs, and the
// shell's own services.
class Feature
{
public:
    template <typename ViewModel>
    void Shared(ServiceProvider::Factory<ViewModel> factory)
    {
        AddViewModel<ViewModel>(Lifetime::Singleton, std::move(factory));
    }

    template <typename ViewModel>
    void Transient(ServiceProvider::Factory<ViewModel> factory)
    {
        AddViewModel<ViewModel>(Lifetime::Transient, std::move(factory));
    }

    void Page(PageEntry page) { m_pages.push_back(std::move(page)); }
    // A dialog the feature opens, by the template name its callers show (its feature's constant).
    void Dialog(DialogControlFactory::Dialog dialog) { m_dialogs.push_back(std::move(dialog)); }
    void ShellService(Row row) { m_shellRows.push_back(std::move(row)); }

    const std::vector<Row>& ViewModels() const { return m_viewModels; }
    const std::vector<PageEntry>& Pages() const { return m_pages; }
    const std::vector<DialogControlFactory::Dialog>& Dialogs() const { return m_dialogs; }
    const std::vector<Row>& ShellRows() const { return m_shellRows; }

private:
    template <typename ViewModel>
    void AddViewModel(Lifetime lifetime, ServiceProvider::Factory<ViewModel> factory)
    {
        const QString name = TypeName<ViewModel>();
        m_viewModels.push_back(Row{name,
                                   name,
                                   lifetime,
                                   Group::ViewModel,
                                   {},
                                   [lifetime, factory = std::move(factory)](ServiceProvider& p) {
                                       p.Add<ViewModel>(lifetime, factory);
                                   }});
    }

    std::vector<Row> m_viewModels;
    std::vector<PageEntry> m_pages;
    std::vector<DialogControlFactory::Dialog> m_dialogs;
    std::vector<Row> m_shellRows;
};

// The program's features, each in a file of its own.
void ComposeShell(Feature& feature);
void ComposeHome(Feature& feature);
void ComposeCourses(Feature& feature);
void ComposeStudents(Feature& feature);
void ComposeSchedule(Feature& feature);
void ComposeGrading(Feature& feature);
void ComposeSync(Feature& feature);
void ComposeLesson(Feature& feature);
void ComposeChecklists(Feature& feature);
void ComposeSettings(Feature& feature);

// The sync service with its dialogs, and the automatic sync: rows of the shared services.
Row SyncServiceRow(Group group);
Row AutoSyncRow(Group group);

// The shell's page registry with the features' pages.
Row PageRegistryRow(std::vector<PageEntry> pages);

// The services of the user interface, the desktop and the shared ones, in the program's order; the
// dialog control factory builds the features' dialogs.
std::vector<Row> ServiceRows(const Feature& features);
// Every view model of the program in its order: the shared ones, then those made anew.
struct ViewModelName
{
    QString Name;
    vellora::Lifetime Lifetime;
};
const std::vector<ViewModelName>& ProgramViewModels();
// The program's view models that are built and run but that the container does not make: the view
// model holding them, or their feature's typed factory, makes them with the data it hands them.
const QSet<QString>& ViewModelsMadeOutsideTheContainer();

} // namespace vellora::composition
