#include "fatalsignalreport.h"

#include "crashreporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// What the fatal-signal handler writes is prepared beforehand, outside the handler: there it may
// only call async-signal-safe functions, so it cannot allocate, take a lock, format with the C
// library or ask the dynamic loader anything. It reads static memory that is filled in here (the
// report's paths, the loaded modules with their build ids, the last breadcrumbs as finished JSON).

char g_signalReportPath[4096];
// The full report is written beside it and renamed over it, so that a handler that dies while
// walking the stack still leaves the short report it wrote first.
char g_signalReportPartPath[4096];
char g_signalEventId[40];
int g_probePipe[2] = {-1, -1};
// What handled each signal before ours (a sanitizer's handler, say), handed the signal after the
// report is written.
using SignalAction = struct sigaction;
SignalAction g_previousActions[NSIG];
bool g_handlersInstalled = false;
std::atomic<pid_t> g_handlingThread{0};

constexpr int MaxFrames = 64;
constexpr int MaxModules = 512;

// A loaded ELF object: where it lies in memory, the base its addresses are relative to (what
// addr2line takes), its path as a JSON string body and its GNU build id in hex.
struct ModuleEntry
{
    std::uintptr_t start;
    std::uintptr_t end;
    std::uintptr_t base;
    char path[512];
    char buildId[2 * 32 + 1];
    // The exported symbols, which name the frames of the libraries (Qt's among them) in the report
    // itself; the rest the build id resolves offline.
    std::uintptr_t symbols;
    std::uintptr_t strings;
    std::size_t stringsSize;
    std::size_t symbolCount;
};

struct ModuleTable
{
    int count;
    ModuleEntry modules[MaxModules];
};

// Two tables: a refresh fills the one the handler does not read, then makes it the current one.
ModuleTable g_moduleTables[2];
std::atomic<int> g_currentModules{-1};
QMutex g_moduleMutex;
unsigned long long g_seenAdds = ~0ULL;
unsigned long long g_seenSubs = ~0ULL;
char g_programPath[512];

// The last breadcrumbs, each a finished JSON object. A slot's sequence is odd while it is being
// written; the handler skips a slot whose sequence changed while it copied it.
constexpr int BreadcrumbSlots = 100;
constexpr int BreadcrumbSize = 1024;

struct BreadcrumbSlot
{
    std::atomic<unsigned> sequence;
    std::atomic<unsigned> length;
    char text[BreadcrumbSize];
};

BreadcrumbSlot g_breadcrumbSlots[BreadcrumbSlots];
std::atomic<unsigned long long> g_breadcrumbCount{0};
int g_breadcrumbLimit = BreadcrumbSlots;
QMutex g_breadcrumbMutex;

template <std::size_t N>
void CopyText(char (&target)[N], const char* source)
{
    std::size_t length = std::strlen(source);
    if (length >= N) {
        length = N - 1;
    }
    std::memcpy(target, source, length);
    target[length] = '\0';
}

void ReadBuildId(const char* notes, std::size_t size, std::size_t align, char* hex, std::size_t hexSize)
{
    align = align < 4 ? 4 : align;
    const auto padded = [align](std::size_t value) { return (value + align - 1) & ~(align - 1); };
    std::size_t at = 0;
    while (at + sizeof(ElfW(Nhdr)) <= size) {
        ElfW(Nhdr) header;
        std::memcpy(&header, notes + at, sizeof header);
        const std::size_t nameAt = at + sizeof header;
        const std::size_t descAt = nameAt + padded(header.n_namesz);
        if (descAt + header.n_descsz > size) {
            return;
        }
        if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == 4 &&
            std::memcmp(notes + nameAt, "GNU", 4) == 0 && header.n_descsz * 2 < hexSize) {
            static const char digits[] = "0123456789abcdef";
            for (std::size_t i = 0; i < header.n_descsz; ++i) {
                const auto byte = static_cast<unsigned char>(notes[descAt + i]);
                hex[2 * i] = digits[byte >> 4];
                hex[2 * i + 1] = digits[byte & 15];
            }
            hex[2 * header.n_descsz] = '\0';
            return;
        }
        at = descAt + padded(header.n_descsz);
    }
}

