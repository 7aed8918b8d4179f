#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vellora {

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
    // Whether the view is kept between visits (for a shared view model only): the page shows again
    // without being built anew, and its view model's Init puts it back as a new one opens.
    bool KeepsView = false;
};

// The pages by key ("Views.HomeView"). Each feature registers its pages once, at start (see
// composition/).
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
    // The view a key of the table opens; raises ArgumentError for a key not in the table.
    static QString PageNameOf(const QString& key);

    void Register(const QString& key, PageDefinition definition);
    std::optional<PageDefinition> Find(const QString& key) const;
    QStringList Keys() const;

private:
    std::map<QString, PageDefinition> m_pages;
};

} // namespace vellora
