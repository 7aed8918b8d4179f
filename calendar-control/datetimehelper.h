#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringView>

#include <cstdint>

namespace vellora {

// Weekdays are numbered as the week view counts them: Sunday 0, Monday 1 ... Saturday 6.
enum class DayState
{
    WorkDay = 0,
    Weekend = 1,
    HalfDay = 2
};

class DateTimeHelper
{
public:
    static constexpr std::int64_t MsecsPerDay = 24LL * 60 * 60 * 1000;

    // Sunday 0 ... Saturday 6.
    static int Weekday(QDate date) { return date.dayOfWeek() % 7; }
    static int Weekday(Qt::DayOfWeek day) { return static_cast<int>(day) % 7; }

    // The last day on or before the date whose weekday is the given first day of the week.
    static QDate GetBeginWeek(QDate date, int firstDayOfWeek);

    // Wall-clock milliseconds since a fixed origin. The week view places items by the time printed
    // on them, so a day is always 24 hours long, also on the days the clocks change.
    static std::int64_t WallClockMsecs(const QDateTime& dateTime);
    static std::int64_t WallClockMsecs(QDate date) { return date.toJulianDay() * MsecsPerDay; }

    // The regional weekend: only the region of a culture name ("ar-SA", "de_DE") counts.
    static DayState GetDayState(QStringView cultureName, int weekday);
    static DayState GetDayState(const QLocale& locale, int weekday)
    {
        return GetDayState(locale.name(), weekday);
    }
    static DayState DefaultDayState(int weekday);
};

} // namespace vellora
