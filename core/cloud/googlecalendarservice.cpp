/*
 * Reads calendars and events from the Google Calendar API as typed lists. ReadEvents tries the
 * cache first, then requests page after page, joins them and stores the whole, while ReadCalendars
 * makes a single request and caches nothing. The GoogleCalendarReader methods only supply the base
 * address, the cache and a token callback, so both sign-in versions run the same code. The
 * callbacks capture the reader, which must outlive the tasks it returns.
 */
#include "googlecalendarservice.h"

#include "core/cloud/httpclientservice.h"

#include "common/jsonreader.h"
#include "contracts/icachingservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// The continuation of an event list; not part of the cached form, which holds every page.
struct GoogleEventsPage
{
    std::optional<QString> NextPageToken;
    static const std::vector<WebApiJson::Member<GoogleEventsPage>>& JsonMembers()
    {
        static const std::vector<WebApiJson::Member<GoogleEventsPage>> members{
            WebApiJson::Bind<&GoogleEventsPage::NextPageToken>("NextPageToken")};
        return members;
    }
};

// The strings and the callback are taken by value because the coroutine may still run after its
// caller has returned. The cache is a reference and must live as long as the task.
QCoro::Task<std::vector<GoogleCalendarEvent>> ReadEvents(ICachingService& cache, QString base,
                                                         std::function<QString()> token, QString calendarId,
                                                         DateTime start, DateTime end)
{
    using namespace CalendarRequests;
    const QString key = CacheKey(calendarId, start, end);
    QCoro::Task<QString> reading = cache.GetText(key);
    const QString cached = co_await std::move(reading);
    if (!cached.isEmpty()) {
        const std::string text = cached.toStdString();
        // A cached text that yields no list falls through to the requests below; a cached list
        // without items is answered as empty.
        if (std::optional<GoogleCalendarEvents> events =
                WebApiJson::Deserialize<GoogleCalendarEvents>(text)) {
            co_return events->Items.value_or(std::vector<GoogleCalendarEvent>{});
        }
    }
    // An empty id selects the primary calendar. With singleEvents=true the API returns the
    // occurrences of a recurring event one by one instead of the recurring event itself.
    const QString path =
        (calendarId.isEmpty() ? u"calendars/primary"_s : u"calendars/"_s + Escape(calendarId)) +
        u"/events?singleEvents=true&timeMax="_s + Escape(UtcBound(end) + u".000Z"_s) + u"&timeMin="_s +
        Escape(UtcBound(start) + u".000Z"_s);
    SimpleApiClient client{QUrl(base), std::move(token)};
    std::optional<GoogleCalendarEvents> all;
    QString pageToken;
    do {
        // The filters are repeated on each page, since a page token continues the query that
        // produced it.
        const QString address = pageToken.isEmpty() ? path : path + u"&pageToken="_s + Escape(pageToken);
        QCoro::Task<QString> getting = client.GetJsonAsync(address);
        const std::string body = (co_await std::move(getting)).toStdString();
        std::optional<GoogleCalendarEvents> page = WebApiJson::Deserialize<GoogleCalendarEvents>(body);
        if (!page) {
            if (!all) {
                // An answer of null is no list at all: nothing to keep.
                co_return std::vector<GoogleCalendarEvent>{};
            }
            // A later page that is null ends the reading, but the pages gathered so far are still
            // stored and returned.
            break;
        }
        // The first page becomes the result and later ones only add their items: pages of 3 and 2
        // events give one list of 5.
        if (!all) {
            all = std::move(page);
        } else if (page->Items) {
            if (!all->Items) {
                all->Items.emplace();
            }
            std::move(page->Items->begin(), page->Items->end(), std::back_inserter(*all->Items));
        }
        // The body is parsed a second time just for its token. A missing token becomes an empty
        // text, which ends the loop.
        pageToken = WebApiJson::Deserialize<GoogleEventsPage>(body)
                        .value_or(GoogleEventsPage{})
                        .NextPageToken.value_or(QString());
    } while (!pageToken.isEmpty());
    // Storing waits until the loop is over, so a request that throws halfway leaves no partial
    // list in the cache.
    QCoro::Task<void> storing = cache.InsertObject(key, QString::fromStdString(WebApiJson::Serialize(*all)));
    co_await std::move(storing);
    co_return all->Items.value_or(std::vector<GoogleCalendarEvent>{});
}

QCoro::Task<std::vector<GoogleCalendarList>> ReadCalendars(QString base, std::function<QString()> token)
{
    SimpleApiClient client{QUrl(base), std::move(token)};
    QCoro::Task<QString> getting = client.GetJsonAsync(u"users/me/calendarList"_s);
    const std::string body = (co_await std::move(getting)).toStdString();
    std::optional<GoogleCalendarLists> lists = WebApiJson::Deserialize<GoogleCalendarLists>(body);
    // A null answer and one without items both give an empty list, the same as an account with no
    // calendars.
    if (!lists || !lists->Items) {
        co_return std::vector<GoogleCalendarList>{};
    }
    co_return std::move(*lists->Items);
}

} // namespace

template <typename Base, typename Interface>
QString GoogleCalendarReader<Base, Interface>::CalendarApiBase() const
{
    // The base class depends on a template parameter, so the inherited name is found only through
    // this->.
    return this->ApiAddress(u"calendar/v3/");
}

template <typename Base, typename Interface>
QCoro::Task<std::vector<GoogleCalendarList>> GoogleCalendarReader<Base, Interface>::GetCalendars()
{
    return ReadCalendars(CalendarApiBase(), [this] { return GetToken(); });
}

template <typename Base, typename Interface>
QCoro::Task<std::vector<GoogleCalendarEvent>> GoogleCalendarReader<Base, Interface>::GetEvents(DateTime start,
                                                                                               DateTime end)
{
    return ReadEvents(
        this->Cache(), CalendarApiBase(), [this] { return GetToken(); }, QString(), start, end);
}

template <typename Base, typename Interface>
QCoro::Task<std::vector<GoogleCalendarEvent>>
GoogleCalendarReader<Base, Interface>::GetEventsByCalendar(QString calendarId, DateTime start, DateTime end)
{
    // Without this check an empty id would read the primary calendar. The method is no coroutine,
    // so the throw happens at the call and not when the task is awaited.
    if (calendarId.isEmpty()) {
        throw ArgumentError(u"Value cannot be null. (Parameter 'calendarId')"_s);
    }
    return ReadEvents(
        this->Cache(), CalendarApiBase(), [this] { return GetToken(); }, std::move(calendarId), start, end);
}

// The template's methods are defined in this source file, so other sources can link only against
// the instantiations made here; a further pair of base and interface needs its own line.
template class GoogleCalendarReader<GoogleCloudServicev2, IGoogleCalendarServicev2>;
template class GoogleCalendarReader<GoogleCloudServicev3, IGoogleCalendarServicev3>;

QString GoogleCalendarServicev3::DisplayName() const
{
    return Resources::NewGoogleAccount();
}

} // namespace vellora
