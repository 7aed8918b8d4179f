/*
 * Reads OneNote notebooks, pages and page contents from the Graph service with the access token of
 * the Microsoft sign-in, and opens a page in the OneNote client. Requests go through Get, and the
 * answers are turned into objects by Read or cut apart by SplitContent. Notebook trees are kept in
 * the cache as JSON text until a forced reload, a failure or ForgetHierarchies replaces or drops
 * them; pages and contents are fetched anew each time. The reading methods turn exceptions into an
 * empty result, so a caller cannot tell a failure from nothing found, while LaunchClient throws
 * when a page cannot be opened.
 */
#include "onenoteservice.h"

#include "core/cloud/calendarclient.h"
#include "core/cloud/httpclientservice.h"

#include "contracts/icachingservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/platformerrors.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

const QString OwnNotebooksKey = u"onenotenotebooks"_s;
// A prefix, not a whole key: SiteCacheKey appends the site id, and ForgetHierarchies drops all
// entries that start with it. The key of the user's own notebooks must not begin the same way.
const QString SiteNotebooksKey = u"sharepointnotebooks"_s;
// Sections and section groups to every level, in the one answer of a hierarchy.
const QString Expansion =
    u"/onenote/notebooks?expand=sections,sectionGroups(expand=sections,sectionGroups(levels=max;expand=sections;$select=id,name))"_s;
// Brings its own question mark, so whatever is added behind it must begin with "&", as the
// callers' "&top=100" and "&skip=0" do.
const QString PageSelection = u"/pages?$select=id,title,links,level,order&$orderby=order&pagelevel=true"_s;

// Ids pass through here before they go into a request path; the cache key takes the site id as it
// is.
QString Escape(const QString& id)
{
    return CalendarRequests::Escape(id);
}

// A missing list and an empty one count the same. Only the top level is looked at, so a notebook
// holding one section group without sections still has content.
bool HasContent(const Notebook& notebook)
{
    return (notebook.Sections && !notebook.Sections->empty()) ||
           (notebook.SectionGroups && !notebook.SectionGroups->empty());
}

template <typename T>
std::optional<T> Read(const QString& body)
{
    return WebApiJson::Deserialize<T>(body.toStdString());
}

} // namespace

// The cache and the launcher are held by reference and must outlive this service.
OneNoteService::OneNoteService(ICachingService& cache, ILauncherService& launcher,
                               IVelloraSettingsService& settings, IWebAuthenticationService& web,
                               ILogger* logger)
    : MicrosoftCloudService(settings, web, logger)
    , m_cache(cache)
    , m_launcher(launcher)
{}

// Ends at the version, not at "me" as GraphAddress does, because the paths here also begin with
// "sites" or "groups". The closing slash matters where a relative path is resolved by the URL
// rules: without it "v1.0" would be replaced.
QString OneNoteService::ServiceRoot() const
{
    QString host = Settings().MicrosoftGraphHost();
    while (host.endsWith(u'/')) {
        host.chop(1);
    }
    return host + u"/v1.0/"_s;
}

QString OneNoteService::SiteCacheKey(const QString& siteId)
{
    // One entry per site: another site's notebooks are never served for this one.
    return SiteNotebooksKey + siteId;
}

QCoro::Task<QString> OneNoteService::Get(QString path)
{
    // A link of an answer goes to the client as it is: the client alone decides, on the parsed
    // address, whether it lies on the service, which alone gets the token.
    SimpleApiClient client{QUrl(ServiceRoot()), [this] { return AccessToken(); }};
    // The client is a local of this coroutine and so lives until the answer has come. Its token
    // callback captures this, so the service must not be destroyed while a request runs.
    QCoro::Task<QString> getting = client.GetJsonAsync(std::move(path));
    co_return co_await std::move(getting);
}

