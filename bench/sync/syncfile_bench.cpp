// Writing the sync file of the school-year database and restoring it, as vellora-syncfile does
// (each run includes copying the database into the tool's scratch folder and opening the store).

#include "schoolyear.h"
#include "syncfiletool.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

const QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// The school-year database, generated once per run (or taken from VELLORA_SCHOOLYEAR_DB).
const QString& DatabasePath()
{
    static const QString path = [] {
        const QString target = Folder().filePath(u"schoolyear.db"_s);
        bench::PrepareSchoolYear(target);
        return target;
    }();
    return path;
}

const QString& SyncFilePath()
{
    static const QString path = [] {
        const QString target = Folder().filePath(u"schoolyear.vlsync"_s);
        QCoro::waitFor(bench::WriteSyncFile(DatabasePath(), u"secret"_s, target));
        return target;
    }();
    return path;
}

void BM_WriteSyncFile(benchmark::State& state)
{
    const QString out = Folder().filePath(u"written.vlsync"_s);
    for (auto _ : state) {
        const bench::SyncFileOutcome outcome =
            QCoro::waitFor(bench::WriteSyncFile(DatabasePath(), u"secret"_s, out));
        if (outcome.exitCode != 0) {
            state.SkipWithError(outcome.messages.join(u'\n').toStdString().c_str());
            return;
        }
    }
    state.counters["db_bytes"] = double(QFileInfo(DatabasePath()).size());
    state.counters["file_bytes"] = double(QFileInfo(out).size());
}
BENCHMARK(BM_WriteSyncFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RestoreSyncFile(benchmark::State& state)
{
    const QString target = Folder().filePath(u"restored.db"_s);
    for (auto _ : state) {
        const bench::SyncFileOutcome outcome =
            QCoro::waitFor(bench::RestoreSyncFile(SyncFilePath(), u"secret"_s, target));
        if (outcome.exitCode != 0) {
            state.SkipWithError(outcome.messages.join(u'\n').toStdString().c_str());
            return;
        }
    }
    state.counters["file_bytes"] = double(QFileInfo(SyncFilePath()).size());
}
BENCHMARK(BM_RestoreSyncFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