// The number of symbols of a GNU hash table: past the highest bucket's chain to its end.
std::size_t GnuHashSymbolCount(const std::uint32_t* table)
{
    const std::uint32_t buckets = table[0];
    const std::uint32_t first = table[1];
    const std::uint32_t bloomWords = table[2];
    const auto* bucket = table + 4 + bloomWords * (sizeof(ElfW(Addr)) / 4);
    const std::uint32_t* chain = bucket + buckets;
    std::uint32_t highest = 0;
    for (std::uint32_t i = 0; i < buckets; ++i) {
        highest = std::max(highest, bucket[i]);
    }
    if (highest < first) {
        return first;
    }
    while ((chain[highest - first] & 1U) == 0) {
        ++highest;
    }
    return highest + 1;
}

void ReadSymbolTable(const dl_phdr_info* info, ModuleEntry& entry)
{
    entry.symbols = entry.strings = 0;
    entry.stringsSize = entry.symbolCount = 0;
    const ElfW(Dyn)* dynamic = nullptr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type == PT_DYNAMIC) {
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
        }
    }
    if (dynamic == nullptr) {
        return;
    }
    // The loader relocates these addresses in place for most objects, not for all (the vDSO).
    const auto address = [info](ElfW(Addr) value) {
        return value < info->dlpi_addr ? info->dlpi_addr + value : value;
    };
    const std::uint32_t* hash = nullptr;
    const std::uint32_t* gnuHash = nullptr;
    for (const ElfW(Dyn)* it = dynamic; it->d_tag != DT_NULL; ++it) {
        switch (it->d_tag) {
        case DT_SYMTAB:
            entry.symbols = address(it->d_un.d_ptr);
            break;
        case DT_STRTAB:
            entry.strings = address(it->d_un.d_ptr);
            break;
        case DT_STRSZ:
            entry.stringsSize = it->d_un.d_val;
            break;
        case DT_HASH:
            hash = reinterpret_cast<const std::uint32_t*>(address(it->d_un.d_ptr));
            break;
        case DT_GNU_HASH:
            gnuHash = reinterpret_cast<const std::uint32_t*>(address(it->d_un.d_ptr));
            break;
        default:
            break;
        }
    }
    if (entry.symbols == 0 || entry.strings == 0) {
        return;
    }
    entry.symbolCount = hash != nullptr ? hash[1] : gnuHash != nullptr ? GnuHashSymbolCount(gnuHash) : 0;
}

int CollectModule(dl_phdr_info* info, std::size_t, void* data)
{
    auto* table = static_cast<ModuleTable*>(data);
    if (table->count >= MaxModules) {
        return 1;
    }
    ModuleEntry& entry = table->modules[table->count];
    entry.start = UINTPTR_MAX;
    entry.end = 0;
    entry.base = info->dlpi_addr;
    entry.buildId[0] = '\0';
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        const std::uintptr_t at = info->dlpi_addr + header.p_vaddr;
        if (header.p_type == PT_LOAD) {
            entry.start = std::min<std::uintptr_t>(entry.start, at);
            entry.end = std::max<std::uintptr_t>(entry.end, at + header.p_memsz);
        } else if (header.p_type == PT_NOTE && entry.buildId[0] == '\0') {
            ReadBuildId(reinterpret_cast<const char*>(at), header.p_memsz, header.p_align, entry.buildId,
                        sizeof entry.buildId);
        }
    }
    if (entry.end == 0) {
        return 0;
    }
    ReadSymbolTable(info, entry);
    // The program itself is the first object, and the loader gives it no name.
    const char* name = info->dlpi_name;
    if ((name == nullptr || name[0] == '\0') && table->count == 0) {
        name = g_programPath;
    }
    CopyText(entry.path, name != nullptr ? name : "");
    ++table->count;
    return 0;
}

int ReadLoadCounters(dl_phdr_info* info, std::size_t size, void* data)
{
    auto* counters = static_cast<unsigned long long*>(data);
    if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof info->dlpi_subs) {
        counters[0] = info->dlpi_adds;
        counters[1] = info->dlpi_subs;
    }
    return 1;
}

