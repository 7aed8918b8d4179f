/*
 * Steps through the dates of a repeating series. Occurrence picks the step by repetition: daily
 * and weekly ones build on previous, monthly and yearly ones on first and n. NextOccurrence passes
 * its one date as both, with n = 1, and turns the empty result of a single-date repetition into an
 * error.
 */
#include "recurrence.h"

#include "models/appointmentrule.h"

#include "common/error.h"

using namespace Qt::StringLiterals;

namespace vellora {

std::optional<DateTime> Occurrence(int frequency, const DateTime& first, const DateTime& previous, int n)
{
    switch (static_cast<AppointmentRuleRepetitionEnum>(frequency)) {
    case AppointmentRuleRepetitionEnum::Unknown:
    case AppointmentRuleRepetitionEnum::Once:
        return std::nullopt;
    case AppointmentRuleRepetitionEnum::EveryDay:
        return previous.AddDays(1);
    case AppointmentRuleRepetitionEnum::EveryWorkDay: {
        DateTime next = previous.AddDays(1);
        // Only Sunday is skipped: Friday leads to Saturday, and Saturday leads over Sunday to
        // Monday.
        if (next.DayOfWeek() == DayOfWeek::Sunday) {
            next = next.AddDays(1);
        }
        return next;
    }
    case AppointmentRuleRepetitionEnum::EveryWeek:
        return previous.AddDays(7);
    case AppointmentRuleRepetitionEnum::EveryTwoWeeks:
        return previous.AddDays(14);
    case AppointmentRuleRepetitionEnum::EveryThreeWeeks:
        return previous.AddDays(21);
    case AppointmentRuleRepetitionEnum::EveryFourWeeks:
        return previous.AddDays(28);
    case AppointmentRuleRepetitionEnum::EveryMonth:
        return first.AddMonths(n);
    case AppointmentRuleRepetitionEnum::EveryYear:
        return first.AddYears(n);
    }
    // The cast accepts any int, so a number without a case leaves the switch and arrives here.
    throw InvalidOperationError(u"Unknown repetition %1"_s.arg(frequency));
}

DateTime NextOccurrence(int frequency, const DateTime& date)
{
    // The date stands in for the first one, so chained calls forget the original day of the month:
    // 31 January gives the end of February, and the next call counts from there.
    if (const auto next = Occurrence(frequency, date, date, 1)) {
        return *next;
    }
    throw InvalidOperationError(u"A series of repetition %1 has no next date"_s.arg(frequency));
}

} // namespace vellora
