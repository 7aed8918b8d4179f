/*
 * Keeps a moment as one tick count with a kind and works out the calendar fields from it on
 * demand. The constructor turns year, month and day into a day number and adds the time of day;
 * Split goes the other way and serves the date getters, AddMonths and ToString. Additions of days
 * and smaller units end in AddTicks, which checks the range, while AddMonths checks the resulting
 * year. Zone conversions ask Qt for an offset and shift the ticks by it. The replaceable clock is
 * the only mutable state shared between calls, and a mutex guards it.
 */
#include "datetime.h"

#include "error.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace vellora {

namespace {

// Ticks count days from 0001-01-01, the two functions below from 1970-01-01. This constant
// converts between the two and must agree with UnixEpochTicks, which is the same span in ticks.
constexpr std::int64_t DaysFromYearOneToUnixEpoch = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end. 2024-02-29 is handled as part of 2023.
    y -= m <= 2;
    // The calendar repeats every 400 years, or 146097 days. C++ division truncates toward zero, so
    // negative years are moved down first to get the floor.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The month term gives the days before a month counted from March: 0 for March, 31 for April,
    // 61 for May, without a table.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil; the two must change together, or dates no longer survive the round
// trip.
constexpr void CivilFromDays(std::int64_t z, int* year, int* month, int* day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The divisions take out the leap days before dividing by 365. Day 1460 is the leap day
    // closing the fourth year: (1460 - 1) / 365 gives year 3, where a plain 1460 / 365 would give
    // 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Months 10 and 11 counted from March are January and February, which lie in the next calendar
    // year, hence the added year below.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    *year = static_cast<int>(y + (m <= 2));
    *month = static_cast<int>(m);
    *day = static_cast<int>(d);
}

std::int64_t CheckedTicks(std::int64_t ticks)
{
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        throw ArgumentError(QStringLiteral("The date-time is outside the range of representable dates"));
    }
    return ticks;
}

// Converts a fractional amount of a unit to ticks, where scale is the ticks of one unit. 1.5 days
// become 129,600,000 ms; 0.5 ms becomes a full millisecond and 0.4 ms becomes nothing.
std::int64_t ScaledTicks(double value, std::int64_t scale)
{
    if (std::isnan(value)) {
        throw ArgumentError(QStringLiteral("Cannot add NaN to a date-time"));
    }
    // Whole milliseconds, rounded half away from zero, like durations entered by users.
    const double millis = std::round(value * (static_cast<double>(scale) / TimeSpan::TicksPerMillisecond));
    const double ticks = millis * TimeSpan::TicksPerMillisecond;
    // Also catches infinity, and keeps the cast below within 64 bits. Doubles are too coarse for
    // an exact limit here, so AddTicks makes the exact check.
    if (std::fabs(ticks) > static_cast<double>(DateTime::MaxTicks)) {
        throw ArgumentError(QStringLiteral("The date-time is outside the range of representable dates"));
    }
    return static_cast<std::int64_t>(ticks);
}

// A function-local static is built on first use, so the clock can be set even while other static
// objects are still being constructed.
QMutex& ClockMutex()
{
    static QMutex mutex;
    return mutex;
}

// Empty until SetClock stores a function. Touch it only with ClockMutex held.
DateTime::ClockFunction& ClockSlot()
{
    static DateTime::ClockFunction clock;
    return clock;
}

// Appends the value's decimal digits, led by zeros up to the width. Written by hand: a date-time
// text has seven such fields, and an arg() call for each cost more than all the rest of it (bulk
// writes format a date for every row).
void AppendPadded(QString& out, std::int64_t value, int width)
{
    // The digit loop below needs a non-negative value, as the remainder of a negative one is
    // negative too.
    if (value < 0) {
        out += QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
        return;
    }
    // Enough for the 19 digits of the largest 64-bit value. Digits are gathered lowest first and
    // written out backwards; the do loop gives zero its one digit. The width is a minimum: 7 at
    // width 2 gives 07, while 123 stays 123.
    char16_t digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count; i < width; ++i) {
        out += QLatin1Char('0');
    }
    while (count > 0) {
        out += QChar(digits[--count]);
    }
}

QString Padded(std::int64_t value, int width)
{
    QString out;
    AppendPadded(out, value, width);
    return out;
}

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : m_kind(kind)
{
    // The month is tested before DaysInMonth is called, which would otherwise throw its own error
    // for a bad month.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw ArgumentError(
            QStringLiteral("Year, month, day, hour, minute, second or millisecond out of range"));
    }
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                              DaysFromYearOneToUnixEpoch;
    m_ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
              minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
              millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind)
{
    return DateTime(CheckedTicks(ticks), kind, Raw{});
}

