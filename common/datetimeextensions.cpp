#include "datetimeextensions.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace vellora::DateTimeExtensions {

namespace {

int Number(DayOfWeek day)
{
    return static_cast<int>(day);
}

// Monday 0 ... Sunday 6.
int MondayBased(DayOfWeek day)
{
    return (Number(day) + 6) % 7;
}

bool IsGerman(const QLocale& locale)
{
    return locale.language() == QLocale::German;
}

// The week number under the given first weekday and week rule, as the calendar arithmetic of the
// stored week numbers has always done it (dayForJan1 etc.).
int FirstDayWeekOfYear(const DateTime& dt, int firstDayOfWeek)
{
    const int dayOfYear = dt.DayOfYear() - 1;
    const int dayForJan1 = Number(dt.DayOfWeek()) - dayOfYear % 7;
    const int offset = (dayForJan1 - firstDayOfWeek + 14) % 7;
    return (dayOfYear + offset) / 7 + 1;
}

int FullDaysWeekOfYear(const DateTime& dt, int firstDayOfWeek, int fullDays)
{
    const int dayOfYear = dt.DayOfYear() - 1;
    const int dayForJan1 = Number(dt.DayOfWeek()) - dayOfYear % 7;
    int offset = (firstDayOfWeek - dayForJan1 + 14) % 7;
    if (offset != 0 && offset >= fullDays) {
        offset -= 7;
    }
    const int day = dayOfYear - offset;
    if (day >= 0) {
        return day / 7 + 1;
    }
    // The day belongs to the last week of the year before.
    return FullDaysWeekOfYear(dt.AddDays(-(dayOfYear + 1)), firstDayOfWeek, fullDays);
}

} // namespace

DateTime StartOfWeek(const DateTime& dt, DayOfWeek firstDay)
{
    const int back = (7 + Number(dt.DayOfWeek()) - Number(firstDay)) % 7;
    return dt.Date().AddDays(-back);
}

DateTime EndOfWeek(const DateTime& dt, DayOfWeek lastDay)
{
    const int forward = (7 + Number(lastDay) - Number(dt.DayOfWeek())) % 7;
    return dt.Date().AddDays(forward);
}

DateTime StartOfMonth(const DateTime& dt)
{
    return DateTime(dt.Year(), dt.Month(), 1, 0, 0, 0, 0, dt.Kind());
}

DateTime EquivalentWeekDay(const DateTime& dt, DayOfWeek day)
{
    return dt.Date().AddDays(MondayBased(day) - MondayBased(dt.DayOfWeek()));
}

QString DayOfWeekToString(DayOfWeek day, bool abbreviated)
{
    const QLocale locale;
    const int qtDay = day == DayOfWeek::Sunday ? 7 : Number(day);
    QString name = locale.dayName(qtDay, abbreviated ? QLocale::ShortFormat : QLocale::LongFormat);
    // The program has always shown German short days as "Mo", "Di", ...; Qt's data adds a full stop.
    if (abbreviated && IsGerman(locale) && name.endsWith(u'.')) {
        name.chop(1);
    }
    return name;
}

QString DayOfWeekToString(const DateTime& dt, bool abbreviated)
{
    return DayOfWeekToString(dt.DayOfWeek(), abbreviated);
}

QString MonthName(int month, bool abbreviated)
{
    const QLocale locale;
    if (!abbreviated) {
        return locale.monthName(month, QLocale::LongFormat);
    }
    // German short months as the program shows them ("Mär", "Jun", "Sep", "Okt"): Qt's stand-alone
    // short forms, not its formatting forms ("März", "Juni", "Sept.").
    if (IsGerman(locale)) {
        return locale.standaloneMonthName(month, QLocale::ShortFormat);
    }
    return locale.monthName(month, QLocale::ShortFormat);
}

QString ToTimeString(const QTime& time)
{
    return time.isValid() ? time.toString(u"HH:mm"_s) : QString();
}

QString ToDayString(const DateTime& dt, bool abbreviated)
{
    const QString month = MonthName(dt.Month(), abbreviated);
    if (IsGerman(QLocale())) {
        return u"%1. %2"_s.arg(dt.Day()).arg(month);
    }
    return u"%1 %2"_s.arg(month).arg(dt.Day());
}

QString ToDayStringLong(const DateTime& dt, bool abbreviated)
{
    if (IsGerman(QLocale())) {
        return u"%1 %2"_s.arg(ToDayString(dt, abbreviated)).arg(dt.Year());
    }
    return u"%1, %2"_s.arg(ToDayString(dt, abbreviated)).arg(dt.Year());
}

QString ToWeekdayDayString(const DateTime& dt, bool abbreviated)
{
    return DayOfWeekToString(dt, abbreviated) + u", "_s + ToDayString(dt, abbreviated);
}

QString ToWeekdayDayStringLong(const DateTime& dt, bool abbreviated)
{
    return DayOfWeekToString(dt, abbreviated) + u", "_s + ToDayStringLong(dt, abbreviated);
}

QString ToNumericDate(const QDate& date)
{
    return ToNumericDate(date, QLocale());
}

QString ToNumericDate(const QDate& date, const QLocale& locale)
{
    if (!date.isValid()) {
        return QString();
    }
    // The locale's short date, but never with a two-digit year: a birthday or a plan spans years.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(u"yyyy"_s)) {
        format.replace(u"yy"_s, u"yyyy"_s);
    }
    return locale.toString(date, format);
}

QString ToNumericDate(const DateTime& dt)
{
    return ToNumericDate(QDate(dt.Year(), dt.Month(), dt.Day()));
}

int WeekOfYear(const DateTime& dt)
{
    return FirstDayWeekOfYear(dt, Number(DayOfWeek::Monday));
}

int GetIso8601WeekOfYear(const DateTime& dt)
{
    DateTime day = dt;
    const DayOfWeek dow = dt.DayOfWeek();
    // Monday to Wednesday share their ISO week with the Thursday; the four-day rule then gives the
    // ISO number, also for the last days of December that belong to week 1.
    if (dow >= DayOfWeek::Monday && dow <= DayOfWeek::Wednesday) {
        day = day.AddDays(3);
    }
    return FullDaysWeekOfYear(day, Number(DayOfWeek::Monday), 4);
}

DateTime AddWorkDays(const DateTime& dt, int workDays)
{
    if (workDays == 0) {
        return dt;
    }
    const int step = workDays > 0 ? 1 : -1;
    int remaining = workDays > 0 ? workDays : -workDays;
    DateTime day = dt;
    while (remaining > 0) {
        day = day.AddDays(step);
        if (!IsWeekEnd(day)) {
            --remaining;
        }
    }
    return day;
}

bool IsWeekEnd(const DateTime& dt)
{
    const DayOfWeek dow = dt.DayOfWeek();
    return dow == DayOfWeek::Saturday || dow == DayOfWeek::Sunday;
}

QString ToSqliteDateTime(const DateTime& dt)
{
    return dt.ToString(u"yyyy-MM-dd HH:mm:ss.fff");
}

QString ToSqliteDateTime(const std::optional<DateTime>& dt)
{
    return dt ? ToSqliteDateTime(*dt) : u""_s;
}

} // namespace vellora::DateTimeExtensions
