#pragma once

namespace vellora {

// The demo school's service. The demo rows themselves come with the schema scripts and go with
// DataService::RemoveDemoData; the service is registered so that pages can depend on it, and it
// has no operations of its own.
class IDemoDataService
{
public:
    virtual ~IDemoDataService() = default;
};

} // namespace vellora
