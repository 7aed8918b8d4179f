#pragma once

#include <QString>

namespace vellora {

// Learns of the failed command runs that nothing else shows or handles (nothing is connected to
// the command's failed or errorMessageChanged), so that no button fails silently.
class ICommandFailureReporter
{
public:
    virtual ~ICommandFailureReporter() = default;
    virtual void CommandFailed(const QString& message) = 0;
};

// The program's reporter; none (the default) drops such failures. A reporter unsets itself before
// it goes.
void SetCommandFailureReporter(ICommandFailureReporter* reporter);
ICommandFailureReporter* CommandFailureReporter();

} // namespace vellora
