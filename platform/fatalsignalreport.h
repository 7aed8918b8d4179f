#pragma once

#include <QString>

#include <deque>

namespace vellora {

struct Breadcrumb;

// The report a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS) leaves in the report folder
// as crash-signal-<pid>.json: the signal, the faulting thread's stack as addresses with their
// module, offset, build id and exported symbol, the faulting address and the last breadcrumbs.
// The handler may only do what is async-signal-safe, so everything it writes is prepared here,
// outside it. The crash reporter owns the breadcrumbs and hands each one on.
namespace FatalSignalReport {

// Prepares the report's paths and the table of loaded modules, keeps the breadcrumbs so far (at
// most maxBreadcrumbs of them), gives the calling thread an alternate stack and installs the
// handlers. The handler that was installed before ours takes each signal after the report.
void Install(const QString& reportFolder, int maxBreadcrumbs, const std::deque<Breadcrumb>& breadcrumbs);

// Keeps a breadcrumb for the report, dropping the oldest beyond the limit, and reads the loaded
// modules again if a library was loaded or unloaded since (a module of the program, a Qt plug-in
// is then named in a report too).
void KeepBreadcrumb(const Breadcrumb& breadcrumb);

} // namespace FatalSignalReport

} // namespace vellora
