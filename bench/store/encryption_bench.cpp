// Turning field encryption on and off on the school-year database, with every value checked after
// each direction; a mismatch aborts the run.

#include "encryptionroundtrip.h"
#include "fakesettings.h"
#include "schoolyear.h"

#include "core/workerpool.h"
#include "platform/encryptionservice.h"
#include "platform/keyderivation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// Ends the whole process instead of skipping the run, so a failed copy or a wrong value never
// leads to a reported time.
[[noreturn]] void Abort(const QString& message)
{
    std::fprintf(stderr, "encryption round trip: %s\n", qPrintable(message));
    std::abort();
}

// Both parameters are references that the coroutine uses across suspensions. This holds because
// the caller blocks in QCoro::waitFor within the same full expression, which keeps the temporary
// path and the result alive until the coroutine ends.
QCoro::Task<void> RoundTrip(const QString& folder, bench::EncryptionRoundTrip& result)
{
    try {
        test::FakeSettings settings;
        settings.m_DatabaseHasBeenDeleted = true;
        settings.m_DataModelVersion = 18;
        // Declared before the store, which gets a pointer to it through the environment, so it is
        // destroyed after the store.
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
        // A thrown error is reported as a mismatch, so the caller has a single field to check for
        // failure.
        result.mismatch = QString::fromUtf8(e.what());
    }
}

void BM_EncryptionRoundTrip(benchmark::State& state)
{
    double encrypt = 0;
    double decrypt = 0;
    std::size_t values = 0;
    for (auto _ : state) {
        // Each iteration converts a fresh copy, so the shared source file stays plain for the next
        // one. Copying is not timed.
        state.PauseTiming();
        QTemporaryDir folder;
        if (!QFile::copy(bench::PersonalSchoolYearPath(), QDir(folder.path()).filePath(u"db"_s))) {
            Abort(u"cannot copy the school year"_s);
        }
        state.ResumeTiming();
        bench::EncryptionRoundTrip result;
        // The benchmark's own time also covers opening the store, the dumps and the checks. The
        // conversions alone are in the two millisecond fields added up below.
        QCoro::waitFor(RoundTrip(folder.path(), result));
        if (!result.mismatch.isEmpty()) {
            Abort(result.mismatch);
        }
        encrypt += double(result.encryptMilliseconds);
        decrypt += double(result.decryptMilliseconds);
        // Reset per iteration, so the counter tells the values of one conversion and not the sum
        // of all iterations.
        values = 0;
        for (const auto& [column, count] : result.encryptedValues) {
            values += std::size_t(count);
        }
    }
    // The mean over the iterations: 900, 1000 and 1100 ms give 1000.
    state.counters["encrypt_ms"] = encrypt / double(state.iterations());
    state.counters["decrypt_ms"] = decrypt / double(state.iterations());
    state.counters["values"] = double(values);
}
BENCHMARK(BM_EncryptionRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What a conversion cannot do without: one key derivation per non-empty personal value, spread
// over the cores, and one prepared UPDATE per table writing the personal columns of every row, in
// one transaction. The values written are the ones read; the cipher itself is left out.
void BM_ConversionFloor(benchmark::State& state)
{
    // One fixed password and salt serve every derivation, since only the time matters and the
    // derived bytes are dropped.
    const QByteArray password = QByteArrayLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    const QByteArray salt(32, '\x5a');
    std::size_t values = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(u"db"_s);
        if (!QFile::copy(bench::PersonalSchoolYearPath(), path)) {
            Abort(u"cannot copy the school year"_s);
        }
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        state.ResumeTiming();
        // Without an explicit transaction SQLite would commit after each UPDATE, and the commits
        // would be measured instead of the writes.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        values = 0;
        for (const auto& [table, columnSet] : bench::PersonalColumns()) {
            // The set's sorted order fixes the column order for both statements. For Contact they
            // are "SELECT id, contactContent, contactName" and "SET contactContent = ?,
            // contactName = ? WHERE id = ?".
            const QStringList columns(columnSet.begin(), columnSet.end());
            // Every row's personal columns as read, then written back row by row.
            std::vector<std::pair<qint64, std::vector<std::optional<QByteArray>>>> rows;
            sqlite3_stmt* select = nullptr;
            const QByteArray query = u"SELECT id, %1 FROM \"%2\""_s.arg(columns.join(u", "), table).toUtf8();
            sqlite3_prepare_v2(db, query.constData(), -1, &select, nullptr);
            // The table is read to its end and the statement finalized before the first UPDATE, so
            // no row changes under a running scan.
            while (sqlite3_step(select) == SQLITE_ROW) {
                auto& row = rows.emplace_back(sqlite3_column_int64(select, 0),
                                              std::vector<std::optional<QByteArray>>());
                for (int c = 1; c <= int(columns.size()); ++c) {
                    if (sqlite3_column_type(select, c) == SQLITE_NULL) {
                        row.second.emplace_back();
                    } else {
                        // SQLite's text pointer is good only until the next step, so the bytes are
                        // copied. The text is fetched before its length, which then counts the
                        // UTF-8 form.
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
                        row.second.emplace_back(QByteArray(text, sqlite3_column_bytes(select, c)));
                        // Empty texts are written back like the others but need no key, so they
                        // are not counted; nulls are not counted either.
                        values += row.second.back()->isEmpty() ? 0 : 1;
                    }
                }
            }
            sqlite3_finalize(select);
            sqlite3_stmt* update = nullptr;
            const QByteArray sql =
                u"UPDATE \"%1\" SET %2 = ? WHERE id = ?"_s.arg(table, columns.join(u" = ?, ")).toUtf8();
            sqlite3_prepare_v2(db, sql.constData(), -1, &update, nullptr);
            for (const auto& [id, cells] : rows) {
                int index = 1;
                for (const auto& cell : cells) {
                    if (cell) {
                        // SQLITE_STATIC makes SQLite use the bytes in place. They belong to rows,
                        // which stays unchanged until the statement is finalized.
                        sqlite3_bind_text(update, index++, cell->constData(), int(cell->size()),
                                          SQLITE_STATIC);
                    } else {
                        sqlite3_bind_null(update, index++);
                    }
                }
                // After the loop index is one past the last column, which is the id's parameter: 3
                // for Contact with its two columns.
                sqlite3_bind_int64(update, index, id);
                sqlite3_step(update);
                sqlite3_reset(update);
            }
            sqlite3_finalize(update);
        }
        // Runs once per value counted over all tables, still inside the transaction. DoNotOptimize
        // keeps the compiler from dropping a derivation whose result nobody reads.
        WorkerPool::For(qsizetype(values), [&](qsizetype) {
            benchmark::DoNotOptimize(
                Pbkdf2HmacSha1(password, salt, EncryptionService::Iterations,
                               EncryptionService::KeyLength + EncryptionService::IvLength));
        });
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["values"] = double(values);
}
// Real time, because the CPU time measured by default is the main thread's and would miss
// derivations running on other threads.
BENCHMARK(BM_ConversionFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
