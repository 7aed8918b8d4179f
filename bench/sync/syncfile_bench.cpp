// Writing the sync file of the school-year database and restoring it, as vellora-syncfile does
// (each run includes copying the database into the tool's scratch folder and opening the store).

#include "fakesettings.h"
#include "machineload.h"
#include "schoolyear.h"
#include "syncfiletool.h"

#include "core/dataservice.h"
#include "core/memorytables.h"
#include "core/syncfolderservice.h"
#include "core/tablemapping.h"
#include "models/modelserializercontext.h"
#include "platform/encryptionservice.h"
#include "platform/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// The school year with scale times its courses, and so of every row that hangs off a course;
// made once per scale and run.
QString ScaledDatabasePath(int scale)
{
    if (scale == 1) {
        return bench::RunSchoolYear();
    }
    static std::map<int, QString> made;
    auto [at, added] = made.try_emplace(scale);
    if (added) {
        at->second = bench::RunFolder().filePath(u"schoolyear-%1x.db"_s.arg(scale));
        bench::SchoolYearSize size;
        size.courses *= scale;
        QCoro::waitFor(bench::GenerateSchoolYear(at->second, size));
    }
    return at->second;
}

const QString& SyncFilePath()
{
    static const QString path = [] {
        const QString target = bench::RunFolder().filePath(u"schoolyear.vlsync"_s);
        QCoro::waitFor(bench::WriteSyncFile(bench::RunSchoolYear(), u"secret"_s, target));
        return target;
    }();
    return path;
}

