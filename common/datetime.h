#pragma once

#include "timespan.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>

namespace vellora {

// Numbered as stored and written everywhere: Sunday 0 ... Saturday 6.
enum class DayOfWeek
{
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6
};

enum class DateTimeKind
{
    Unspecified = 0,
    Utc = 1,
    Local = 2
};

// A point in time as 64-bit ticks of 100 ns since 0001-01-01 00:00, with a kind. Dates of the
// domain are stored with tick precision and must never shift across daylight-saving changes, so
// arithmetic here is plain calendar arithmetic; only ToLocalTime/ToUniversalTime consult a zone.
class DateTime
{
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Throws ArgumentError for a component out of range.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // Throws ArgumentError for ticks outside [0, MaxTicks].
    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return FromTicks(MaxTicks); }

    // The clock is injectable so that tests control "now".
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();
    using ClockFunction = std::function<DateTime()>; // returns the current UTC time
    static void SetClock(ClockFunction utcClock);    // an empty function restores the system clock

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr std::int64_t Ticks() const { return m_ticks; }
    constexpr DateTimeKind Kind() const { return m_kind; }
    DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(m_ticks, kind, Raw{}); }

    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    int Hour() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    vellora::DayOfWeek DayOfWeek() const;
    DateTime Date() const { return DateTime(m_ticks - m_ticks % TimeSpan::TicksPerDay, m_kind, Raw{}); }
    TimeSpan TimeOfDay() const { return TimeSpan(m_ticks % TimeSpan::TicksPerDay); }

    // All throw ArgumentError when the result leaves the representable range.
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(double milliseconds) const;
    // Keeps the day of month where it exists, else the month's last day (31 Jan + 1 month = 28/29 Feb).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    // Unspecified counts as UTC for ToLocalTime and as local for ToUniversalTime, as the stored
    // values of older data expect.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // Display and calendar conversions. Sub-millisecond ticks are dropped.
    QDate ToQDate() const;
    QDateTime ToQDateTime() const;
    // How Qt reads the clock of this kind: UTC, or local time for the local and the unspecified.
    Qt::TimeSpec ToQtTimeSpec() const { return m_kind == DateTimeKind::Utc ? Qt::UTC : Qt::LocalTime; }
    static DateTime FromQDate(QDate date, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromQDateTime(const QDateTime& dateTime);

    // Custom format with culture-independent digits. Specifiers: yyyy yy y, MM M, dd d, HH H, hh h,
    // mm m, ss s, f..fffffff, F..FFFFFFF, tt, K, zzz, 'literal', "literal", \c; other characters stand.
    QString ToString(QStringView format) const;
    // Strict counterpart of ToString for numeric specifiers and literals (digits only, exact widths
    // for doubled specifiers, 1-2 digits for single ones). Returns nothing when the text does not fit.
    static std::optional<DateTime> ParseExact(QStringView text, QStringView format,
                                              DateTimeKind kind = DateTimeKind::Unspecified);

    // Compared by ticks alone, whatever the kind.
    constexpr bool operator==(const DateTime& other) const { return m_ticks == other.m_ticks; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const
    {
        return m_ticks <=> other.m_ticks;
    }

    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(m_ticks - other.m_ticks); }

private:
    struct Raw
    {};
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind, Raw)
        : m_ticks(ticks)
        , m_kind(kind)
    {}
    void Split(int* year, int* month, int* day) const;

    std::int64_t m_ticks = 0;
    DateTimeKind m_kind = DateTimeKind::Unspecified;
};

} // namespace vellora
