#pragma once

#include "common/camerasupport.h"
#include "common/webenginesupport.h"

#include <qcoro/qcorotask.h>

namespace vellora {

// The program's modules read at their first use (see LazyModule). Each raises
// InvalidOperationError when its module is missing or cannot be loaded. GUI thread only.
namespace WebEngineModule {

// Loading the module makes the program's schemes known to the web engine, which must happen before
// its first page.
QCoro::Task<IWebEngineSupport*> LoadAsync();
// The loaded module, or none before LoadAsync has finished.
IWebEngineSupport* Loaded();

} // namespace WebEngineModule

namespace CameraModule {

QCoro::Task<ICameraSupport*> LoadAsync();

} // namespace CameraModule

} // namespace vellora
