#pragma once

#include "model.h"

namespace vellora {

// A school or public holiday of a region; the table is gone since data model 11, the record
// remains for old sync files and the embedded holiday lists.
class Holiday : public Model
{
    VELLORA_RECORD(Holiday)
public:
    std::optional<QString> title;
    // "de", "at" or "ch".
    std::optional<QString> countryCode;
    std::optional<QString> regionCode;
    bool cancelsLessons = false;
    DateTime startsAt;
    DateTime endsAt;
};

namespace HolidayExtensions {
// The display name of the region code; an unknown code unchanged.
std::optional<QString> GetDisplayName(const Holiday& holiday);
} // namespace HolidayExtensions

// The lookup of the repetition names of the old appointment rules.
class RepetitionType
{
    VELLORA_PLAIN_RECORD(RepetitionType)
public:
    std::optional<QString> type;
};

} // namespace vellora
