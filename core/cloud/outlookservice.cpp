/*
 * Reads calendars and events as JSON from Microsoft Graph. Both methods build on GraphBase and
 * give their client a callback that supplies the token. GetEvents first looks in the cache; on a
 * miss it walks the pages of the answer, merges them into one view and stores that view under a
 * key made from the calendar id and the two bounds.
 */
#include "outlookservice.h"

#include "core/cloud/httpclientservice.h"

#include "contracts/icachingservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/platformerrors.h"

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// The continuation of an event list; not part of the cached form, which holds every page.
struct OutlookEventsPage
{
    // Absent on the last page, which is what ends the loop in GetEvents.
    std::optional<QString> NextLink;
    static const std::vector<WebApiJson::Member<OutlookEventsPage>>& JsonMembers()
    {
        static const std::vector<WebApiJson::Member<OutlookEventsPage>> members{
            WebApiJson::Bind<&OutlookEventsPage::NextLink>("@odata.nextLink")};
        return members;
    }
};

} // namespace

// Trailing slashes of the configured host are cut first, so "host" and "host//" both give
// "host/v1.0/".
QString OutlookService::GraphBase() const
{
    QString host = Settings().MicrosoftGraphHost();
    while (host.endsWith(u'/')) {
        host.chop(1);
    }
    return host + u"/v1.0/"_s;
}

QCoro::Task<std::vector<OutlookCalendar>> OutlookService::GetCalendars()
{
    // The callback holds this, so the service must outlive the running task.
    SimpleApiClient client{QUrl(GraphBase()), [this] { return GetToken(); }};
    QCoro::Task<QString> getting = client.GetJsonAsync(u"me/calendars"_s);
    const std::string body = (co_await std::move(getting)).toStdString();
    std::optional<OutlookCalendars> calendars = WebApiJson::Deserialize<OutlookCalendars>(body);
    // An answer that can't be parsed and one without a list both count as no calendars.
    if (!calendars || !calendars->Value) {
        co_return std::vector<OutlookCalendar>{};
    }
    co_return std::move(*calendars->Value);
}

// An empty calendar id asks for the calendar view without naming a calendar.
QCoro::Task<std::vector<OutlookEvent>> OutlookService::GetEvents(QString calendarId, DateTime start,
                                                                 DateTime end)
{
    using namespace CalendarRequests;
    const QString key = CacheKey(calendarId, start, end);
    QCoro::Task<QString> reading = Cache().GetText(key);
    const QString cached = co_await std::move(reading);
    // Empty text is a miss. Cached text that no longer parses is treated as one too, and the store
    // at the end replaces it.
    if (!cached.isEmpty()) {
        if (std::optional<OutlookCalendarView> view =
                WebApiJson::Deserialize<OutlookCalendarView>(cached.toStdString())) {
            co_return view->Value.value_or(std::vector<OutlookEvent>{});
        }
    }
    const QString base = GraphBase();
    // A bound without an offset is UTC to the service.
    QString path = (calendarId.isEmpty() ? u"me/calendarview"_s
                                         : u"me/calendars/"_s + Escape(calendarId) + u"/calendarview"_s) +
                   u"?$select=subject,start,end,bodyPreview&startDateTime="_s + Escape(UtcBound(start)) +
                   u"&endDateTime="_s + Escape(UtcBound(end)) + u"&top=100"_s;
    SimpleApiClient client{QUrl(base), [this] { return GetToken(); }};
    std::optional<OutlookCalendarView> all;
    // After the first round the path is the link the service sent. 250 events in full pages of 100
    // take three rounds, the third without a link.
    while (!path.isEmpty()) {
        QCoro::Task<QString> getting = client.GetJsonAsync(path);
        const std::string body = (co_await std::move(getting)).toStdString();
        std::optional<OutlookCalendarView> page = WebApiJson::Deserialize<OutlookCalendarView>(body);
        if (!page) {
            // Returning here skips the store, so the next call asks the service again.
            if (!all) {
                co_return std::vector<OutlookEvent>{};
            }
            break;
        }
        if (!all) {
            all = std::move(page);
        } else if (page->Value) {
            // The first page may have come without a list, and the append below needs one.
            if (!all->Value) {
                all->Value.emplace();
            }
            std::move(page->Value->begin(), page->Value->end(), std::back_inserter(*all->Value));
        }
        const QString next = WebApiJson::Deserialize<OutlookEventsPage>(body)
                                 .value_or(OutlookEventsPage{})
                                 .NextLink.value_or(QString());
        // The client follows the link only on the service, which alone gets the token.
        path = next;
    }
    // The loop runs at least once and is left only with a first page in place, so the view has a
    // value here.
    QCoro::Task<void> storing =
        Cache().InsertObject(key, QString::fromStdString(WebApiJson::Serialize(*all)));
    co_await std::move(storing);
    co_return all->Value.value_or(std::vector<OutlookEvent>{});
}

} // namespace vellora
