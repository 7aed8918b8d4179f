// The report a fatal signal leaves: a child program logs some steps and dies of SIGSEGV; its report
// must name where it died (module, offset and build id, resolvable offline), hold the last log
// lines in order, and stay valid JSON.

#include "addresssanitizer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include <elf.h>

using namespace Qt::StringLiterals;

namespace {

// The GNU build id in an ELF file's notes, in hex.
QString BuildIdOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    Elf64_Ehdr header;
    if (bytes.size() < static_cast<qsizetype>(sizeof header)) {
        return {};
    }
    std::memcpy(&header, bytes.constData(), sizeof header);
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, bytes.constData() + header.e_phoff + i * header.e_phentsize, sizeof segment);
        if (segment.p_type != PT_NOTE) {
            continue;
        }
        const std::size_t align = segment.p_align < 4 ? 4 : segment.p_align;
        const auto padded = [align](std::size_t value) { return (value + align - 1) & ~(align - 1); };
        std::size_t at = segment.p_offset;
        const std::size_t end = segment.p_offset + segment.p_filesz;
        while (at + sizeof(Elf64_Nhdr) <= end) {
            Elf64_Nhdr note;
            std::memcpy(&note, bytes.constData() + at, sizeof note);
            const std::size_t name = at + sizeof note;
            const std::size_t desc = name + padded(note.n_namesz);
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                std::memcmp(bytes.constData() + name, "GNU", 4) == 0) {
                return QString::fromLatin1(bytes.mid(static_cast<qsizetype>(desc), note.n_descsz).toHex());
            }
            at = desc + padded(note.n_descsz);
        }
    }
    return {};
}

// The function at an offset of a module, by addr2line when the system has it; empty otherwise.
QString FunctionAt(const QString& module, quint64 offset)
{
    const QString tool = QStandardPaths::findExecutable(u"addr2line"_s);
    if (tool.isEmpty()) {
        return {};
    }
    QProcess process;
    process.start(tool, {u"-f"_s, u"-C"_s, u"-e"_s, module, u"0x"_s + QString::number(offset, 16)});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).section(u'\n', 0, 0);
}

quint64 Number(const QJsonValue& hex)
{
    return hex.toString().mid(2).toULongLong(nullptr, 16);
}

bool SameFile(const QString& a, const QString& b)
{
    return !a.isEmpty() && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

struct Crash
{
    // Killed by the signal.
    bool died = false;
    QJsonObject report;
    QString output;
    QString error;
};

Crash RunChild(const QString& folder, const QString& mode)
{
    QProcess child;
    child.setProcessEnvironment(
        vellora::test::LeavingFatalSignalsToTheProgram(QProcessEnvironment::systemEnvironment()));
    child.start(QStringLiteral(VELLORA_CRASH_CHILD), {mode, folder, QStringLiteral(VELLORA_CRASH_MODULE)});
    Crash crash;
    if (!child.waitForStarted(30000)) {
        crash.error = u"not started"_s;
        return crash;
    }
    const qint64 pid = child.processId();
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        crash.error = u"timed out"_s;
    }
    crash.died = child.exitStatus() == QProcess::CrashExit;
    crash.output = QString::fromUtf8(child.readAllStandardOutput());
    crash.error += QString::fromUtf8(child.readAllStandardError());
    QFile file(QDir(folder).filePath(u"crash-signal-%1.json"_s.arg(pid)));
    if (!file.open(QIODevice::ReadOnly)) {
        crash.error += u" no report"_s;
        return crash;
    }
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parsed);
    if (parsed.error != QJsonParseError::NoError) {
        crash.error += u" report is not JSON: "_s + parsed.errorString();
    }
    crash.report = document.object();
    return crash;
}

// What every report holds: the signal as before, and the child's last 100 log lines in order (the
// long one cut short, the one with quotes, a tab, a line break and umlauts whole).
void ExpectSignalAndBreadcrumbs(const QJsonObject& report)
{
    EXPECT_EQ(report.value(u"level"_s).toString(), u"fatal"_s);
    EXPECT_EQ(report.value(u"message"_s).toString(), u"Fatal signal SIGSEGV"_s);
    EXPECT_EQ(report.value(u"signal"_s).toObject().value(u"number"_s).toInt(), 11);
    EXPECT_EQ(report.value(u"event_id"_s).toString().size(), 32);
    EXPECT_TRUE(report.value(u"timestamp"_s).toString().endsWith(u'Z'));
    QStringList expected;
    for (int step = 23; step <= 120; ++step) {
        expected << u"Step %1"_s.arg(step);
    }
    expected << u"<long>"_s << u"Opened the course \"Maths 7b\"\tfür Jürgen\n\\ done"_s;
    QStringList messages;
    for (const QJsonValue& crumb : report.value(u"breadcrumbs"_s).toArray()) {
        const QString message = crumb.toObject().value(u"message"_s).toString();
        const bool cut =
            message.size() > 100 && message.size() < 3000 && message == QString(message.size(), QChar(0xe9));
        messages << (cut ? u"<long>"_s : message);
        EXPECT_EQ(crumb.toObject().value(u"level"_s).toString(), u"info"_s);
    }
    EXPECT_EQ(messages.join(u" | "_s).toStdString(), expected.join(u" | "_s).toStdString());
}

class CrashSignal : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QTemporaryDir folder;
};

