// Starts the crash reporter and the logger, logs some steps, then dies of SIGSEGV in one of the
// ways a program does; the crash-signal test reads the report it leaves.
//
//   vellora_crashsignal_child MODE FOLDER [MODULE]
//
//   null      a write through a null pointer
//   jump      a call through a pointer to an unmapped address (printed first as "target 0x…")
//   overflow  a recursion that overflows the stack
//   module    a write through a null pointer in MODULE, a library loaded after the reporter started
//   posted    a write through a null pointer in a call the event loop delivers
//
// The report goes to FOLDER, the log to FOLDER/logs.

#include "platform/crashreporter.h"
#include "platform/crashreportinitializer.h"
#include "platform/loggersetup.h"

#include <QCoreApplication>

#include <climits>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

volatile int g_depthLimit = INT_MAX;

// Left out of the undefined-behaviour check, which would end the program at the store itself: the
// fault has to reach the signal handler.
__attribute__((noinline, no_sanitize("null"))) void WriteThroughNull()
{
    volatile int* volatile target = nullptr;
    *target = 42;
}

// The addition after the call keeps it a call, with its return address on the stack, rather than
// a jump.
__attribute__((noinline)) int CallThroughABadPointer(std::uintptr_t address)
{
    int (*volatile target)() = reinterpret_cast<int (*)()>(address);
    return target() + 1;
}

__attribute__((noinline)) int Recurse(int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth >= g_depthLimit) {
        return 0;
    }
    return Recurse(depth + 1) + frame[0];
}

std::uintptr_t UnmappedAddress()
{
    const long page = ::sysconf(_SC_PAGESIZE);
    void* memory = ::mmap(nullptr, static_cast<std::size_t>(page), PROT_READ | PROT_EXEC,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ::munmap(memory, static_cast<std::size_t>(page));
    return reinterpret_cast<std::uintptr_t>(memory);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s null|jump|overflow|module|posted FOLDER [MODULE]\n", argv[0]);
        return 2;
    }
    const char* mode = argv[1];
    const QString folder = QString::fromLocal8Bit(argv[2]);
    CrashReportOptions options = CrashReportInitializer::DefaultOptions(QString());
    options.ReportFolder = folder;
    CrashReporter::Start(options);

    void (*inModule)() = nullptr;
    if (std::strcmp(mode, "module") == 0 && argc > 3) {
        void* library = ::dlopen(argv[3], RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            std::fprintf(stderr, "%s\n", ::dlerror());
            return 2;
        }
        inModule = reinterpret_cast<void (*)()>(::dlsym(library, "vellora_crash_in_module"));
    }

    const std::shared_ptr<ILogger> logger = LoggerSetup::InitLogger(folder + u"/logs"_s);
    for (int step = 1; step <= 120; ++step) {
        logger->Information(u"Step {Number}"_s, step);
    }
    logger->Information(u"{Text}"_s, QString(3000, QChar(0xe9)));
    logger->Information(u"Opened the course \"{Title}\"\tfür {Name}\n\\ done"_s, u"Maths 7b"_s, u"Jürgen"_s);

    if (std::strcmp(mode, "null") == 0) {
        WriteThroughNull();
    } else if (std::strcmp(mode, "jump") == 0) {
        const std::uintptr_t address = UnmappedAddress();
        std::printf("target 0x%llx\n", static_cast<unsigned long long>(address));
        std::fflush(stdout);
        return CallThroughABadPointer(address);
    } else if (std::strcmp(mode, "overflow") == 0) {
        return Recurse(0);
    } else if (std::strcmp(mode, "posted") == 0) {
        QCoreApplication application(argc, argv);
        QMetaObject::invokeMethod(
            &application, [] { WriteThroughNull(); }, Qt::QueuedConnection);
        return QCoreApplication::exec();
    } else if (inModule != nullptr) {
        inModule();
    }
    return 3;
}
