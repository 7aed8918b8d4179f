/*
 * Fills the calendar list of a dialog and turns the selection back into settings text.
 * LoadCalendars reads the saved ids, asks the service that matches the provider kind, sorts the
 * answer and replaces the CalendarViewModel items, with isLoading true meanwhile.
 * SelectedCalendarsToSettings reads the selection off those items, so before a load has finished
 * it gives an empty text; it does not write the settings itself.
 */
#include "viewmodels/schedule/choosecalendarsviewmodel.h"
#include "viewmodels/common/objectlist.h"

#include "contracts/icalendarproviders.h"
#include "contracts/ivellorasettingsservice.h"

#include <QCollator>
#include <QPointer>

#include <algorithm>

namespace vellora {

ChooseCalendarsViewModel::ChooseCalendarsViewModel(ChooseCalendarsServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_choose(new Command([] {}, {}, this))
{}

QVariantList ChooseCalendarsViewModel::CalendarObjects() const
{
    return ObjectList(m_calendars);
}

QCoro::Task<void> ChooseCalendarsViewModel::LoadCalendars()
{
    // Taken before the first co_await, so a setting changed during the load is not seen. Empty
    // parts are dropped: "a||b" selects a and b.
    const QStringList selected = m_services.settings.Calendars().split(u'|', Qt::SkipEmptyParts);
    struct Entry
    {
        QString title;
        QString id;
    };
    std::vector<Entry> entries;
    const QPointer<ChooseCalendarsViewModel> self(this);
    m_isLoading = true;
    Q_EMIT isLoadingChanged();
    try {
        // The kind has to be set before the load: the initial -1, like a kind whose service is
        // null, matches no branch and ends in an empty list.
        if (m_providerKind == 0 && m_services.outlook != nullptr) {
            QCoro::Task<std::vector<OutlookCalendar>> listing = m_services.outlook->GetCalendars();
            const std::vector<OutlookCalendar> calendars = co_await std::move(listing);
            for (const OutlookCalendar& calendar : calendars) {
                entries.push_back({calendar.Name.value_or(QString()), calendar.Id.value_or(QString())});
            }
        } else if ((m_providerKind == 1 && m_services.googlev2 != nullptr) ||
                   (m_providerKind == 3 && m_services.googlev3 != nullptr)) {
            IGoogleCalendarServicev2* google =
                m_providerKind == 1 ? m_services.googlev2
                                    : static_cast<IGoogleCalendarServicev2*>(m_services.googlev3);
            QCoro::Task<std::vector<GoogleCalendarList>> listing = google->GetCalendars();
            const std::vector<GoogleCalendarList> calendars = co_await std::move(listing);
            for (const GoogleCalendarList& calendar : calendars) {
                entries.push_back({calendar.Summary.value_or(QString()), calendar.Id.value_or(QString())});
            }
        }
    } catch (const std::exception&) {
        // The dialog shows an empty list: there is nothing the teacher could do about it here.
        entries.clear();
    }
    // The view model may be destroyed while the request is pending. Between the co_await and this
    // check only locals are used; members may be touched only after it.
    if (!self) {
        co_return;
    }
    QCollator collator;
    std::stable_sort(entries.begin(), entries.end(), [&collator](const Entry& a, const Entry& b) {
        return collator.compare(a.title, b.title) < 0;
    });
    // Deletion waits for the event loop, because views may hold the old items until
    // calendarsChanged tells them to read the new list.
    for (CalendarViewModel* calendar : std::as_const(m_calendars)) {
        calendar->deleteLater();
    }
    m_calendars.clear();
    for (const Entry& entry : entries) {
        m_calendars.append(new CalendarViewModel(entry.title, entry.id, selected.contains(entry.id), this));
    }
    m_isLoading = false;
    Q_EMIT isLoadingChanged();
    Q_EMIT calendarsChanged();
}

QString ChooseCalendarsViewModel::SelectedCalendarsToSettings() const
{
    QStringList ids;
    for (const CalendarViewModel* calendar : m_calendars) {
        if (calendar->IsSelected()) {
            ids << calendar->Id();
        }
    }
    return ids.join(u'|');
}

} // namespace vellora