void DateTime::SetClock(ClockFunction utcClock)
{
    QMutexLocker lock(&ClockMutex());
    ClockSlot() = std::move(utcClock);
}

DateTime DateTime::UtcNow()
{
    {
        QMutexLocker lock(&ClockMutex());
        if (ClockSlot()) {
            // The function runs with the mutex held, so it must not call UtcNow, Now, Today or
            // SetClock itself. Whatever kind it returns is replaced by Utc, without shifting the
            // ticks.
            return ClockSlot()().SpecifyKind(DateTimeKind::Utc);
        }
    }
    const qint64 msecs = QDateTime::currentMSecsSinceEpoch();
    return FromTicks(UnixEpochTicks + msecs * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

DateTime DateTime::Now()
{
    return UtcNow().ToLocalTime();
}

DateTime DateTime::Today()
{
    // The time is cut off after the conversion to local time, so this is the local day, which near
    // midnight can differ from the UTC one.
    return Now().Date();
}

bool DateTime::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        throw ArgumentError(QStringLiteral("Month out of range"));
    }
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

void DateTime::Split(int* year, int* month, int* day) const
{
    // Division drops the time of day. Year, Month and Day each repeat this whole conversion, so
    // code that needs several of them calls Split once.
    CivilFromDays(m_ticks / TimeSpan::TicksPerDay - DaysFromYearOneToUnixEpoch, year, month, day);
}

int DateTime::Year() const
{
    int y, m, d;
    Split(&y, &m, &d);
    return y;
}

int DateTime::Month() const
{
    int y, m, d;
    Split(&y, &m, &d);
    return m;
}

int DateTime::Day() const
{
    int y, m, d;
    Split(&y, &m, &d);
    return d;
}

int DateTime::DayOfYear() const
{
    int y, m, d;
    Split(&y, &m, &d);
    // Counts from 1: for 1 March 2024 the difference is 60 and the result 61.
    return static_cast<int>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) -
                            DaysFromCivil(y, 1, 1)) +
           1;
}