// Reads the loaded modules again when a library was loaded or unloaded since the last reading.
void RefreshModules()
{
    QMutexLocker lock(&g_moduleMutex);
    unsigned long long counters[2] = {0, 0};
    dl_iterate_phdr(&ReadLoadCounters, counters);
    const int current = g_currentModules.load(std::memory_order_acquire);
    if (current >= 0 && counters[0] == g_seenAdds && counters[1] == g_seenSubs) {
        return;
    }
    ModuleTable& table = g_moduleTables[current == 0 ? 1 : 0];
    table.count = 0;
    dl_iterate_phdr(&CollectModule, &table);
    // The paths go into the report as JSON strings; escaped here, outside the handler.
    for (int i = 0; i < table.count; ++i) {
        ModuleEntry& entry = table.modules[i];
        QByteArray quoted =
            QJsonDocument(QJsonArray{QFile::decodeName(entry.path)}).toJson(QJsonDocument::Compact);
        quoted = quoted.mid(2, quoted.size() - 4);
        if (quoted.size() >= static_cast<qsizetype>(sizeof entry.path)) {
            quoted.clear();
        }
        CopyText(entry.path, quoted.constData());
    }
    g_currentModules.store(current == 0 ? 1 : 0, std::memory_order_release);
    g_seenAdds = counters[0];
    g_seenSubs = counters[1];
}

// A breadcrumb as the reports hold it, cut short to fit its slot.
QByteArray BreadcrumbSlotText(Breadcrumb crumb)
{
    QByteArray text = QJsonDocument(crumb.ToJson()).toJson(QJsonDocument::Compact);
    while (text.size() >= BreadcrumbSize) {
        if (crumb.Message.isEmpty()) {
            if (!crumb.Data) {
                return {};
            }
            crumb.Data.reset();
        }
        // A character takes one to six bytes once escaped.
        const qsizetype excess = text.size() - BreadcrumbSize + 1;
        crumb.Message.chop(std::min((excess + 5) / 6, crumb.Message.size()));
        if (!crumb.Message.isEmpty() && crumb.Message.back().isHighSurrogate()) {
            crumb.Message.chop(1);
        }
        text = QJsonDocument(crumb.ToJson()).toJson(QJsonDocument::Compact);
    }
    return text;
}

void KeepBreadcrumbForSignals(const Breadcrumb& crumb)
{
    const QByteArray text = BreadcrumbSlotText(crumb);
    if (text.isEmpty()) {
        return;
    }
    QMutexLocker lock(&g_breadcrumbMutex);
    const unsigned long long index = g_breadcrumbCount.load(std::memory_order_relaxed);
    BreadcrumbSlot& slot = g_breadcrumbSlots[index % static_cast<unsigned long long>(g_breadcrumbLimit)];
    slot.sequence.fetch_add(1, std::memory_order_acq_rel);
    std::atomic_thread_fence(std::memory_order_release);
    std::memcpy(slot.text, text.constData(), static_cast<std::size_t>(text.size()));
    slot.length.store(static_cast<unsigned>(text.size()), std::memory_order_relaxed);
    slot.sequence.fetch_add(1, std::memory_order_release);
    g_breadcrumbCount.store(index + 1, std::memory_order_release);
}

// Copies readable memory only: a pointer from a broken stack may point anywhere, and reading it
// directly would fault inside the handler. The kernel checks the address for write().
// The system calls themselves: a sanitizer's wrapper of write() would check the address first.
bool ReadMemory(std::uintptr_t address, void* target, std::size_t size)
{
    if (g_probePipe[1] < 0 || address == 0) {
        return false;
    }
    if (::syscall(SYS_write, g_probePipe[1], address, size) != static_cast<long>(size)) {
        return false;
    }
    return ::syscall(SYS_read, g_probePipe[0], target, size) == static_cast<long>(size);
}

bool Readable(std::uintptr_t address, std::size_t size)
{
    char first = 0;
    char last = 0;
    return size > 0 && ReadMemory(address, &first, 1) && ReadMemory(address + size - 1, &last, 1);
}

// Text written to the report file from the handler, through a small buffer.
class SignalWriter
{
public:
    explicit SignalWriter(int fd)
        : m_fd(fd)
    {}
    ~SignalWriter() { Flush(); }