// The school year is made before the timing starts: made inside the loop, its generation would be
// timed as a third of the first iterations' average. The argument scales the school year; the time
// of the writing alone is to grow with the rows, so 2x and 4x take about twice and four times 1x.
void BM_WriteSyncFile(benchmark::State& state)
{
    const QString out = bench::RunFolder().filePath(u"written.vlsync"_s);
    const QString database = ScaledDatabasePath(int(state.range(0)));
    double writing = 0;
    double writingCpu = 0;
    for (auto _ : state) {
        const bench::SyncFileOutcome outcome =
            QCoro::waitFor(bench::WriteSyncFile(database, u"secret"_s, out));
        if (outcome.exitCode != 0) {
            state.SkipWithError(outcome.messages.join(u'\n').toStdString().c_str());
            return;
        }
        writing += outcome.writeMilliseconds;
        writingCpu += outcome.writeCpuMilliseconds;
    }
    state.counters["scale"] = double(state.range(0));
    state.counters["db_bytes"] = double(QFileInfo(database).size());
    state.counters["file_bytes"] = double(QFileInfo(out).size());
    // The sync file alone, without copying and opening the database before it.
    state.counters["write_ms"] = writing / double(state.iterations());
    state.counters["write_cpu_ms"] = writingCpu / double(state.iterations());
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_WriteSyncFile)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The sixteen table files alone, of a store that has loaded the school year: written from the lists
// memory holds (as a sync file is), and read from the database again (as one was), side by side.
// Arguments: the scale of the school year, and 1 for memory or 0 for the database.
void BM_SyncTableFiles(benchmark::State& state)
{
    const bool fromMemory = state.range(1) == 1;
    QTemporaryDir folder;
    QFile::copy(ScaledDatabasePath(int(state.range(0))), folder.filePath(u"db"_s));
    test::FakeSettings settings;
    std::unique_ptr<DataService> store = bench::OpenSchoolYear(folder.path(), settings);
    const std::optional<MemoryImage> image = store->MirroredImage();
    if (!image) {
        state.SkipWithError("memory does not mirror the database");
        return;
    }
    // Both ways write the same bytes, or the figures compare nothing.
    const auto files = [&](const MemoryImage* from) {
        return store->Connection()->RunInTransaction(
            [&](DbConnection& c) { return SyncFolderService::BuildSyncFiles(c, false, from); });
    };
    const std::vector<ArchiveEntry> read = files(nullptr);
    const std::vector<ArchiveEntry> held = files(&*image);
    if (read.size() != held.size() ||
        !std::equal(read.begin(), read.end(), held.begin(),
                    [](const auto& a, const auto& b) { return a.Name == b.Name && a.Data == b.Data; })) {
        state.SkipWithError("the files written from memory differ from those read from the database");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        store->Connection()->RunInTransaction([&](DbConnection& c) {
            for (const ArchiveEntry& file :
                 SyncFolderService::BuildSyncFiles(c, false, fromMemory ? &*image : nullptr)) {
                bytes += std::size_t(file.Data.size());
            }
            return 0;
        });
    }
    state.counters["scale"] = double(state.range(0));
    state.counters["table_bytes"] = double(bytes);
    bench::RecordMachineLoad(state);
    QCoro::waitFor(store->CloseConnection());
}
BENCHMARK(BM_SyncTableFiles)
    ->ArgsProduct({{1, 2, 4}, {1, 0}})
    ->ArgNames({"scale", "memory"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// One automatic upload of the school year to a cloud drive in memory: the whole run, and the
// longest time the GUI thread was held (goal: none over 16 ms).
void BM_AutoUpload(benchmark::State& state)
{
    const QString database = bench::RunSchoolYear();
    double longestStall = 0;
    double longestStallCpu = 0;
    for (auto _ : state) {
        const bench::AutoUploadOutcome outcome = QCoro::waitFor(bench::AutoUpload(database, u"secret"_s));
        if (outcome.exitCode != 0) {
            state.SkipWithError(outcome.messages.join(u'\n').toStdString().c_str());
            return;
        }
        longestStall = std::max(longestStall, outcome.longestStallMilliseconds);
        longestStallCpu = std::max(longestStallCpu, outcome.longestStallCpuMilliseconds);
    }
    state.counters["longest_gui_stall_ms"] = longestStall;
    state.counters["longest_gui_step_cpu_ms"] = longestStallCpu;
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_AutoUpload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RestoreSyncFile(benchmark::State& state)
{
    const QString target = bench::RunFolder().filePath(u"restored.db"_s);
    const QString syncFile = SyncFilePath();
    for (auto _ : state) {
        const bench::SyncFileOutcome outcome =
            QCoro::waitFor(bench::RestoreSyncFile(syncFile, u"secret"_s, target));
        if (outcome.exitCode != 0) {
            state.SkipWithError(outcome.messages.join(u'\n').toStdString().c_str());
            return;
        }
    }
    state.counters["file_bytes"] = double(QFileInfo(SyncFilePath()).size());
}
BENCHMARK(BM_RestoreSyncFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// An empty database with the current schema, made once per run.
const QString& EmptyDatabasePath()
{
    static const QString path = [] {
        const QString folder = bench::RunFolder().filePath(u"empty"_s);
        QDir().mkpath(folder);
        test::FakeSettings settings;
        settings.m_DatabaseHasBeenDeleted = true;
        StoreEnvironment environment;
        environment.localFolder = folder;
        environment.temporaryFolder = folder;
        DataService store(settings, environment);
        QCoro::waitFor(store.InitConnection({}));
        QCoro::waitFor(store.CloseConnection());
        return QDir(folder).filePath(u"db"_s);
    }();
    return path;
}

// What a restore cannot do without, one step after the other on one thread: decrypt the file,
// unzip it, parse every line into its record, insert the rows through one prepared statement per
// table in one transaction, and load the store once.
void BM_RestoreFloor(benchmark::State& state)
{
    const QString syncFile = SyncFilePath();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        const QString storeFolder = work.filePath(u"store"_s);
        const QString unpacked = work.filePath(u"unpacked"_s);
        QDir().mkpath(storeFolder);
        QDir().mkpath(unpacked);
        const QString database = QDir(storeFolder).filePath(u"db"_s);
        QFile::copy(EmptyDatabasePath(), database);
        state.ResumeTiming();

        QFile file(syncFile);
        file.open(QIODevice::ReadOnly);
        const QByteArray zip = EncryptionService().Decrypt(u"secret"_s, file.readAll());
        const QString zipPath = work.filePath(u"plain.zip"_s);
        QFile plain(zipPath);
        plain.open(QIODevice::WriteOnly);
        plain.write(zip);
        plain.close();
        ZipArchive::Extract(zipPath, unpacked);

        std::vector<std::pair<QString, const RecordType*>> tables;
        for (const QString& name : QDir(unpacked).entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
            if (const RecordType* type = ModelSerializerContext::FindTypeForSyncFile(name)) {
                tables.emplace_back(name, type);
            }
        }
        std::stable_sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) {
            return a.second->UpdateOrder() < b.second->UpdateOrder();
        });
        sqlite3* db = nullptr;
        sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        std::int64_t rows = 0;
        for (const auto& [name, type] : tables) {
            QFile table(QDir(unpacked).filePath(name));
            table.open(QIODevice::ReadOnly);
            const QByteArray bytes = table.readAll();
            const std::vector<int> fields = TableMapping::ColumnFields(*type, true);
            QStringList names;
            QStringList marks;
            for (int field : fields) {
                names << u'"' + type->Fields()[std::size_t(field)].name + u'"';
                marks << u"?"_s;
            }
            const QByteArray sql =
                u"INSERT OR REPLACE INTO \"%1\" (%2) VALUES (%3)"_s
                    .arg(TableMapping::TableOf(*type), names.join(u", "), marks.join(u", "))
                    .toUtf8();
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
            const auto parse = SyncFolderService::GetTypeInfoForImportType(*type).parse;
            for (const QByteArray& line : bytes.split('\n')) {
                const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
                if (trimmed.isEmpty()) {
                    continue;
                }
                const std::unique_ptr<Model> record =
                    parse(std::string_view(trimmed.constData(), std::size_t(trimmed.size())));
                for (std::size_t k = 0; k < fields.size(); ++k) {
                    TableMapping::BindColumn(insert, int(k) + 1,
                                             TableMapping::ToColumnValue(type->GetValue(*record, fields[k])));
                }
                sqlite3_step(insert);
                sqlite3_reset(insert);
                ++rows;
            }
            sqlite3_finalize(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);

        test::FakeSettings settings;
        settings.m_DataModelVersion = 18;
        StoreEnvironment environment;
        environment.localFolder = storeFolder;
        environment.temporaryFolder = storeFolder;
        DataService store(settings, environment);
        QCoro::waitFor(store.InitConnection({}));
        if (store.Tables().attendances.Get()->isEmpty() || rows == 0) {
            state.SkipWithError("the floor did not restore the school year");
            break;
        }
        QCoro::waitFor(store.CloseConnection());
        state.PauseTiming();
        work.remove();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestoreFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
