/*
 * Runs the program and writes out a fatal log entry for an exception that escapes it; one not
 * derived from std::exception is logged without details.
 */
#include "programguard.h"

#include "contracts/ilogger.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace vellora {

int ProgramGuard::Run(const std::function<int()>& program, const std::function<ILogger*()>& logger)
{
    try {
        return program();
    } catch (const std::exception& error) {
        if (ILogger* log = logger()) {
            log->Fatal(error, u"An error occured"_s);
            log->Flush();
        }
        // A bare throw passes on the same exception object; `throw error` would slice it to
        // std::exception.
        throw;
    } catch (...) {
        if (ILogger* log = logger()) {
            log->Log(LogLevel::Fatal, u"An error occured"_s);
            log->Flush();
        }
        throw;
    }
}

} // namespace vellora