    void Text(const char* text, std::size_t length)
    {
        while (length > 0) {
            if (m_used == sizeof m_buffer) {
                Flush();
            }
            const std::size_t part = std::min(length, sizeof m_buffer - m_used);
            std::memcpy(m_buffer + m_used, text, part);
            m_used += part;
            text += part;
            length -= part;
        }
    }
    void Text(const char* text) { Text(text, std::strlen(text)); }
    void Unsigned(unsigned long long value, int base = 10, int minimumDigits = 1)
    {
        char digits[24];
        int count = 0;
        while ((value > 0 || count < minimumDigits) && count < static_cast<int>(sizeof digits)) {
            digits[count++] = "0123456789abcdef"[value % static_cast<unsigned>(base)];
            value /= static_cast<unsigned>(base);
        }
        while (count > 0) {
            Text(&digits[--count], 1);
        }
    }
    void Signed(long long value)
    {
        if (value < 0) {
            Text("-");
            Unsigned(static_cast<unsigned long long>(-(value + 1)) + 1);
        } else {
            Unsigned(static_cast<unsigned long long>(value));
        }
    }
    void Hex(std::uintptr_t value)
    {
        Text("\"0x");
        Unsigned(value, 16);
        Text("\"");
    }
    void Flush()
    {
        std::size_t at = 0;
        while (at < m_used) {
            const ssize_t written = ::write(m_fd, m_buffer + at, m_used - at);
            if (written <= 0) {
                break;
            }
            at += static_cast<std::size_t>(written);
        }
        m_used = 0;
    }

private:
    int m_fd;
    char m_buffer[2048];
    std::size_t m_used = 0;
};

const char* SignalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "SIGBUS";
    }
}

// "2026-12-19T17:22:02.123Z", by hand: the C library's time formatting is not safe in a handler.
void WriteTimestamp(SignalWriter& out)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long seconds = now.tv_sec;
    long long days = seconds / 86400;
    const long long secondOfDay = seconds % 86400;
    // The civil date from the days since 1970-01-01, in 400-year eras starting in March.
    days += 719468;
    const long long era = days / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    out.Text("\"");
    out.Unsigned(static_cast<unsigned long long>(year), 10, 4);
    out.Text("-");
    out.Unsigned(static_cast<unsigned long long>(month), 10, 2);
    out.Text("-");
    out.Unsigned(static_cast<unsigned long long>(day), 10, 2);
    out.Text("T");
    out.Unsigned(static_cast<unsigned long long>(secondOfDay / 3600), 10, 2);
    out.Text(":");
    out.Unsigned(static_cast<unsigned long long>(secondOfDay / 60 % 60), 10, 2);
    out.Text(":");
    out.Unsigned(static_cast<unsigned long long>(secondOfDay % 60), 10, 2);
    out.Text(".");
    out.Unsigned(static_cast<unsigned long long>(now.tv_nsec / 1000000), 10, 3);
    out.Text("Z\"");
}

// An address with the module it lies in, its offset from the module's base and the module's build
// id: `addr2line -e <module> <offset>` names the place without this process.
// The exported function an address lies in, as "name+0xoffset" (the name as the linker has it).
void WriteSymbol(SignalWriter& out, const ModuleEntry& entry, std::uintptr_t address)
{
    if (entry.symbolCount == 0 || !Readable(entry.symbols, entry.symbolCount * sizeof(ElfW(Sym))) ||
        !Readable(entry.strings, entry.stringsSize)) {
        return;
    }
    const auto* symbols = reinterpret_cast<const ElfW(Sym)*>(entry.symbols);
    const ElfW(Sym)* found = nullptr;
    for (std::size_t i = 0; i < entry.symbolCount; ++i) {
        const ElfW(Sym)& symbol = symbols[i];
        const int type = ELF64_ST_TYPE(symbol.st_info);
        if ((type != STT_FUNC && type != STT_GNU_IFUNC) || symbol.st_shndx == SHN_UNDEF ||
            symbol.st_name >= entry.stringsSize) {
            continue;
        }
        const std::uintptr_t start = entry.base + symbol.st_value;
        if (address >= start && address < start + std::max<std::uintptr_t>(symbol.st_size, 1) &&
            (found == nullptr || symbol.st_value > found->st_value)) {
            found = &symbol;
        }
    }
    if (found == nullptr) {
        return;
    }
    out.Text(",\"symbol\":\"");
    const char* name = reinterpret_cast<const char*>(entry.strings) + found->st_name;
    const std::size_t limit = std::min<std::size_t>(entry.stringsSize - found->st_name, 512);
    for (std::size_t i = 0; i < limit && name[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            out.Text("\\u00");
            out.Unsigned(c, 16, 2);
        } else {
            out.Text(&name[i], 1);
        }
    }
    out.Text("+0x");
    out.Unsigned(address - entry.base - found->st_value, 16);
    out.Text("\"");
}

