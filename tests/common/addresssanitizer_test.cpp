#include "addresssanitizer.h"

#include <gtest/gtest.h>

// Present only when the address checker's runtime is loaded.
extern "C" void __asan_init() __attribute__((weak));

namespace vellora {
namespace {

// The checks that are turned off or read differently under the address checker (the web engine's
// own mismatch, the exit code of a crash) must see it with every compiler.
TEST(AddressSanitizer, TheBuildKnowsWhetherItChecksAddresses)
{
    const bool running = &__asan_init != nullptr;
    EXPECT_EQ(running, VELLORA_ADDRESS_SANITIZER == 1);
}

} // namespace
} // namespace vellora
