#pragma once

#include "contracts/icalendarproviders.h"
#include "contracts/ioauthservice.h"

#include "common/datetime.h"

#include <QString>

namespace vellora {

class ICachingService;

// A calendar reader on a sign-in provider: the provider faces joined to the calendar contract.
template <typename Base, typename Interface>
class CalendarClient : public Base, public Interface
{
public:
    template <typename... Args>
    CalendarClient(ICachingService& cache, Args&&... args)
        : Base(std::forward<Args>(args)...)
        , m_cache(cache)
    {}

    QString AccountDisplayName() const override { return Base::AccountDisplayName(); }
    QString DisplayName() const override { return Base::DisplayName(); }
    CloudProviderKind CloudProvider() const override { return Base::CloudProvider(); }
    bool IsOAuth() const override { return true; }
    IOAuthService& OAuth() override { return *this; }

protected:
    ICachingService& Cache() const { return m_cache; }

private:
    ICachingService& m_cache;
};

namespace CalendarRequests {

// "yyyy-MM-ddTHH:mm:ss" of the value as it stands.
QString Sortable(const DateTime& value);
// The cache key of the events of a calendar (none: the primary or default one) in a range.
QString CacheKey(const QString& calendarId, const DateTime& start, const DateTime& end);
// A range bound given as local wall-clock time, as the UTC text the services read it as.
QString UtcBound(const DateTime& wallClock);
// RFC 3986 escaping of a data component: all but the unreserved characters as %XX of UTF-8.
QString Escape(const QString& text);

} // namespace CalendarRequests

} // namespace vellora
