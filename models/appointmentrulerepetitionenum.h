#pragma once

namespace vellora {

// Stored and written as its number (frequency of an appointment rule, change events).
enum class AppointmentRuleRepetitionEnum
{
    Unknown = 0,
    Once = 1,
    EveryDay = 2,
    EveryWorkDay = 3,
    EveryWeek = 4,
    EveryTwoWeeks = 5,
    EveryThreeWeeks = 6,
    EveryFourWeeks = 7,
    EveryMonth = 8,
    EveryYear = 9,
};

} // namespace vellora