void WriteFrame(SignalWriter& out, const ModuleTable* modules, std::uintptr_t address, bool withSymbol)
{
    out.Text("{\"address\":");
    out.Hex(address);
    if (modules != nullptr) {
        for (int i = 0; i < modules->count; ++i) {
            const ModuleEntry& entry = modules->modules[i];
            if (address >= entry.start && address < entry.end) {
                out.Text(",\"module\":\"");
                out.Text(entry.path);
                out.Text("\",\"offset\":");
                out.Hex(address - entry.base);
                if (entry.buildId[0] != '\0') {
                    out.Text(",\"build_id\":\"");
                    out.Text(entry.buildId);
                    out.Text("\"");
                }
                if (withSymbol) {
                    WriteSymbol(out, entry, address);
                }
                break;
            }
        }
    }
    out.Text("}");
}

void WriteBreadcrumbs(SignalWriter& out)
{
    const unsigned long long count = g_breadcrumbCount.load(std::memory_order_acquire);
    const auto limit = static_cast<unsigned long long>(g_breadcrumbLimit);
    const unsigned long long first = count > limit ? count - limit : 0;
    bool separator = false;
    for (unsigned long long index = first; index < count; ++index) {
        const BreadcrumbSlot& slot = g_breadcrumbSlots[index % limit];
        char text[BreadcrumbSize];
        const unsigned before = slot.sequence.load(std::memory_order_acquire);
        const unsigned length =
            std::min<unsigned>(slot.length.load(std::memory_order_relaxed), BreadcrumbSize);
        std::memcpy(text, slot.text, length);
        std::atomic_thread_fence(std::memory_order_acquire);
        if ((before & 1U) != 0 || slot.sequence.load(std::memory_order_relaxed) != before || length == 0) {
            continue;
        }
        if (separator) {
            out.Text(",");
        }
        out.Text(text, length);
        separator = true;
    }
}

struct SignalFacts
{
    int number = 0;
    int code = 0;
    pid_t thread = 0;
    bool hasFaultAddress = false;
    std::uintptr_t faultAddress = 0;
    std::uintptr_t pc = 0;
    bool hasCaller = false;
    std::uintptr_t caller = 0;
};

// The unwinder reads the code at the interrupted pc (to tell a signal frame), and faults where
// there is none: after a call to an unmapped address it has to start as if that call had
// returned, at the caller with the return address popped. The interrupted state, which the kernel
// resumes from, is put back afterwards.
class ReturnFromUnmappedPc
{
public:
    ReturnFromUnmappedPc(void* context, const SignalFacts& facts)
        : m_machine(static_cast<ucontext_t*>(context))
    {
        if (m_machine == nullptr || !facts.hasCaller || Readable(facts.pc, 1)) {
            return;
        }
#if defined(__x86_64__)
        m_pc = m_machine->uc_mcontext.gregs[REG_RIP];
        m_sp = m_machine->uc_mcontext.gregs[REG_RSP];
        m_machine->uc_mcontext.gregs[REG_RIP] = static_cast<greg_t>(facts.caller);
        m_machine->uc_mcontext.gregs[REG_RSP] += static_cast<greg_t>(sizeof(std::uintptr_t));
        m_moved = true;
#elif defined(__aarch64__)
        m_pc = m_machine->uc_mcontext.pc;
        m_machine->uc_mcontext.pc = facts.caller;
        m_moved = true;
#endif
    }
    ~ReturnFromUnmappedPc()
    {
        if (!m_moved) {
            return;
        }
#if defined(__x86_64__)
        m_machine->uc_mcontext.gregs[REG_RIP] = m_pc;
        m_machine->uc_mcontext.gregs[REG_RSP] = m_sp;
#elif defined(__aarch64__)
        m_machine->uc_mcontext.pc = m_pc;
#endif
    }
    ReturnFromUnmappedPc(const ReturnFromUnmappedPc&) = delete;
    ReturnFromUnmappedPc& operator=(const ReturnFromUnmappedPc&) = delete;

