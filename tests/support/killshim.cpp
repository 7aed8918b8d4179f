// Loaded with LD_PRELOAD: ends the process with SIGKILL right after its N-th file call that changes
// something under one folder (a write, rename, link, unlink or fsync), as a crash or a power cut
// would at that moment. A file written through a stream (fopen, fwrite) counts each fwrite: the C
// library's own calls inside it go past the shim. Without a limit it only counts, so that a test learns how
// many points a run has.
//
//   VELLORA_KILL_UNDER   the folder whose files count (absolute path)
//   VELLORA_KILL_AFTER   N: the call after which the process dies; 0 or unset: never
//   VELLORA_KILL_REPORT  a file that receives the number of counted calls when the process exits
//   VELLORA_KILL_NAMED   1: a file without a name (O_TMPFILE) cannot be made under the folder, as on
//                        a file system that has none (an encrypted home folder, a network share);
//                        the C library and Qt then write their work files under a name
//
// Built without Qt: it must not depend on anything the program under test loads after it.

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr int MaxTrackedFd = 65536;

std::atomic<long> g_count{0};
long g_limit = 0;
char g_folder[PATH_MAX];
size_t g_folderLength = 0;
bool g_named = false;
char g_report[PATH_MAX];
std::atomic<bool> g_tracked[MaxTrackedFd];

template <typename F>
F Real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void Init()
{
    if (const char* folder = getenv("VELLORA_KILL_UNDER")) {
        snprintf(g_folder, sizeof g_folder, "%s", folder);
        g_folderLength = strlen(g_folder);
        while (g_folderLength > 1 && g_folder[g_folderLength - 1] == '/') {
            g_folder[--g_folderLength] = '\0';
        }
    }
    if (const char* after = getenv("VELLORA_KILL_AFTER")) {
        g_limit = strtol(after, nullptr, 10);
    }
    if (const char* named = getenv("VELLORA_KILL_NAMED")) {
        g_named = strcmp(named, "1") == 0;
    }
    if (const char* report = getenv("VELLORA_KILL_REPORT")) {
        snprintf(g_report, sizeof g_report, "%s", report);
    }
}

__attribute__((destructor)) void Report()
{
    if (g_report[0] == '\0') {
        return;
    }
    if (FILE* file = fopen(g_report, "w")) {
        fprintf(file, "%ld\n", g_count.load());
        fclose(file);
    }
}

bool Below(const char* absolute)
{
    return g_folderLength > 0 && strncmp(absolute, g_folder, g_folderLength) == 0 &&
           (absolute[g_folderLength] == '/' || absolute[g_folderLength] == '\0');
}

bool Under(int dirfd, const char* path)
{
    if (path == nullptr || g_folderLength == 0) {
        return false;
    }
    if (path[0] == '/') {
        return Below(path);
    }
    char base[PATH_MAX];
    if (dirfd == AT_FDCWD) {
        if (getcwd(base, sizeof base) == nullptr) {
            return false;
        }
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        const ssize_t length = readlink(link, base, sizeof base - 1);
        if (length <= 0) {
            return false;
        }
        base[length] = '\0';
    }
    char full[PATH_MAX * 2];
    snprintf(full, sizeof full, "%s/%s", base, path);
    return Below(full);
}

void Track(int fd, bool under)
{
    if (fd >= 0 && fd < MaxTrackedFd) {
        g_tracked[fd].store(under);
    }
}

FILE* TrackStream(FILE* file, const char* path)
{
    if (file != nullptr) {
        Track(fileno(file), Under(AT_FDCWD, path));
    }
    return file;
}

bool Tracked(int fd)
{
    return fd >= 0 && fd < MaxTrackedFd && g_tracked[fd].load();
}

// Counts one call that has already happened; the N-th ends the process before it returns.
void Count()
{
    const long n = ++g_count;
    if (g_limit > 0 && n >= g_limit) {
        kill(getpid(), SIGKILL);
        _exit(137);
    }
}

template <typename Result>
Result CountIf(bool counted, Result result)
{
    if (counted) {
        const int saved = errno;
        Count();
        errno = saved;
    }
    return result;
}

mode_t ModeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

// The answer of a file system without unnamed files to O_TMPFILE.
bool Refused(int dirfd, const char* path, int flags)
{
    if (g_named && (flags & O_TMPFILE) == O_TMPFILE && Under(dirfd, path)) {
        errno = EOPNOTSUPP;
        return true;
    }
    return false;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    static auto real = Real<int (*)(const char*, int, ...)>("open");
    if (Refused(AT_FDCWD, path, flags)) {
        return -1;
    }
    const int fd = real(path, flags, mode);
    Track(fd, Under(AT_FDCWD, path));
    return fd;
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    static auto real = Real<int (*)(const char*, int, ...)>("open64");
    if (Refused(AT_FDCWD, path, flags)) {
        return -1;
    }
    const int fd = real(path, flags, mode);
    Track(fd, Under(AT_FDCWD, path));
    return fd;
}

