#pragma once

#include "appointmentrulerepetitionenum.h"
#include "model.h"

namespace vellora {

// A lesson series or another single or repeating appointment of the schedule.
class AppointmentRule : public Model
{
    VELLORA_RECORD(AppointmentRule)
public:
    // Set for the rules of lessons.
    std::optional<std::int32_t> courseFK;
    std::optional<QString> title;
    std::optional<QString> room;
    std::optional<QString> description;
    DateTime firstDay;
    DateTime lastDay;
    TimeSpan startTime;
    TimeSpan endTime;
    // An AppointmentRuleRepetitionEnum value.
    std::int32_t frequency = 0;
    bool cancelsLessons = false;
    std::optional<std::int32_t> holidayFK;
    bool isDouble = false;
    bool isAllDay = false;
    std::optional<QString> color;

    bool IsLessonRule() const { return courseFK.has_value(); }
    DateTime FirstDayWithTime() const { return firstDay + startTime; }
    DateTime LastDayWithTime() const { return lastDay + endTime; }
    // Only a rule that happens once can span several days.
    bool IsMultipleDays() const
    {
        return frequency == static_cast<int>(AppointmentRuleRepetitionEnum::Once) && firstDay < lastDay;
    }
};

namespace AppointmentRuleRepetitionExtensions {
// EveryWeek to EveryFourWeeks.
bool IsWeeklyRepeating(AppointmentRuleRepetitionEnum repetition);
// The repetition of an old repetition name ("REPEAT_WEEKLY", ...); Unknown for any other text.
AppointmentRuleRepetitionEnum GetAppointmentRuleRepetition(const std::optional<QString>& name);
} // namespace AppointmentRuleRepetitionExtensions

} // namespace vellora
