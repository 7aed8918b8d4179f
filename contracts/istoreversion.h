#pragma once

#include <optional>

namespace vellora {

// Which version of the data model the open database holds, as the feedback names it.
class IStoreVersion
{
public:
    virtual ~IStoreVersion() = default;

    // The schema version, else what the data tells, else what the tables show; read from the
    // database.
    virtual std::optional<int> DetermineDataModelVersion() = 0;
};

} // namespace vellora
