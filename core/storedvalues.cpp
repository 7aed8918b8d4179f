/*
 * Converts date-times and times of day to and from text: writing uses one fixed form, reading
 * tries that form first and then looser ones in turn, returning nothing when none fits.
 */
#include "storedvalues.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace vellora::StoredValues {

namespace {
const QString StoredFormat = u"yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff"_s;
} // namespace

QString FormatDateTime(const DateTime& value)
{
    return value.ToString(StoredFormat);
}

std::optional<DateTime> ParseDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (auto value = DateTime::ParseExact(trimmed, StoredFormat)) {
        return value;
    }
    static const QStringList looseForms = {
        u"yyyy'-'MM'-'dd' 'HH':'mm':'ss"_s, u"yyyy'-'MM'-'dd' 'HH':'mm':'ss'.'fff"_s,
        u"yyyy'-'MM'-'dd'T'HH':'mm':'ss"_s, u"yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff"_s,
        u"yyyy'-'MM'-'dd' 'H':'m':'s"_s,    u"yyyy'-'MM'-'dd' 'HH':'mm"_s,
        u"yyyy'-'MM'-'dd'T'HH':'mm"_s,      u"yyyy'-'M'-'d"_s,
    };
    for (const QString& form : looseForms) {
        if (auto value = DateTime::ParseExact(trimmed, form)) {
            return value;
        }
    }
    for (const QString& form : {u"H':'m':'s"_s, u"H':'m"_s}) {
        if (auto time = DateTime::ParseExact(trimmed, form)) {
            // The text names no date, so only the parsed time is kept and put on today's date:
            // "8:05" becomes today at 08:05. The result therefore depends on the day the text is
            // read.
            return DateTime::Today().SpecifyKind(DateTimeKind::Unspecified) + time->TimeOfDay();
        }
    }
    return std::nullopt;
}

QString FormatTime(const TimeSpan& value)
{
    return value.ToString();
}

std::optional<TimeSpan> ParseTime(const QString& text)
{
    if (auto value = TimeSpan::Parse(text)) {
        return value;
    }
    for (const QString& form : {u"H':'m':'s"_s, u"H':'m"_s}) {
        // Only this fallback trims the text; TimeSpan::Parse above gets it as it is.
        if (auto time = DateTime::ParseExact(text.trimmed(), form)) {
            return time->TimeOfDay();
        }
    }
    return std::nullopt;
}

} // namespace vellora::StoredValues