    bool Moved() const
    {
        return m_moved;
    }

private:
    ucontext_t* m_machine;
    bool m_moved = false;
#if defined(__x86_64__)
    greg_t m_pc = 0;
    greg_t m_sp = 0;
#elif defined(__aarch64__)
    decltype(mcontext_t::pc) m_pc = 0;
#endif
};

void WriteSignalReport(int fd, const SignalFacts& facts, void* const* frames, int frameCount)
{
    const int current = g_currentModules.load(std::memory_order_acquire);
    const ModuleTable* modules = current >= 0 ? &g_moduleTables[current] : nullptr;
    SignalWriter out(fd);
    out.Text("{\"level\":\"fatal\",\"message\":\"Fatal signal ");
    out.Text(SignalName(facts.number));
    out.Text("\",\"event_id\":\"");
    out.Text(g_signalEventId);
    out.Text("\",\"timestamp\":");
    WriteTimestamp(out);
    out.Text(",\"signal\":{\"number\":");
    out.Signed(facts.number);
    out.Text(",\"name\":\"");
    out.Text(SignalName(facts.number));
    out.Text("\",\"code\":");
    out.Signed(facts.code);
    out.Text("},\"thread_id\":");
    out.Signed(facts.thread);
    if (facts.hasFaultAddress) {
        out.Text(",\"fault_address\":");
        out.Hex(facts.faultAddress);
    }
    if (facts.pc != 0) {
        out.Text(",\"pc\":");
        WriteFrame(out, modules, facts.pc, frames != nullptr);
    }
    if (facts.hasCaller) {
        out.Text(",\"caller\":");
        WriteFrame(out, modules, facts.caller, frames != nullptr);
    }
    if (frames != nullptr) {
        out.Text(",\"frames\":[");
        for (int i = 0; i < frameCount; ++i) {
            if (i > 0) {
                out.Text(",");
            }
            WriteFrame(out, modules, reinterpret_cast<std::uintptr_t>(frames[i]), true);
        }
        out.Text("]");
    }
    out.Text(",\"breadcrumbs\":[");
    WriteBreadcrumbs(out);
    out.Text("]}\n");
}

