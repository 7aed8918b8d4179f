#pragma once

#include "core/cloud/calendarclient.h"
#include "core/cloud/oauthproviders.h"

namespace vellora {

// Reads the Google calendars of the signed-in account (Calendar API version 3); the events of each
// range are cached. The two classes send the same requests and differ in the sign-in only.
template <typename Base, typename Interface>
class GoogleCalendarReader : public CalendarClient<Base, Interface>
{
public:
    using CalendarClient<Base, Interface>::CalendarClient;

    QCoro::Task<std::vector<GoogleCalendarList>> GetCalendars() override;
    QCoro::Task<std::vector<GoogleCalendarEvent>> GetEvents(DateTime start, DateTime end) override;
    QCoro::Task<std::vector<GoogleCalendarEvent>> GetEventsByCalendar(QString calendarId, DateTime start,
                                                                      DateTime end) override;

    // The current access token; the token callback of every request.
    QString GetToken() const { return this->AccessToken(); }
    // The base address of the Calendar API, ending in "/".
    QString CalendarApiBase() const;
};

// On the legacy Google sign-in (provider kind 1).
class GoogleCalendarServicev2 final
    : public GoogleCalendarReader<GoogleCloudServicev2, IGoogleCalendarServicev2>
{
public:
    GoogleCalendarServicev2(ICachingService& cache, IVelloraSettingsService& settings,
                            IWebAuthenticationService& web, ILogger* logger = nullptr)
        : GoogleCalendarReader(cache, settings, web, logger)
    {}
};

// On the current Google sign-in (provider kind 3).
class GoogleCalendarServicev3 final
    : public GoogleCalendarReader<GoogleCloudServicev3, IGoogleCalendarServicev3>
{
public:
    GoogleCalendarServicev3(ICachingService& cache, IVelloraSettingsService& settings,
                            IWebAuthenticationService& web, ILogger* logger = nullptr)
        : GoogleCalendarReader(cache, settings, web, logger)
    {}

    CloudProviderKind CloudProvider() const override { return CloudProviderKind::GoogleDrive; }
    QString DisplayName() const override;
};

} // namespace vellora