// A fault in a function of a module: the pc and the first frame name that function through the
// module, its offset and its build id.
TEST_F(CrashSignal, FaultNamesItsFunctionModuleAndBuildId)
{
    struct Case
    {
        QString mode;
        QString module;
        QString function;
        // The exported function the report itself names, if any.
        QString symbol;
    };
    const Case cases[] = {
        {u"null"_s, QStringLiteral(VELLORA_CRASH_CHILD), u"WriteThroughNull"_s, {}},
        // Loaded after the reporter started: the module table follows.
        {u"module"_s, QStringLiteral(VELLORA_CRASH_MODULE), u"vellora_crash_in_module"_s,
         u"vellora_crash_in_module+0x"_s},
        // On the alternate stack, as the thread's own is used up.
        {u"overflow"_s, QStringLiteral(VELLORA_CRASH_CHILD), u"Recurse"_s, {}},
        {u"posted"_s, QStringLiteral(VELLORA_CRASH_CHILD), u"WriteThroughNull"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        const QTemporaryDir dir(folder.filePath(c.mode));
        const Crash crash = RunChild(dir.path(), c.mode);
        ASSERT_FALSE(crash.report.isEmpty()) << qPrintable(crash.error);
        EXPECT_TRUE(crash.died) << qPrintable(crash.error);
        ExpectSignalAndBreadcrumbs(crash.report);
        const QJsonObject pc = crash.report.value(u"pc"_s).toObject();
        EXPECT_TRUE(SameFile(pc.value(u"module"_s).toString(), c.module))
            << qPrintable(pc.value(u"module"_s).toString());
        EXPECT_EQ(pc.value(u"build_id"_s).toString(), BuildIdOf(c.module));
        EXPECT_FALSE(BuildIdOf(c.module).isEmpty());
        const QJsonArray frames = crash.report.value(u"frames"_s).toArray();
        ASSERT_FALSE(frames.isEmpty());
        EXPECT_EQ(frames.at(0).toObject(), pc);
        EXPECT_EQ(pc.value(u"symbol"_s).toString().left(c.symbol.size()), c.symbol);
        EXPECT_EQ(pc.contains(u"symbol"_s), !c.symbol.isEmpty());
        const QString function = FunctionAt(c.module, Number(pc.value(u"offset"_s)));
        if (!function.isNull()) {
            EXPECT_TRUE(function.contains(c.function)) << qPrintable(function);
        }
        if (c.mode == u"null"_s) {
            EXPECT_EQ(crash.report.value(u"fault_address"_s).toString(), u"0x0"_s);
            // The unwinder got through the signal frame up to main().
            bool reachedMain = false;
            for (const QJsonValue& frame : frames) {
                const QJsonObject item = frame.toObject();
                if (SameFile(item.value(u"module"_s).toString(), c.module)) {
                    reachedMain |= FunctionAt(c.module, Number(item.value(u"offset"_s)) - 1) == u"main"_s;
                }
            }
            EXPECT_TRUE(reachedMain || function.isNull());
        }
        if (c.mode == u"posted"_s) {
            // The library frames below carry their names: the event loop's delivery.
            bool delivered = false;
            for (const QJsonValue& frame : frames) {
                const QJsonObject item = frame.toObject();
                delivered |= item.value(u"module"_s).toString().contains(u"libQt6Core"_s) &&
                             item.value(u"symbol"_s).toString().contains(u"sendPostedEvents"_s);
            }
            EXPECT_TRUE(delivered);
        }
    }
}

// A call to an unmapped address: the pc is that address, in no module, and the word at the stack
// pointer names the caller, which the unwinder cannot reach from there.
TEST_F(CrashSignal, JumpToAnUnmappedAddressNamesTheCaller)
{
    const Crash crash = RunChild(folder.path(), u"jump"_s);
    ASSERT_FALSE(crash.report.isEmpty()) << qPrintable(crash.error);
    EXPECT_TRUE(crash.died) << qPrintable(crash.error);
    ExpectSignalAndBreadcrumbs(crash.report);
    ASSERT_TRUE(crash.output.startsWith(u"target "_s)) << qPrintable(crash.output);
    const QString target = crash.output.mid(7).trimmed();
    const QJsonObject pc = crash.report.value(u"pc"_s).toObject();
    EXPECT_EQ(pc.value(u"address"_s).toString(), target);
    EXPECT_FALSE(pc.contains(u"module"_s));
    EXPECT_EQ(crash.report.value(u"fault_address"_s).toString(), target);
#if defined(__x86_64__) || defined(__aarch64__)
    const QJsonObject caller = crash.report.value(u"caller"_s).toObject();
    const QString child = QStringLiteral(VELLORA_CRASH_CHILD);
    EXPECT_TRUE(SameFile(caller.value(u"module"_s).toString(), child))
        << qPrintable(caller.value(u"module"_s).toString());
    EXPECT_EQ(caller.value(u"build_id"_s).toString(), BuildIdOf(child));
    // A return address is just after its call.
    const QString function = FunctionAt(child, Number(caller.value(u"offset"_s)) - 1);
    if (!function.isNull()) {
        EXPECT_TRUE(function.contains(u"CallThroughABadPointer"_s)) << qPrintable(function);
    }
    // The stack from the caller on, up to main().
    const QJsonArray frames = crash.report.value(u"frames"_s).toArray();
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.at(0).toObject(), caller);
    bool reachedMain = false;
    for (const QJsonValue& frame : frames) {
        const QJsonObject item = frame.toObject();
        if (SameFile(item.value(u"module"_s).toString(), child)) {
            reachedMain |= FunctionAt(child, Number(item.value(u"offset"_s)) - 1) == u"main"_s;
        }
    }
    EXPECT_TRUE(reachedMain || function.isNull());
#endif
}

} // namespace
