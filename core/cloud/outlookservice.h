#pragma once

#include "core/cloud/calendarclient.h"
#include "core/cloud/oauthproviders.h"

namespace vellora {

// Reads the Outlook calendars of the signed-in Microsoft account through Microsoft Graph; the
// events of each range are cached.
class OutlookService final : public CalendarClient<MicrosoftCloudService, IOutlookService>
{
public:
    OutlookService(ICachingService& cache, IVelloraSettingsService& settings, IWebAuthenticationService& web,
                   ILogger* logger = nullptr)
        : CalendarClient(cache, settings, web, logger)
    {}

    QCoro::Task<std::vector<OutlookCalendar>> GetCalendars() override;
    QCoro::Task<std::vector<OutlookEvent>> GetEvents(QString calendarId, DateTime start,
                                                     DateTime end) override;

    QString GetToken() const { return AccessToken(); }
    // The Graph v1.0 address, ending in "/".
    QString GraphBase() const;
};

} // namespace vellora
