#include "datetimeextensions.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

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

namespace {

// The culture's short date format with the year written out: a typed "26" is easily misread.
QString ShortDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(u"yyyy"_s)) {
        format.replace(u"yy"_s, u"yyyy"_s);
    }
    return format;
}

// The month a word names in the culture (long or short, with or without a full stop), 0 for none.
int MonthOfWord(const QLocale& locale, const QString& word)
{
    for (int month = 1; month <= 12; ++month) {
        const QString names[] = {
            MonthName(month, false),
            MonthName(month, true),
            locale.monthName(month, QLocale::ShortFormat),
            locale.standaloneMonthName(month, QLocale::LongFormat),
            locale.standaloneMonthName(month, QLocale::ShortFormat),
        };
        for (QString name : names) {
            if (name.endsWith(u'.')) {
                name.chop(1);
            }
            if (!name.isEmpty() && name.compare(word, Qt::CaseInsensitive) == 0) {
                return month;
            }
        }
    }
    return 0;
}

bool IsDayName(const QLocale& locale, const QString& word)
{
    for (int day = 1; day <= 7; ++day) {
        for (const auto format : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat}) {
            QString name = locale.dayName(day, format);
            if (name.endsWith(u'.')) {
                name.chop(1);
            }
            if (name.compare(word, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    return false;
}

// A year of two or four digits; -1 for other lengths.
int YearOf(const QString& digits)
{
    const int number = digits.toInt();
    if (digits.size() == 4) {
        return number;
    }
    if (digits.size() == 2) {
        return number < 50 ? 2000 + number : 1900 + number;
    }
    return -1;
}

std::optional<QDate> Valid(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (year < 1 || !date.isValid()) {
        return std::nullopt;
    }
    return date;
}

} // namespace

std::optional<QDate> ParseDate(const QString& text)
{
    const QLocale locale;
    static const QRegularExpression tokens(u"(\\d+)|(\\p{L}+)|([^\\s.,/\\-])"_s);
    QStringList numbers;
    int month = 0;
    for (auto it = tokens.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch token = it.next();
        if (token.hasCaptured(1)) {
            numbers << token.captured(1);
        } else if (token.hasCaptured(2)) {
            const int named = MonthOfWord(locale, token.captured(2));
            if (named != 0 && month == 0) {
                month = named;
            } else if (!IsDayName(locale, token.captured(2))) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    if (month != 0) {
        // Day and year around a month name: the year has four digits or is past any day.
        if (numbers.size() != 2) {
            return std::nullopt;
        }
        const bool yearFirst = numbers[0].size() == 4 || (numbers[1].size() != 4 && numbers[0].toInt() > 31);
        const QString& day = yearFirst ? numbers[1] : numbers[0];
        const int year = YearOf(yearFirst ? numbers[0] : numbers[1]);
        return day.size() <= 2 && year > 0 ? Valid(year, month, day.toInt()) : std::nullopt;
    }
    if (numbers.size() != 3 ||
        std::any_of(numbers.cbegin(), numbers.cend(), [](const QString& n) { return n.size() > 4; })) {
        return std::nullopt;
    }
    if (numbers[0].size() == 4) {
        return numbers[1].size() <= 2 && numbers[2].size() <= 2
                   ? Valid(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt())
                   : std::nullopt;
    }
    // The numbers in the order of the culture's short date.
    const QString format = ShortDateFormat(locale);
    const qsizetype at[] = {format.indexOf(u'd'), format.indexOf(u'M'), format.indexOf(u'y')};
    const auto rank = [&](qsizetype position) {
        return static_cast<int>(
            std::count_if(std::begin(at), std::end(at), [&](qsizetype other) { return other < position; }));
    };
    const QString& day = numbers[rank(at[0])];
    const QString& monthText = numbers[rank(at[1])];
    const int year = YearOf(numbers[rank(at[2])]);
    if (day.size() > 2 || monthText.size() > 2 || year < 0) {
        return std::nullopt;
    }
    return Valid(year, monthText.toInt(), day.toInt());
}

std::optional<QTime> ParseTime(const QString& text)
{
    static const QRegularExpression parted(u"^\\s*(\\d{1,2})\\s*[:.h ]\\s*(\\d{2})\\s*$"_s);
    static const QRegularExpression digits(u"^\\s*(\\d{1,4})\\s*$"_s);
    int hours = -1;
    int minutes = 0;
    if (const QRegularExpressionMatch match = parted.match(text); match.hasMatch()) {
        hours = match.captured(1).toInt();
        minutes = match.captured(2).toInt();
    } else if (const QRegularExpressionMatch match = digits.match(text); match.hasMatch()) {
        // One or two digits are the hour; three or four end in the minutes.
        const QString number = match.captured(1);
        hours = number.size() <= 2 ? number.toInt() : number.chopped(2).toInt();
        minutes = number.size() <= 2 ? 0 : number.right(2).toInt();
    } else {
        return std::nullopt;
    }
    if (hours > 23 || minutes > 59) {
        return std::nullopt;
    }
    return QTime(hours, minutes);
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
    // The locale's short date, but never with a two-digit year: a birthday or a plan spans years,
    // and the same form is what a typed date is read in.
    return locale.toString(date, ShortDateFormat(locale));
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
