#pragma once

#include "model.h"

#include <optional>

namespace vellora {

// One seat of a course's seating plan; stored as the JSON text of a checklist entry, never in a
// table of its own.
class Seat : public Model
{
    VELLORA_RECORD(Seat)
public:
    std::int32_t courseMembershipFK = 0;
    std::optional<std::int32_t> column;
    std::optional<std::int32_t> row;
};

} // namespace vellora
