/*
 * Merges the features' registrations with the program's own lists into one ordered table, then
 * applies that table to a service provider. BuildRows collects and checks the rows, Registrations
 * keeps them for the life of the process, and RegisterAll runs those that carry a registration.
 * Init does the same and then adds the logger, whose folder comes from a service registered just
 * before.
 */
#include "app/composition/compositionroot.h"

#include "app/composition/feature.h"
#include "platform/loggersetup.h"

#include "common/error.h"
#include "contracts/ilogger.h"
#include "contracts/istorageservice.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

using namespace composition;

std::vector<Row> BuildRows()
{
    // This object dies with the function, so the rows must own what they take from it; a row
    // keeping a reference to it would dangle.
    Feature features;
    for (void (*compose)(Feature&) :
         {&ComposeShell, &ComposeHome, &ComposeCourses, &ComposeStudents, &ComposeSchedule, &ComposeSync,
          &ComposeLesson, &ComposeGrading, &ComposeChecklists, &ComposeSettings}) {
        compose(features);
    }

    std::vector<Row> rows = ServiceRows(features);
    // Every view model of the program in its order: registered by its feature, made outside the
    // container (by its holder or a typed factory), or, not built yet, waiting for its feature.
    QHash<QString, const Row*> built;
    // The hash points into the feature's vector, which must not grow from here on. A name
    // registered twice keeps its later row.
    for (const Row& row : features.ViewModels()) {
        built.insert(row.Contract, &row);
    }
    const QSet<QString>& madeOutside = ViewModelsMadeOutsideTheContainer();
    for (const ViewModelName& viewModel : ProgramViewModels()) {
        // take() removes the entry and gives null for an unknown name, so whatever remains after
        // the loop was registered but never listed. A row built by a feature wins over the
        // made-outside list.
        const Row* row = built.take(viewModel.Name);
        if (row == nullptr && madeOutside.contains(viewModel.Name)) {
            Row made{viewModel.Name, viewModel.Name, viewModel.Lifetime, Group::ViewModel, {}, {}};
            made.MadeOutsideTheContainer = true;
            rows.push_back(std::move(made));
        } else if (row == nullptr) {
            // A waiting row has no Register function, so RegisterAll passes over it.
            rows.push_back(Waiting(viewModel.Name, viewModel.Name, Group::ViewModel,
                                   u"its feature's view models, registered as each is built"_s,
                                   viewModel.Lifetime));
        } else if (row->Lifetime != viewModel.Lifetime) {
            throw InvalidOperationError(
                u"The view model %1 is registered with another lifetime."_s.arg(row->Contract));
        } else {
            rows.push_back(*row);
        }
    }
    if (!built.isEmpty()) {
        throw InvalidOperationError(
            u"The view model %1 is not one of the program's."_s.arg(built.keys().join(u", "_s)));
    }

    rows.insert(rows.end(), features.ShellRows().begin(), features.ShellRows().end());
    rows.push_back(PageRegistryRow(features.Pages()));
    return rows;
}

} // namespace

const std::vector<CompositionRoot::Row>& CompositionRoot::Registrations()
{
    // Built on the first call. If BuildRows throws, the static stays uninitialised and the next
    // call tries again.
    static const std::vector<Row> rows = BuildRows();
    return rows;
}

void CompositionRoot::RegisterAll(ServiceProvider& provider)
{
    for (const Row& row : Registrations()) {
        if (row.Register) {
            row.Register(provider);
        }
    }
}

void CompositionRoot::Init(ServiceProvider& provider)
{
    // Must come first, since the storage service asked for the folder below is itself one of these
    // rows.
    RegisterAll(provider);
    // The logger writes into the temporary folder, which the storage service knows; every service
    // made after this logs through it.
    const QString folder =
        provider.GetRequiredService<IStorageService>().GetTemporaryFolderPath() + u"/logs"_s;
    std::shared_ptr<ILogger> logger = LoggerSetup::InitLogger(folder);
    provider.AddInstance<ILogger>(std::move(logger));
}

} // namespace vellora
