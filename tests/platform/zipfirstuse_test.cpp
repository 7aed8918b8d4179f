#include "platform/ziparchive.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <zip.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

using namespace Qt::StringLiterals;

// libzip's own helper, replaced in this program (libzip calls it through its symbol table) to hold
// the first opener of an archive between setting libzip's two capability masks, where a second
// opener used to see a writable archive as read-only. Otherwise it computes what libzip computes.
extern "C" zip_int64_t zip_source_make_command_bitmap(zip_source_cmd_t command, ...)
{
    static std::atomic<int> callsFromOpen{0};
    zip_int64_t bitmap = ZIP_SOURCE_MAKE_COMMAND_BITMASK(command);
    va_list commands;
    va_start(commands, command);
    for (int next = va_arg(commands, int); next >= 0; next = va_arg(commands, int)) {
        bitmap |= ZIP_SOURCE_MAKE_COMMAND_BITMASK(next);
    }
    va_end(commands);
    Dl_info caller{};
    if (dladdr(__builtin_return_address(0), &caller) != 0 && caller.dli_sname != nullptr &&
        std::strcmp(caller.dli_sname, "zip_open_from_source") == 0 && ++callsFromOpen == 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return bitmap;
}

namespace vellora {
namespace {

// Each test runs in a process of its own (ctest starts one per test), so libzip is fresh here.
TEST(ZipFirstUse, TwoThreadsWritingTheFirstArchivesOfTheProcessBothSucceed)
{
    const std::vector<ZipArchive::Entry> entries{{u"a.json"_s, QByteArray(1000, 'a')},
                                                 {u"b.json"_s, QByteArray(1000, 'b')}};
    std::string firstError;
    std::string secondError;
    const auto write = [&entries](std::string& error) {
        try {
            if (ZipArchive::Write(entries).isEmpty()) {
                error = "empty archive";
            }
        } catch (const std::exception& failure) {
            error = failure.what();
        }
    };
    std::thread first(write, std::ref(firstError));
    // The second starts while the first is held inside libzip's first open.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::thread second(write, std::ref(secondError));
    first.join();
    second.join();
    EXPECT_EQ(firstError, "");
    EXPECT_EQ(secondError, "");
}

} // namespace
} // namespace vellora
