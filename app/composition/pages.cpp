/*
 * Turns the collected page entries into one registration row whose factory fills the page
 * registry, so navigation can find a page by its key.
 */
#include "feature.h"

#include "app/pageregistry.h"
#include "app/uifile.h"

namespace vellora::composition {

Row PageRegistryRow(std::vector<PageEntry> pages)
{
    return Service<PageRegistry>(Group::Shell, [pages = std::move(pages)](ServiceProvider& s) {
        auto registry = std::make_unique<PageRegistry>();
        for (const PageEntry& page : pages) {
            // The page's factory is copied into the lambda, so the registry does not depend on the
            // captured list; the view model is made only when that lambda is called.
            registry->Register(page.Key, PageDefinition{PageRegistry::PageNameOf(page.Key), UiFile(page.File),
                                                        [&s, make = page.CreateViewModel] { return make(s); },
                                                        page.OwnsViewModel, page.KeepsView});
        }
        return registry;
    });
}

} // namespace vellora::composition
