/*
 * Does the date arithmetic of the week view and decides which weekdays are weekend. The functions
 * keep no state. A region found in the table decides the day's state, and the Saturday and Sunday
 * rule answers for the rest.
 */
#include "datetimehelper.h"

#include <QList>
#include <QStringList>

#include <array>

namespace vellora {

namespace {

enum : int
{
    Sunday = 0,
    Saturday = 6
};

struct RegionalWeek
{
    // Shorter lists leave their remaining entries null, so the lookup has to skip those.
    std::array<const char16_t*, 19> regions;
    std::array<DayState, 7> states; // Sunday first
};

constexpr auto W = DayState::WorkDay;
constexpr auto E = DayState::Weekend;
constexpr auto H = DayState::HalfDay;

// Regions whose weekend is not Saturday and Sunday.
const RegionalWeek RegionalWeeks[] = {
    {{u"QA", u"SA", u"BD", u"SD", u"AE", u"YE", u"EG", u"BH", u"IL", u"OM", u"JO", u"NP", u"IQ", u"MR", u"MV",
      u"KW", u"LY", u"SY", u"DZ"},
     {W, W, W, W, E, E, W}},
    {{u"AF", u"IR"}, {W, W, W, W, H, E, W}},
    {{u"TH", u"MX"}, {E, W, W, W, W, W, H}},
    {{u"BN"}, {E, W, W, W, W, E, W}},
};

} // namespace

QDate DateTimeHelper::GetBeginWeek(QDate date, int firstDayOfWeek)
{
    // Expects a first day from 0 to 6. With Monday (1) first, a Wednesday gives 1 - 3 = -2, while
    // a Sunday gives 1 and so goes back 6 days.
    const int d = firstDayOfWeek - Weekday(date);
    return date.addDays(d > 0 ? d - 7 : d);
}

std::int64_t DateTimeHelper::WallClockMsecs(const QDateTime& dateTime)
{
    return WallClockMsecs(dateTime.date()) + dateTime.time().msecsSinceStartOfDay();
}

DayState DateTimeHelper::GetDayState(QStringView cultureName, int weekday)
{
    // Qt names cultures with "_", other sources with "-"; both separate the region.
    QStringView region;
    for (const QStringView part : cultureName.split(u'-', Qt::SkipEmptyParts)) {
        for (const QStringView piece : part.split(u'_', Qt::SkipEmptyParts)) {
            // The last piece wins, so "zh_Hans_CN" gives "CN".
            region = piece;
        }
    }
    if (region.size() == 2) {
        for (const RegionalWeek& week : RegionalWeeks) {
            for (const char16_t* code : week.regions) {
                // The comparison is case-sensitive: a bare language such as "ar" matches no
                // region.
                if (code != nullptr && region == QStringView(code)) {
                    return week.states.at(static_cast<std::size_t>(weekday));
                }
            }
        }
    }
    return DefaultDayState(weekday);
}

DayState DateTimeHelper::DefaultDayState(int weekday)
{
    return weekday == Saturday || weekday == Sunday ? DayState::Weekend : DayState::WorkDay;
}

} // namespace vellora
