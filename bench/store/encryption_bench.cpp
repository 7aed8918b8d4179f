// Turning field encryption on and off on the school-year database, with every value checked after
// each direction; a mismatch aborts the run.

#include "encryptionroundtrip.h"
#include "fakesettings.h"
#include "schoolyear.h"

#include "app/encryptionservice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

const QString& SchoolYearPath()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString target = folder.filePath(u"schoolyear.db"_s);
        bench::PrepareSchoolYear(target);
        bench::AddPersonalValues(target);
        return target;
    }();
    return path;
}

[[noreturn]] void Abort(const QString& message)
{
    std::fprintf(stderr, "encryption round trip: %s\n", qPrintable(message));
    std::abort();
}

QCoro::Task<void> RoundTrip(const QString& folder, bench::EncryptionRoundTrip& result)
{
    try {
        test::FakeSettings settings;
        settings.m_DatabaseHasBeenDeleted = true;
        settings.m_DataModelVersion = 18;
        EncryptionService encryption;
        StoreEnvironment environment;
        environment.localFolder = folder;
        environment.temporaryFolder = folder;
        environment.encryption = &encryption;
        DataService store(settings, environment);
        QCoro::Task<void> opening = store.InitConnection({});
        co_await std::move(opening);
        QCoro::Task<bench::EncryptionRoundTrip> running = bench::RunEncryptionRoundTrip(store, encryption);
        result = co_await std::move(running);
        QCoro::Task<void> closing = store.CloseConnection();
        co_await std::move(closing);
    } catch (const std::exception& e) {
        result.mismatch = QString::fromUtf8(e.what());
    }
}

void BM_EncryptionRoundTrip(benchmark::State& state)
{
    double encrypt = 0;
    double decrypt = 0;
    std::size_t values = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        if (!QFile::copy(SchoolYearPath(), QDir(folder.path()).filePath(u"db"_s))) {
            Abort(u"cannot copy the school year"_s);
        }
        state.ResumeTiming();
        bench::EncryptionRoundTrip result;
        QCoro::waitFor(RoundTrip(folder.path(), result));
        if (!result.mismatch.isEmpty()) {
            Abort(result.mismatch);
        }
        encrypt += double(result.encryptMilliseconds);
        decrypt += double(result.decryptMilliseconds);
        values = 0;
        for (const auto& [column, count] : result.encryptedValues) {
            values += std::size_t(count);
        }
    }
    state.counters["encrypt_ms"] = encrypt / double(state.iterations());
    state.counters["decrypt_ms"] = decrypt / double(state.iterations());
    state.counters["values"] = double(values);
}
BENCHMARK(BM_EncryptionRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
