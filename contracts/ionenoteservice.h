#pragma once

#include "contracts/onenote.h"
#include "contracts/sharepoint.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>
#include <vector>

namespace vellora {

class IOAuthService;

// The OneNote notebooks, sections and pages of the signed-in Microsoft account (its own, those of a
// SharePoint site and of the teams it has joined), read through Microsoft Graph. The hierarchies
// are cached; every other failure gives the empty result named below, except LaunchClient's.
class IOneNoteService
{
public:
    virtual ~IOneNoteService() = default;

    virtual IOAuthService& OAuth() = 0;

    // The organisation's root site; none on a failure.
    virtual QCoro::Task<std::optional<Site>> GetRootSite() = 0;
    // The user's own notebooks with their sections and groups, from the cache unless forced.
    virtual QCoro::Task<std::vector<Notebook>> GetHierarchy(bool forceReload) = 0;
    // The team notebooks, then the site's, each marked with its kind; cached per site.
    virtual QCoro::Task<std::vector<Notebook>> GetHierarchyBySite(QString siteId, bool forceReload) = 0;
    // Every page of a section in the order of the section.
    virtual QCoro::Task<std::vector<OneNotePage>> GetPagesFromSection(QString sectionId) = 0;
    virtual QCoro::Task<std::vector<OneNotePage>> GetPagesFromSectionInSite(QString siteId,
                                                                            QString sectionId) = 0;
    virtual QCoro::Task<std::vector<OneNotePage>> GetPagesFromSectionInTeam(QString teamId,
                                                                            QString sectionId) = 0;
    // The page's HTML and its handwriting as InkML; two empty texts on a failure.
    virtual QCoro::Task<std::pair<QString, QString>> GetPageHtmlContentWithInkml(QString pageId) = 0;
    virtual QCoro::Task<std::pair<QString, QString>> GetPageHtmlContentWithInkmlBySite(QString siteId,
                                                                                       QString pageId) = 0;
    virtual QCoro::Task<std::pair<QString, QString>> GetPageHtmlContentWithInkmlByTeam(QString teamId,
                                                                                       QString pageId) = 0;
    virtual QCoro::Task<std::optional<OneNotePage>> GetPage(QString pageId) = 0;
    virtual QCoro::Task<std::optional<OneNotePage>> GetPageBySite(QString siteId, QString pageId) = 0;
    virtual QCoro::Task<std::optional<OneNotePage>> GetPageByTeam(QString teamId, QString pageId) = 0;
    // Opens the page (of a site or team when one is given) in the OneNote client. A page that
    // cannot be read does nothing; a missing client link or a launch nothing handles fails.
    virtual QCoro::Task<void> LaunchClient(QString pageId, QString siteId = {}, QString teamId = {}) = 0;
    // Forgets the cached hierarchies, own and of every site (at sign-out).
    virtual QCoro::Task<void> ForgetHierarchies() = 0;
};

} // namespace vellora
