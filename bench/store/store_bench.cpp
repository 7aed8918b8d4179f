// Opening the school-year database and loading every in-memory list through the store, against
// plain "SELECT *" reads of the same tables through the sqlite3 C API.

#include "core/databasefile.h"
#include "core/dataservice.h"
#include "core/workerpool.h"
#include "fakesettings.h"
#include "machineload.h"
#include "platform/encryptionservice.h"
#include "schoolyear.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// The folder holding "db", generated once per run (or taken from VELLORA_SCHOOLYEAR_DB).
const QString& StoreFolder()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        bench::PrepareSchoolYear(folder.filePath(u"db"_s));
        return folder.path();
    }();
    return path;
}

// The same school year with field encryption turned on through the store, made once per run.
const QString& EncryptedStoreFolder()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        QFile::copy(QDir(StoreFolder()).filePath(u"db"_s), folder.filePath(u"db"_s));
        test::FakeSettings settings;
        settings.m_DataModelVersion = 18;
        EncryptionService encryption;
        DataService store(settings, bench::SchoolYearEnvironment(folder.path(), &encryption));
        QCoro::waitFor(store.InitConnection({}));
        QCoro::waitFor(store.EncryptDatabase());
        QCoro::waitFor(store.CloseConnection());
        return folder.path();
    }();
    return path;
}

// The queries of a full load: every mirrored table and the two views.
const char* const Queries[] = {
    "SELECT * FROM Metadata",
    "SELECT * FROM Appointment",
    "SELECT * FROM AppointmentRule",
    "SELECT * FROM Attendance",
    "SELECT * FROM Checklist",
    "SELECT * FROM ChecklistEntry",
    "SELECT * FROM Contact",
    "SELECT * FROM Course",
    "SELECT * FROM CourseAncestry",
    "SELECT * FROM CourseMembership",
    "SELECT * FROM GradingCriteria",
    "SELECT * FROM GradingRecord",
    "SELECT * FROM BlockerEvents",
    "SELECT id, firstName, lastName, address, studentId, birthday, remark, gender FROM Student",
    "SELECT DISTINCT * FROM ExamsDueInAppointment",
    "SELECT * FROM RemarkStatus",
    "SELECT * FROM AttendanceRemark",
    "SELECT * FROM GradingKey",
};

void BM_StoreOpenAndLoad(benchmark::State& state)
{
    const QString folder = StoreFolder();
    test::FakeSettings settings;
    settings.m_DataModelVersion = 18;
    const StoreEnvironment environment = bench::SchoolYearEnvironment(folder);
    qsizetype attendances = 0;
    // The first open brings the file to the current schema; every later one only opens and loads.
    {
        DataService store(settings, environment);
        QCoro::waitFor(store.InitConnection({}));
        QCoro::waitFor(store.CloseConnection());
    }
    for (auto _ : state) {
        DataService store(settings, environment);
        QCoro::waitFor(store.InitConnection({}));
        attendances = store.Tables().attendances.Get()->size();
        QCoro::waitFor(store.CloseConnection());
    }
    state.counters["attendances"] = static_cast<double>(attendances);
    bench::RecordMachineLoad(state);
}
// The CPU of the whole process: the encrypted open below decrypts on worker threads.
BENCHMARK(BM_StoreOpenAndLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

QString FieldKeysPath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromUtf16(DatabaseFile::FieldKeysFileName));
}

// Opening the encrypted school year: every personal value is decrypted on the way into memory,
// spread over as many threads as the first argument says. With the second argument 1 each open is
// the first one (no key cache yet: a key derivation per value); with 0 the keys of the values come
// from the sealed cache that the open before wrote, as at every later start of the program.
void BM_StoreOpenAndLoadEncrypted(benchmark::State& state)
{
    const QString folder = EncryptedStoreFolder();
    const bool firstOpen = state.range(1) != 0;
    test::FakeSettings settings;
    settings.m_DataModelVersion = 18;
    EncryptionService encryption;
    const StoreEnvironment environment = bench::SchoolYearEnvironment(folder, &encryption);
    WorkerPool::SetThreadCount(int(state.range(0)));
    const auto open = [&] {
        DataService store(settings, environment);
        QCoro::waitFor(store.InitConnection({}));
        const bool plain =
            store.IsEncrypted() && store.Tables().students.Get()->first().firstName == u"First1"_s;
        QCoro::waitFor(store.CloseConnection());
        return plain;
    };
    QFile::remove(FieldKeysPath(folder));
    if (!firstOpen) {
        open();
    }
    for (auto _ : state) {
        if (firstOpen) {
            state.PauseTiming();
            QFile::remove(FieldKeysPath(folder));
            state.ResumeTiming();
        }
        if (!open()) {
            state.SkipWithError("the students did not come back plain");
            break;
        }
    }
    WorkerPool::SetThreadCount(0);
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_StoreOpenAndLoadEncrypted)
    ->ArgNames({"threads", "first"})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({8, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_PlainSelectAll(benchmark::State& state)
{
    const QByteArray path = QDir(StoreFolder()).filePath(u"db"_s).toUtf8();
    std::int64_t rows = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        rows = 0;
        for (const char* query : Queries) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, query, -1, &statement, nullptr);
            const int columns = sqlite3_column_count(statement);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int column = 0; column < columns; ++column) {
                    if (sqlite3_column_type(statement, column) == SQLITE_TEXT) {
                        benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                    } else {
                        benchmark::DoNotOptimize(sqlite3_column_int64(statement, column));
                    }
                }
                ++rows;
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
    }
    state.counters["rows"] = static_cast<double>(rows);
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_PlainSelectAll)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
