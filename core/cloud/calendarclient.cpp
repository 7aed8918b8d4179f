#include "calendarclient.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace vellora::CalendarRequests {

QString Sortable(const DateTime& value)
{
    return value.ToString(u"yyyy'-'MM'-'dd'T'HH':'mm':'ss");
}

QString CacheKey(const QString& calendarId, const DateTime& start, const DateTime& end)
{
    return u"cloudschedule"_s + calendarId + Sortable(start) + Sortable(end);
}

QString UtcBound(const DateTime& wallClock)
{
    // The shown days are local days; the services read a bound as UTC.
    return Sortable(wallClock.SpecifyKind(DateTimeKind::Local).ToUniversalTime());
}

QString Escape(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace vellora::CalendarRequests