// The sanitizers leave the handler alone: it reads stack words and slots that other threads write.
__attribute__((no_sanitize("address", "thread"))) void OnFatalSignal(int signalNumber, siginfo_t* info,
                                                                     void* context)
{
    const int savedErrno = errno;
    const auto thread = static_cast<pid_t>(::syscall(SYS_gettid));
    pid_t idle = 0;
    if (!g_handlingThread.compare_exchange_strong(idle, thread) && idle != thread) {
        // Another thread is writing the report and ends the process when done; give it time.
        for (int i = 0; i < 500; ++i) {
            timespec pause{0, 10 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
        }
    } else if (idle != thread) {
        SignalFacts facts;
        facts.number = signalNumber;
        facts.thread = thread;
        if (info != nullptr) {
            facts.code = info->si_code;
            // Only the kernel's own signals name a faulting address; a signal sent by kill() does not.
            if (info->si_code > 0 && signalNumber != SIGABRT) {
                facts.hasFaultAddress = true;
                facts.faultAddress = reinterpret_cast<std::uintptr_t>(info->si_addr);
            }
        }
        if (context != nullptr) {
            const auto* machine = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
            facts.pc = static_cast<std::uintptr_t>(machine->uc_mcontext.gregs[REG_RIP]);
            // After a call to a bad address the unwinder cannot step out of the pc; the word at
            // the stack pointer is then the return address into the caller.
            facts.hasCaller = ReadMemory(static_cast<std::uintptr_t>(machine->uc_mcontext.gregs[REG_RSP]),
                                         &facts.caller, sizeof facts.caller);
#elif defined(__aarch64__)
            facts.pc = static_cast<std::uintptr_t>(machine->uc_mcontext.pc);
            facts.caller = static_cast<std::uintptr_t>(machine->uc_mcontext.regs[30]);
            facts.hasCaller = true;
#endif
        }
        // First the report without the stack, from prepared memory only; then the stack with the
        // symbols, which needs the unwinder and may fail on a broken stack.
        const int fd = ::open(g_signalReportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            WriteSignalReport(fd, facts, nullptr, 0);
            ::close(fd);
        }
        void* frames[MaxFrames];
        int frameCount = 0;
        std::uintptr_t first = facts.pc;
        {
            const ReturnFromUnmappedPc returned(context, facts);
            frameCount = ::backtrace(frames, MaxFrames);
            if (returned.Moved()) {
                first = facts.caller;
            }
        }
        // The frames of this handler and of the kernel's signal return come before the interrupted one.
        for (int i = 0; i < frameCount; ++i) {
            if (reinterpret_cast<std::uintptr_t>(frames[i]) == first) {
                std::memmove(frames, frames + i, static_cast<std::size_t>(frameCount - i) * sizeof frames[0]);
                frameCount -= i;
                break;
            }
        }
        const int part = ::open(g_signalReportPartPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (part >= 0) {
            WriteSignalReport(part, facts, frames, frameCount);
            ::close(part);
            ::rename(g_signalReportPartPath, g_signalReportPath);
        }
    }
    // The handler before ours (mostly the default, which ends the process) takes the signal: a
    // fault raises itself again at the same instruction once this returns, a sent signal is sent
    // again (blocked until then).
    ::sigaction(signalNumber, &g_previousActions[signalNumber], nullptr);
    errno = savedErrno;
    if (info == nullptr || info->si_code <= 0) {
        ::raise(signalNumber);
    }
}

// A stack of its own for the handler, so that a stack overflow still leaves a report. Only a
// thread itself can give itself one: the installing thread (the main thread) has it.
void InstallAlternateStack()
{
    std::size_t size = 64 * 1024;
#ifdef _SC_SIGSTKSZ
    const long minimum = ::sysconf(_SC_SIGSTKSZ);
    if (minimum > 0) {
        size += static_cast<std::size_t>(minimum);
    }
#else
    size += SIGSTKSZ;
#endif
    stack_t existing{};
    if (::sigaltstack(nullptr, &existing) == 0 && (existing.ss_flags & SS_DISABLE) == 0 &&
        existing.ss_size >= size) {
        return;
    }
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return;
    }
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = size;
    stack.ss_flags = 0;
    if (::sigaltstack(&stack, nullptr) != 0) {
        ::munmap(memory, size);
    }
}

} // namespace

namespace FatalSignalReport {

void Install(const QString& reportFolder, int maxBreadcrumbs, const std::deque<Breadcrumb>& breadcrumbs)
{
    QDir().mkpath(reportFolder);
    const QString reportPath =
        QDir(reportFolder).filePath(u"crash-signal-%1.json"_s.arg(QCoreApplication::applicationPid()));
    CopyText(g_signalReportPath, QFile::encodeName(reportPath).constData());
    CopyText(g_signalReportPartPath, QFile::encodeName(reportPath + u".part"_s).constData());
    CopyText(g_signalEventId, QUuid::createUuid().toString(QUuid::Id128).toLatin1().constData());
    const ssize_t programLength = ::readlink("/proc/self/exe", g_programPath, sizeof g_programPath - 1);
    g_programPath[programLength > 0 ? programLength : 0] = '\0';
    if (g_probePipe[0] < 0 && ::pipe2(g_probePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_probePipe[0] = g_probePipe[1] = -1;
    }
    g_breadcrumbLimit = std::clamp(maxBreadcrumbs, 1, BreadcrumbSlots);
    RefreshModules();
    for (const Breadcrumb& crumb : breadcrumbs) {
        KeepBreadcrumbForSignals(crumb);
    }
    // The first backtrace() loads the unwinder library, which the handler could not do.
    void* warmUp[2];
    ::backtrace(warmUp, 2);
    InstallAlternateStack();

    SignalAction action{};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) {
        sigaddset(&action.sa_mask, signalNumber);
    }
    for (const int signalNumber : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) {
        ::sigaction(signalNumber, &action, g_handlersInstalled ? nullptr : &g_previousActions[signalNumber]);
    }
    g_handlersInstalled = true;
}

void KeepBreadcrumb(const Breadcrumb& breadcrumb)
{
    KeepBreadcrumbForSignals(breadcrumb);
    RefreshModules();
}

} // namespace FatalSignalReport

} // namespace vellora