int openat(int dirfd, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    static auto real = Real<int (*)(int, const char*, int, ...)>("openat");
    if (Refused(dirfd, path, flags)) {
        return -1;
    }
    const int fd = real(dirfd, path, flags, mode);
    Track(fd, Under(dirfd, path));
    return fd;
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    static auto real = Real<int (*)(int, const char*, int, ...)>("openat64");
    if (Refused(dirfd, path, flags)) {
        return -1;
    }
    const int fd = real(dirfd, path, flags, mode);
    Track(fd, Under(dirfd, path));
    return fd;
}

FILE* fopen(const char* path, const char* mode)
{
    static auto real = Real<FILE* (*)(const char*, const char*)>("fopen");
    return TrackStream(real(path, mode), path);
}

FILE* fopen64(const char* path, const char* mode)
{
    static auto real = Real<FILE* (*)(const char*, const char*)>("fopen64");
    return TrackStream(real(path, mode), path);
}

int fclose(FILE* file)
{
    static auto real = Real<int (*)(FILE*)>("fclose");
    Track(fileno(file), false);
    return real(file);
}

size_t fwrite(const void* buffer, size_t size, size_t count, FILE* file)
{
    static auto real = Real<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    return CountIf(Tracked(fileno(file)), real(buffer, size, count, file));
}

int creat(const char* path, mode_t mode)
{
    return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

int creat64(const char* path, mode_t mode)
{
    return open64(path, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

int close(int fd)
{
    static auto real = Real<int (*)(int)>("close");
    Track(fd, false);
    return real(fd);
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    return CountIf(Tracked(fd), real(fd, buffer, count));
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return CountIf(Tracked(fd), real(fd, buffer, count, offset));
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    static auto real = Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return CountIf(Tracked(fd), real(fd, buffer, count, offset));
}

ssize_t writev(int fd, const struct iovec* vector, int count)
{
    static auto real = Real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return CountIf(Tracked(fd), real(fd, vector, count));
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t length,
                        unsigned int flags)
{
    static auto real =
        Real<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int)>("copy_file_range");
    return CountIf(Tracked(out), real(in, inOffset, out, outOffset, length, flags));
}

ssize_t sendfile(int out, int in, off_t* offset, size_t count)
{
    static auto real = Real<ssize_t (*)(int, int, off_t*, size_t)>("sendfile");
    return CountIf(Tracked(out), real(out, in, offset, count));
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t count)
{
    static auto real = Real<ssize_t (*)(int, int, off64_t*, size_t)>("sendfile64");
    return CountIf(Tracked(out), real(out, in, offset, count));
}

int fsync(int fd)
{
    static auto real = Real<int (*)(int)>("fsync");
    return CountIf(Tracked(fd), real(fd));
}

int fdatasync(int fd)
{
    static auto real = Real<int (*)(int)>("fdatasync");
    return CountIf(Tracked(fd), real(fd));
}

int rename(const char* from, const char* to)
{
    static auto real = Real<int (*)(const char*, const char*)>("rename");
    return CountIf(Under(AT_FDCWD, from) || Under(AT_FDCWD, to), real(from, to));
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    static auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
    return CountIf(Under(fromDir, from) || Under(toDir, to), real(fromDir, from, toDir, to));
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    static auto real = Real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return CountIf(Under(fromDir, from) || Under(toDir, to), real(fromDir, from, toDir, to, flags));
}

// A file written under a hidden name (O_TMPFILE) gets its name by a link.
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    static auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return CountIf(Under(toDir, to), real(fromDir, from, toDir, to, flags));
}

int link(const char* from, const char* to)
{
    static auto real = Real<int (*)(const char*, const char*)>("link");
    return CountIf(Under(AT_FDCWD, to), real(from, to));
}

int unlink(const char* path)
{
    static auto real = Real<int (*)(const char*)>("unlink");
    return CountIf(Under(AT_FDCWD, path), real(path));
}

int unlinkat(int dirfd, const char* path, int flags)
{
    static auto real = Real<int (*)(int, const char*, int)>("unlinkat");
    return CountIf(Under(dirfd, path), real(dirfd, path, flags));
}

int remove(const char* path)
{
    static auto real = Real<int (*)(const char*)>("remove");
    return CountIf(Under(AT_FDCWD, path), real(path));
}

int rmdir(const char* path)
{
    static auto real = Real<int (*)(const char*)>("rmdir");
    return CountIf(Under(AT_FDCWD, path), real(path));
}

} // extern "C"
