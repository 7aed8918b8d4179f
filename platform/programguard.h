#pragma once

#include <functional>

namespace vellora {

class ILogger;

// The guard around the whole program: a failure that escapes is logged as fatal with "An error
// occured", the log is written out, and the failure is raised again, so that the process ends with
// it and the crash reporter's terminate handler writes its report.
class ProgramGuard
{
public:
    // `logger` is asked only when a failure escapes: the program's logger exists only once the
    // composition root is made; before that it gives none.
    static int Run(const std::function<int()>& program, const std::function<ILogger*()>& logger);
};

} // namespace vellora
