/*
 * Converts durations between fractional units, ticks and text. The From functions share one helper
 * that rounds to whole milliseconds and throws ArgumentError for a value it rejects, whereas Parse
 * reports unusable text by returning no value. ToString and Parse share the layout
 * [-][days.]hh:mm:ss[.fraction], in which Parse also lets the seconds be left out.
 */
#include "timespan.h"

#include "error.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace vellora {

namespace {

TimeSpan FromScaled(double value, std::int64_t scale)
{
    if (std::isnan(value)) {
        throw ArgumentError(QStringLiteral("TimeSpan does not accept NaN"));
    }
    // Round to the nearest millisecond the way durations entered by users are meant.
    const double millis = std::round(value * (static_cast<double>(scale) / TimeSpan::TicksPerMillisecond));
    const double ticks = millis * TimeSpan::TicksPerMillisecond;
    // Infinity passes the NaN test and the rounding and is turned away here.
    if (ticks > static_cast<double>(std::numeric_limits<std::int64_t>::max()) ||
        ticks < static_cast<double>(std::numeric_limits<std::int64_t>::min())) {
        throw ArgumentError(QStringLiteral("TimeSpan overflowed"));
    }
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

} // namespace

TimeSpan TimeSpan::FromDays(double days)
{
    return FromScaled(days, TicksPerDay);
}
TimeSpan TimeSpan::FromHours(double hours)
{
    return FromScaled(hours, TicksPerHour);
}
TimeSpan TimeSpan::FromMinutes(double minutes)
{
    return FromScaled(minutes, TicksPerMinute);
}
TimeSpan TimeSpan::FromSeconds(double seconds)
{
    return FromScaled(seconds, TicksPerSecond);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds)
{
    return FromScaled(milliseconds, TicksPerMillisecond);
}

QString TimeSpan::ToString() const
{
    // Work on the magnitude in unsigned form so that the smallest value does not overflow.
    const bool negative = m_ticks < 0;
    // For -5 ticks this is -(-4) + 1 = 5; the last 1 is added after the change to unsigned.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(m_ticks + 1)) + 1 : static_cast<std::uint64_t>(m_ticks);
    const std::uint64_t days = magnitude / TicksPerDay;
    const std::uint64_t rest = magnitude % TicksPerDay;
    const auto hours = rest / TicksPerHour;
    const auto minutes = (rest / TicksPerMinute) % 60;
    const auto seconds = (rest / TicksPerSecond) % 60;
    const auto fraction = rest % TicksPerSecond;

    QString text;
    if (negative) {
        text += QLatin1Char('-');
    }
    if (days != 0) {
        text += QString::number(days) + QLatin1Char('.');
    }
    text += QStringLiteral("%1:%2:%3")
                .arg(hours, 2, 10, QLatin1Char('0'))
                .arg(minutes, 2, 10, QLatin1Char('0'))
                .arg(seconds, 2, 10, QLatin1Char('0'));
    if (fraction != 0) {
        // Padding to seven places keeps the value of each digit: 5 ticks give ".0000005", not
        // ".5".
        text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 7, 10, QLatin1Char('0'));
    }
    return text;
}

std::optional<TimeSpan> TimeSpan::Parse(QStringView text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(-)?(?:(\d+)\.)?(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,7}))?)?\s*$)"));
    static const QRegularExpression daysOnly(QStringLiteral(R"(^\s*(-)?(\d+)\s*$)"));

    // A number without a colon counts as days, so "-3" is minus three days.
    if (const auto m = daysOnly.match(text); m.hasMatch()) {
        bool ok = false;
        const qint64 days = m.capturedView(2).toLongLong(&ok);
        // The limit is tested before multiplying, since the product could overflow.
        if (!ok || days > std::numeric_limits<std::int64_t>::max() / TicksPerDay) {
            return std::nullopt;
        }
        const std::int64_t ticks = days * TicksPerDay;
        return TimeSpan(m.capturedView(1).isEmpty() ? ticks : -ticks);
    }
    const auto m = form.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const qint64 days = m.capturedView(2).isEmpty() ? 0 : m.capturedView(2).toLongLong();
    const int hours = m.capturedView(3).toInt();
    const int minutes = m.capturedView(4).toInt();
    const int seconds = m.capturedView(5).isEmpty() ? 0 : m.capturedView(5).toInt();
    // The limit is one day lower than for bare days, because hours to fraction can add almost a
    // whole day to the sum below. "24:00" is refused; a full day is written "1.00:00".
    if (hours > 23 || minutes > 59 || seconds > 59 ||
        days > std::numeric_limits<std::int64_t>::max() / TicksPerDay - 1) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    if (const auto digits = m.capturedView(6); !digits.isEmpty()) {
        fraction = digits.toLongLong();
        // Missing digits count as zeros on the right: ".05" is read as 5 and multiplied by ten
        // five times, giving 500000 ticks.
        for (auto i = digits.size(); i < 7; ++i) {
            fraction *= 10;
        }
    }
    const std::int64_t ticks = days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                               seconds * TicksPerSecond + fraction;
    // The sign applies to the whole sum, not just the days: "-1.06:00" is minus thirty hours.
    return TimeSpan(m.capturedView(1).isEmpty() ? ticks : -ticks);
}

} // namespace vellora
