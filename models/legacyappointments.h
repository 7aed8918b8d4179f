#pragma once

#include "model.h"

namespace vellora {

// The appointment-rule table up to data model 10: one start and end point, the repetition by name.
class AppointmentRuleUntilDataModel10 : public Model
{
    VELLORA_RECORD(AppointmentRuleUntilDataModel10)
public:
    std::optional<std::int32_t> courseFK;
    std::optional<QString> title;
    std::optional<QString> room;
    std::optional<QString> description;
    DateTime startsAt;
    DateTime endsAt;
    // "REPEAT_WEEKLY" and the other names of the RepetitionType lookup.
    std::optional<QString> repetitiontypeFK;
    // Occurrences after the first.
    std::int32_t repetitions = 0;
    bool cancelsLessons = false;
    std::optional<std::int32_t> holidayFK;
};

// The appointment-rule table of data model 11 to 15.
class AppointmentRuleUntilDataModel15 : public AppointmentRuleUntilDataModel10
{
    VELLORA_RECORD(AppointmentRuleUntilDataModel15)
public:
    bool isDouble = false;
};

// The appointment table up to data model 10.
class AppointmentUntilDataModel10 : public Model
{
    VELLORA_RECORD(AppointmentUntilDataModel10)
public:
    std::int32_t appointmentruleFK = 0;
    // Position in the series, from 0.
    std::int32_t generation = 0;
    // A non-empty text marks the occurrence as cancelled.
    std::optional<QString> cancellation;
    std::optional<QString> room;
    DateTime startsAt;
    DateTime endsAt;
    std::optional<QString> descriptionShort;
    std::optional<QString> descriptionLong;
    std::optional<QString> preparations;
};

// The appointment table of data model 11.
class AppointmentUntilDataModel11 : public AppointmentUntilDataModel10
{
    VELLORA_RECORD(AppointmentUntilDataModel11)
public:
    std::optional<bool> isDouble;
};

// The appointment table of data model 12 to 15.
class AppointmentUntilDataModel15 : public AppointmentUntilDataModel11
{
    VELLORA_RECORD(AppointmentUntilDataModel15)
public:
    std::optional<QString> oneNotePage;
};

namespace AppointmentRuleExtensions {
// AppointmentExtensions::LegacyIsAllDay of the rule's startsAt and endsAt.
bool LegacyIsAllDay(const AppointmentRuleUntilDataModel10& rule);
} // namespace AppointmentRuleExtensions

} // namespace vellora
