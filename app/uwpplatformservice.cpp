/*
 * The coroutine here finishes at once and opens no file.
 */
#include "uwpplatformservice.h"

namespace vellora {

QCoro::Task<void> UwpPlatformSpecificService::AndroidOpenFile()
{
    co_return;
}

} // namespace vellora
