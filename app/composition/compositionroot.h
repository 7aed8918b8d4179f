#pragma once

#include "app/composition/registration.h"

#include <QString>

#include <functional>
#include <vector>

namespace vellora {

// The one place where the program's services come together. Its table lists every registration
// in the program's order, with its lifetime; rows whose implementation belongs to a part of the
// program not built yet name what they wait for and register nothing. Each feature adds its view
// models and pages in a file of its own (composition/).
class CompositionRoot
{
public:
    using Group = RegistrationGroup;
    using Row = RegistrationRow;

    static const std::vector<Row>& Registrations();

    // Registers every row that can register, in table order, then builds the logger in the
    // temporary folder's "logs" and registers it, so that services made later log through it.
    static void Init(ServiceProvider& provider);
    // Only the registrations, without the logger (for tests that must not touch the log folder).
    static void RegisterAll(ServiceProvider& provider);
};

} // namespace vellora
