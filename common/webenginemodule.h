#pragma once

#include "common/webenginesupport.h"

#include <qcoro/qcorotask.h>

namespace vellora {

namespace WebEngineModule {

// Loads the module once and makes the program's schemes known to the engine, which must happen
// before its first page; the libraries are read on a worker. Raises InvalidOperationError when the
// module is not installed or cannot be loaded. GUI thread only.
QCoro::Task<IWebEngineSupport*> LoadAsync();

// The loaded module, or none before LoadAsync has finished.
IWebEngineSupport* Loaded();

} // namespace WebEngineModule

} // namespace vellora