QCoro::Task<std::optional<Site>> OneNoteService::GetRootSite()
{
    try {
        QCoro::Task<QString> getting = Get(u"sites/root"_s);
        const QString body = co_await std::move(getting);
        co_return Read<Site>(body);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::vector<Notebook>> OneNoteService::GetHierarchy(bool forceReload)
{
    // Only noted in the handler and acted on after it, because C++ does not allow co_await inside
    // a catch block.
    bool failed = false;
    try {
        std::optional<Notebooks> notebooks;
        if (!forceReload) {
            QCoro::Task<QString> reading = m_cache.GetText(OwnNotebooksKey);
            const QString cached = co_await std::move(reading);
            if (!cached.isEmpty()) {
                notebooks = Read<Notebooks>(cached);
            }
        }
        // Reached on a forced reload, with nothing cached, or when the cached text gave no object.
        // A forced reload skips only the reading of the cache; its answer is stored like any
        // other.
        if (!notebooks) {
            QCoro::Task<QString> getting = Get(u"me"_s + Expansion);
            notebooks = Read<Notebooks>(co_await std::move(getting));
            if (notebooks) {
                QCoro::Task<void> storing = m_cache.InsertObject(
                    OwnNotebooksKey, QString::fromStdString(WebApiJson::Serialize(*notebooks)));
                co_await std::move(storing);
            }
        }
        if (notebooks && notebooks->Value) {
            co_return std::move(*notebooks->Value);
        }
        co_return std::vector<Notebook>{};
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed) {
        // A broken entry would otherwise answer every later call.
        QCoro::Task<void> forgetting = m_cache.Invalidate(OwnNotebooksKey);
        co_await std::move(forgetting);
    }
    co_return std::vector<Notebook>{};
}

// Joins the notebooks of all teams the user has joined with those of the site, teams first, and
// leaves out notebooks without content. It is all or nothing: if the second of three teams fails,
// the first team's notebooks are dropped too and the result is empty.
QCoro::Task<std::vector<Notebook>> OneNoteService::GetHierarchyBySite(QString siteId, bool forceReload)
{
    const QString key = SiteCacheKey(siteId);
    bool failed = false;
    try {
        // Thrown into the handler below, so an empty id ends as an empty list, not as an exception
        // for the caller.
        if (siteId.isEmpty()) {
            throw ArgumentError(u"Value cannot be null. (Parameter 'siteId')"_s);
        }
        if (!forceReload) {
            QCoro::Task<QString> reading = m_cache.GetText(key);
            const QString cached = co_await std::move(reading);
            if (!cached.isEmpty()) {
                std::optional<Notebooks> notebooks = Read<Notebooks>(cached);
                co_return notebooks && notebooks->Value ? std::move(*notebooks->Value)
                                                        : std::vector<Notebook>{};
            }
        }
        Notebooks all;
        // Gives the list a value from the start, so a site without notebooks is stored as an empty
        // list and not as a missing one.
        all.Value.emplace();
        QCoro::Task<QString> listingTeams = Get(u"me/joinedTeams"_s);
        const std::optional<Teams> teams = Read<Teams>(co_await std::move(listingTeams));
        for (const Team& team : teams && teams->Value ? *teams->Value : std::vector<Team>{}) {
            if (!team.Id) {
                throw ArgumentError(u"A team without id."_s);
            }
            // With the expansion, so that a team notebook comes with its sections.
            QCoro::Task<QString> listing = Get(u"groups/"_s + Escape(*team.Id) + Expansion);
            std::optional<Notebooks> notebooks = Read<Notebooks>(co_await std::move(listing));
            // The conditional yields a temporary copy of the list, which the loop keeps alive to
            // its end, so its notebooks can be changed and moved out.
            for (Notebook& notebook :
                 notebooks && notebooks->Value ? *notebooks->Value : std::vector<Notebook>{}) {
                // The joined list no longer shows where a notebook came from. The mark and the
                // team id keep that, and the team id is what the calls ending in InTeam and ByTeam
                // ask for.
                notebook.IsTeamsNotebook = true;
                notebook.TeamsId = team.Id;
                if (HasContent(notebook)) {
                    all.Value->push_back(std::move(notebook));
                }
            }
        }
        QCoro::Task<QString> listingSite = Get(u"sites/"_s + Escape(siteId) + Expansion);
        std::optional<Notebooks> site = Read<Notebooks>(co_await std::move(listingSite));
        for (Notebook& notebook : site && site->Value ? *site->Value : std::vector<Notebook>{}) {
            notebook.IsSiteNotebook = true;
            notebook.SiteId = siteId;
            if (HasContent(notebook)) {
                all.Value->push_back(std::move(notebook));
            }
        }
        // Stored only after all requests have succeeded, so a partial list never reaches the
        // cache. The text must be made before the list is moved out to the caller below.
        QCoro::Task<void> storing =
            m_cache.InsertObject(key, QString::fromStdString(WebApiJson::Serialize(all)));
        co_await std::move(storing);
        co_return std::move(*all.Value);
    } catch (const std::exception&) {
        failed = true;
    }
    // With an empty id the key would be the bare prefix, which belongs to no site.
    if (failed && !siteId.isEmpty()) {
        QCoro::Task<void> forgetting = m_cache.Invalidate(key);
        co_await std::move(forgetting);
    }
    co_return std::vector<Notebook>{};
}

// Follows the next links until a portion has none. With 250 pages in portions of 100 that makes
// three requests. An exception in the third drops the 200 pages already read, while a portion that
// gives no object just ends the loop and keeps them.
QCoro::Task<std::vector<OneNotePage>> OneNoteService::ReadPages(QString firstPath)
{
    try {
        std::vector<OneNotePage> pages;
        QString path = std::move(firstPath);
        // Every portion the service names, whatever its size: a section may hold any number of pages.
        while (!path.isEmpty()) {
            QCoro::Task<QString> getting = Get(path);
            const std::optional<Pages> portion = Read<Pages>(co_await std::move(getting));
            if (!portion) {
                break;
            }
            if (portion->Value) {
                pages.insert(pages.end(), portion->Value->begin(), portion->Value->end());
            }
            // From the second round on the path is the link the service gave, no longer one built
            // here; a missing link becomes the empty string that ends the loop.
            path = portion->NextLink.value_or(QString());
        }
        co_return pages;
    } catch (const std::exception&) {
        co_return std::vector<OneNotePage>{};
    }
}

// Not a coroutine itself: the path is built at once and moved into ReadPages, so the section id is
// not needed while the requests run. The site and team variants work the same way.
QCoro::Task<std::vector<OneNotePage>> OneNoteService::GetPagesFromSection(QString sectionId)
{
    return ReadPages(u"me/onenote/sections/"_s + Escape(sectionId) + PageSelection + u"&top=100"_s);
}

QCoro::Task<std::vector<OneNotePage>> OneNoteService::GetPagesFromSectionInSite(QString siteId,
                                                                                QString sectionId)
{
    return ReadPages(u"sites/"_s + Escape(siteId) + u"/onenote/sections/"_s + Escape(sectionId) +
                     PageSelection + u"&skip=0"_s);
}

QCoro::Task<std::vector<OneNotePage>> OneNoteService::GetPagesFromSectionInTeam(QString teamId,
                                                                                QString sectionId)
{
    return ReadPages(u"groups/"_s + Escape(teamId) + u"/onenote/sections/"_s + Escape(sectionId) +
                     PageSelection + u"&skip=0"_s);
}

// Gives the HTML part and the ink part, each with its tags and without the text around them. The
// opening markers lack their closing bracket so that tags with attributes match too. A part whose
// markers are missing or in the wrong order is empty, without affecting the other.
std::pair<QString, QString> OneNoteService::SplitContent(const QString& content)
{
    const auto part = [&content](QStringView open, QStringView close) {
        const qsizetype from = content.indexOf(open);
        const qsizetype to = content.indexOf(close);
        if (from < 0 || to < 0 || to < from) {
            return QString();
        }
        // The length runs to the end of the closing tag: in "ab<html>x</html>" from is 2, to is 9
        // and the tag has 7 characters, so 14 are taken.
        return content.mid(from, to + close.size() - from);
    };
    return {part(u"<html", u"</html>"), part(u"<inkml:ink", u"</inkml:ink>")};
}

// After an exception both strings are empty, the same result as for an answer with neither part.
QCoro::Task<std::pair<QString, QString>> OneNoteService::ReadContent(QString path)
{
    try {
        QCoro::Task<QString> getting = Get(std::move(path));
        co_return SplitContent(co_await std::move(getting));
    } catch (const std::exception&) {
        co_return std::pair<QString, QString>{};
    }
}

// The ink part that SplitContent looks for is asked for with includeInkML=true; the site and team
// variants send the same query.
QCoro::Task<std::pair<QString, QString>> OneNoteService::GetPageHtmlContentWithInkml(QString pageId)
{
    return ReadContent(u"me/onenote/pages/"_s + Escape(pageId) +
                       u"/content?preAuthenticated=true&includeInkML=true"_s);
}

QCoro::Task<std::pair<QString, QString>> OneNoteService::GetPageHtmlContentWithInkmlBySite(QString siteId,
                                                                                           QString pageId)
{
    return ReadContent(u"sites/"_s + Escape(siteId) + u"/onenote/pages/"_s + Escape(pageId) +
                       u"/content?preAuthenticated=true&includeInkML=true"_s);
}

QCoro::Task<std::pair<QString, QString>> OneNoteService::GetPageHtmlContentWithInkmlByTeam(QString teamId,
                                                                                           QString pageId)
{
    return ReadContent(u"groups/"_s + Escape(teamId) + u"/onenote/pages/"_s + Escape(pageId) +
                       u"/content?preAuthenticated=true&includeInkML=true"_s);
}

// Gives no page after any exception; LaunchClient relies on that to stop quietly.
QCoro::Task<std::optional<OneNotePage>> OneNoteService::ReadPage(QString path)
{
    try {
        QCoro::Task<QString> getting = Get(std::move(path));
        co_return Read<OneNotePage>(co_await std::move(getting));
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<OneNotePage>> OneNoteService::GetPage(QString pageId)
{
    return ReadPage(u"me/onenote/pages/"_s + Escape(pageId));
}

QCoro::Task<std::optional<OneNotePage>> OneNoteService::GetPageBySite(QString siteId, QString pageId)
{
    return ReadPage(u"sites/"_s + Escape(siteId) + u"/onenote/pages/"_s + Escape(pageId));
}

QCoro::Task<std::optional<OneNotePage>> OneNoteService::GetPageByTeam(QString teamId, QString pageId)
{
    return ReadPage(u"groups/"_s + Escape(teamId) + u"/onenote/pages/"_s + Escape(pageId));
}

// A site id wins over a team id when both are given. A page that cannot be read ends the call
// without an error, but a page without a usable link, or a link that nothing opens, throws.
QCoro::Task<void> OneNoteService::LaunchClient(QString pageId, QString siteId, QString teamId)
{
    // The page is looked up where it lives: a page of a site or team is not among the user's own.
    QCoro::Task<std::optional<OneNotePage>> reading = !siteId.isEmpty()   ? GetPageBySite(siteId, pageId)
                                                      : !teamId.isEmpty() ? GetPageByTeam(teamId, pageId)
                                                                          : GetPage(pageId);
    const std::optional<OneNotePage> page = co_await std::move(reading);
    if (!page) {
        co_return;
    }
    const QString href = page->Links && page->Links->OneNoteClientUrl
                             ? page->Links->OneNoteClientUrl->Href.value_or(QString())
                             : QString();
    // Strict parsing refuses a malformed link instead of repairing it, and the check for a
    // relative address makes sure the launcher gets one with a scheme.
    const QUrl address(href, QUrl::StrictMode);
    if (href.isEmpty() || !address.isValid() || address.isRelative()) {
        throw UriFormatError(u"The page has no client link."_s);
    }
    QCoro::Task<bool> launching = m_launcher.LaunchUriAsync(address);
    if (!co_await std::move(launching)) {
        throw NotSupportedError(u"Nothing on this computer opens OneNote links."_s);
    }
}

// Drops the user's own notebooks and those of all sites, so the next GetHierarchy or
// GetHierarchyBySite asks the service again even without a forced reload.
QCoro::Task<void> OneNoteService::ForgetHierarchies()
{
    QCoro::Task<void> own = m_cache.Invalidate(OwnNotebooksKey);
    co_await std::move(own);
    QCoro::Task<void> sites = m_cache.InvalidateAllStartingWith(SiteNotebooksKey);
    co_await std::move(sites);
}

} // namespace vellora
