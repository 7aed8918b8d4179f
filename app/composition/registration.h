#pragma once

#include "app/serviceprovider.h"

#include <QString>

#include <functional>

namespace vellora {

// The groups and rows of the program's registration table (CompositionRoot::Registrations), which
// every feature's composition adds to.
enum class RegistrationGroup
{
    UserInterface,
    Desktop,
    Shared,
    ViewModel,
    // What the shell adds for itself (the messenger, the page registry); not one of the
    // program's contracts.
    Shell,
};

struct RegistrationRow
{
    QString Contract;
    QString Implementation;
    vellora::Lifetime Lifetime;
    RegistrationGroup Group;
    // Empty when the row registers or its holder makes it; else what it waits for.
    QString WaitsFor;
    std::function<void(ServiceProvider&)> Register;
    // A view model that is built and runs but is never resolved from the container: the view
    // model that holds it (a row, a cell, a detail page's part) or its feature's typed factory
    // makes it with the data it is handed.
    bool MadeOutsideTheContainer = false;
};

} // namespace vellora