vellora::DayOfWeek DateTime::DayOfWeek() const
{
    // 0001-01-01 was a Monday.
    return static_cast<vellora::DayOfWeek>((m_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const
{
    // Compares with the room left before adding, so the sum itself cannot overflow.
    if ((ticks > 0 && m_ticks > MaxTicks - ticks) || (ticks < 0 && m_ticks < -ticks)) {
        throw ArgumentError(QStringLiteral("The date-time is outside the range of representable dates"));
    }
    return DateTime(m_ticks + ticks, m_kind, Raw{});
}

DateTime DateTime::AddDays(double days) const
{
    return AddTicks(ScaledTicks(days, TimeSpan::TicksPerDay));
}
DateTime DateTime::AddHours(double hours) const
{
    return AddTicks(ScaledTicks(hours, TimeSpan::TicksPerHour));
}
DateTime DateTime::AddMinutes(double minutes) const
{
    return AddTicks(ScaledTicks(minutes, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddSeconds(double seconds) const
{
    return AddTicks(ScaledTicks(seconds, TimeSpan::TicksPerSecond));
}
DateTime DateTime::AddMilliseconds(double milliseconds) const
{
    return AddTicks(ScaledTicks(milliseconds, TimeSpan::TicksPerMillisecond));
}

DateTime DateTime::AddMonths(int months) const
{
    // Keeps the month sum below far from integer overflow; the real limit is the year check
    // further down.
    if (months < -120000 || months > 120000) {
        throw ArgumentError(QStringLiteral("Months out of range"));
    }
    int y, m, d;
    Split(&y, &m, &d);
    // Months are counted from zero so that division splits off whole years. January 2024 minus 13
    // months gives -13: quotient -1, remainder -1. The remainder becomes 11 and the year drops
    // once more, giving December 2022.
    const int index = m - 1 + months;
    int year = y + index / 12;
    int month = index % 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    ++month;
    if (year < 1 || year > 9999) {
        throw ArgumentError(QStringLiteral("The date-time is outside the range of representable dates"));
    }
    // The original day is not remembered, so steps do not add up: 31 January 2024 plus one month
    // twice is 29 March, plus two months at once is 31 March.
    const int day = std::min(d, DaysInMonth(year, month));
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                              DaysFromYearOneToUnixEpoch;
    return DateTime(days * TimeSpan::TicksPerDay + m_ticks % TimeSpan::TicksPerDay, m_kind, Raw{});
}

DateTime DateTime::AddYears(int years) const
{
    // This limit times 12 is exactly the one AddMonths accepts.
    if (years < -10000 || years > 10000) {
        throw ArgumentError(QStringLiteral("Years out of range"));
    }
    return AddMonths(years * 12);
}

DateTime DateTime::ToLocalTime() const
{
    if (m_kind == DateTimeKind::Local) {
        return *this;
    }
    // Milliseconds serve only to look up the offset. It is added to the full tick count, so finer
    // ticks survive the conversion.
    const qint64 msecs = (m_ticks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    const int offset = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toLocalTime().offsetFromUtc();
    const std::int64_t ticks = m_ticks + offset * TimeSpan::TicksPerSecond;
    // Near either end of the range the result is pinned to the limit, not rejected as in AddTicks:
    // MinValue stays at tick 0 in a zone west of UTC.
    return DateTime(std::clamp<std::int64_t>(ticks, 0, MaxTicks), DateTimeKind::Local, Raw{});
}

DateTime DateTime::ToUniversalTime() const
{
    if (m_kind == DateTimeKind::Utc) {
        return *this;
    }
    const QDateTime local(ToQDate(), QTime(Hour(), Minute(), Second(), Millisecond()), Qt::LocalTime);
    const std::int64_t ticks = m_ticks - local.offsetFromUtc() * TimeSpan::TicksPerSecond;
    return DateTime(std::clamp<std::int64_t>(ticks, 0, MaxTicks), DateTimeKind::Utc, Raw{});
}

QDate DateTime::ToQDate() const
{
    int y, m, d;
    Split(&y, &m, &d);
    return QDate(y, m, d);
}

QDateTime DateTime::ToQDateTime() const
{
    return QDateTime(ToQDate(), QTime(Hour(), Minute(), Second(), Millisecond()), ToQtTimeSpec());
}

DateTime DateTime::FromQDate(QDate date, DateTimeKind kind)
{
    if (!date.isValid()) {
        throw ArgumentError(QStringLiteral("Invalid date"));
    }
    return DateTime(date.year(), date.month(), date.day(), 0, 0, 0, 0, kind);
}

DateTime DateTime::FromQDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid()) {
        throw ArgumentError(QStringLiteral("Invalid date-time"));
    }
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    // Any time spec other than UTC is marked Local; the clock fields are copied as they stand.
    const DateTimeKind kind = dateTime.timeSpec() == Qt::UTC ? DateTimeKind::Utc : DateTimeKind::Local;
    return DateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(),
                    time.msec(), kind);
}

QString DateTime::ToString(QStringView format) const
{
    int year, month, day;
    Split(&year, &month, &day);
    const std::int64_t fraction = m_ticks % TimeSpan::TicksPerSecond;

    QString out;
    out.reserve(format.size() + 8);
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        // A run of the same character forms one specifier, and its length selects the width.
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c) {
            ++run;
        }
        switch (c.unicode()) {
        case 'y':
            AppendPadded(out, run <= 2 ? year % 100 : year, static_cast<int>(run));
            break;
        case 'M':
            AppendPadded(out, month, run >= 2 ? 2 : 1);
            break;
        case 'd':
            AppendPadded(out, day, run >= 2 ? 2 : 1);
            break;
        case 'H':
            AppendPadded(out, Hour(), run >= 2 ? 2 : 1);
            break;
        case 'h': {
            // Midnight and noon both show as 12, and 13 as 1.
            const int h12 = Hour() % 12 == 0 ? 12 : Hour() % 12;
            AppendPadded(out, h12, run >= 2 ? 2 : 1);
            break;
        }
        case 'm':
            AppendPadded(out, Minute(), run >= 2 ? 2 : 1);
            break;
        case 's':
            AppendPadded(out, Second(), run >= 2 ? 2 : 1);
            break;
        case 'f':
        case 'F': {
            const int digits = static_cast<int>(std::min<qsizetype>(run, 7));
            std::int64_t value = fraction;
            // Cuts digits off without rounding: 1,234,567 ticks under fff give 123.
            for (int k = digits; k < 7; ++k) {
                value /= 10;
            }
            QString text = Padded(value, digits);
            if (c == QLatin1Char('F')) {
                while (text.endsWith(QLatin1Char('0'))) {
                    text.chop(1);
                }
                // An all-zero optional fraction also drops the separator written just before it.
                if (text.isEmpty() && (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(',')))) {
                    out.chop(1);
                }
            }
            out += text;
            break;
        }
        case 't':
            out += Hour() < 12 ? QStringLiteral("AM").left(run) : QStringLiteral("PM").left(run);
            break;
        case 'K':
        case 'z': {
            if (c == QLatin1Char('K') && m_kind == DateTimeKind::Utc) {
                out += QLatin1Char('Z');
                break;
            }
            if (c == QLatin1Char('K') && m_kind == DateTimeKind::Unspecified) {
                break;
            }
            // Utc keeps the zero offset. An unspecified value reaches this point only through z
            // and takes the local offset, as ToQDateTime reads it as local time.
            int offsetSeconds = 0;
            if (m_kind != DateTimeKind::Utc) {
                offsetSeconds = ToQDateTime().offsetFromUtc();
            }
            // The sign is kept apart so that hours and minutes divide cleanly: -12,600 seconds are
            // 210 minutes, written -03:30.
            const int minutes = std::abs(offsetSeconds) / 60;
            const QChar sign = offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
            if (c == QLatin1Char('z') && run < 3) {
                out += sign + Padded(minutes / 60, static_cast<int>(run));
            } else {
                out += sign + Padded(minutes / 60, 2) + QLatin1Char(':') + Padded(minutes % 60, 2);
            }
            break;
        }
        case '\'':
        case '"': {
            const qsizetype end = format.indexOf(c, i + 1);
            if (end < 0) {
                throw FormatError(QStringLiteral("Unterminated quoted text in a date-time format"));
            }
            out += format.mid(i + 1, end - i - 1);
            // Jumps past the closing quote, so the step by run at the end of the loop must be
            // skipped.
            i = end + 1;
            continue;
        }
        case '\\':
            if (i + 1 < format.size()) {
                out += format[i + 1];
            }
            i += 2;
            continue;
        default:
            out += format.mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseExact(QStringView text, QStringView format, DateTimeKind kind)
{
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    qsizetype pos = 0;

    // Reads digits greedily up to the maximum. With too few it leaves the position and the value
    // untouched.
    auto readDigits = [&](qsizetype minDigits, qsizetype maxDigits, std::int64_t* value) {
        qsizetype n = 0;
        std::int64_t v = 0;
        while (n < maxDigits && pos + n < text.size() && text[pos + n] >= QLatin1Char('0') &&
               text[pos + n] <= QLatin1Char('9')) {
            v = v * 10 + (text[pos + n].unicode() - '0');
            ++n;
        }
        if (n < minDigits) {
            return false;
        }
        pos += n;
        *value = v;
        return true;
    };

    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c) {
            ++run;
        }
        std::int64_t value = 0;
        // A single specifier takes two digits when it can: under Hm the text 123 reads as hour 12,
        // minute 3.
        const qsizetype minDigits = run >= 2 ? run : 1;
        const qsizetype maxDigits = run >= 2 ? run : 2;
        switch (c.unicode()) {
        case 'y':
            if (!readDigits(run == 1 ? 1 : run, run <= 2 ? 2 : run, &value)) {
                return std::nullopt;
            }
            // Two-digit years always fall in this century: 99 reads as 2099.
            year = static_cast<int>(run <= 2 ? 2000 + value : value);
            break;
        case 'M':
        case 'd':
        case 'H':
        case 'm':
        case 's':
            if (!readDigits(minDigits, maxDigits, &value)) {
                return std::nullopt;
            }
            (c == QLatin1Char('M')   ? month
             : c == QLatin1Char('d') ? day
             : c == QLatin1Char('H') ? hour
             : c == QLatin1Char('m') ? minute
                                     : second) = static_cast<int>(value);
            break;
        case 'f':
            if (run > 7 || !readDigits(run, run, &value)) {
                return std::nullopt;
            }
            // Scales to ticks by place: 5 under a single f is half a second, 5,000,000 ticks.
            for (qsizetype k = run; k < 7; ++k) {
                value *= 10;
            }
            fraction = value;
            break;
        case '\'':
        case '"': {
            const qsizetype end = format.indexOf(c, i + 1);
            if (end < 0) {
                // A malformed format yields an empty result here, where ToString throws.
                return std::nullopt;
            }
            const QStringView literal = format.mid(i + 1, end - i - 1);
            if (!text.mid(pos).startsWith(literal)) {
                return std::nullopt;
            }
            pos += literal.size();
            i = end + 1;
            continue;
        }
        default:
            // Any character without a case above stands for itself and must occur in the text as
            // often as in the format.
            for (qsizetype k = 0; k < run; ++k) {
                if (pos >= text.size() || text[pos] != c) {
                    return std::nullopt;
                }
                ++pos;
            }
            break;
        }
        i += run;
    }
    // Leftover text is a mismatch, trailing spaces included.
    if (pos != text.size()) {
        return std::nullopt;
    }
    // Checked here so that an impossible date gives an empty result, not the constructor's
    // exception. Lower bounds for the time are not needed, since only digits were read.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    // The fraction is added as ticks because the constructor takes only milliseconds. It stays
    // below one second, so even the last second of 9999 does not leave the range.
    return DateTime(year, month, day, hour, minute, second, 0, kind).AddTicks(fraction);
}

} // namespace vellora
