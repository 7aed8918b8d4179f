// One attendance change sent through the command service (event creation, dispatch, transaction,
// in-memory refresh) against the bare SQL update of the same row in its own transaction, and the
// expansion of a weekly lesson rule over a school year, all on the generated school-year database.

#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventdispatch.h"
#include "fakesettings.h"
#include "schoolyear.h"

#include "contracts/v1.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// A store opened on a school year generated once per run (or copied from VELLORA_SCHOOLYEAR_DB).
struct Store
{
    Store()
    {
        bench::PrepareSchoolYear(folder.filePath(u"db"_s));
        data = bench::OpenSchoolYear(folder.path(), settings);
        commands = std::make_unique<CommandService>(*data, creator);
    }

    QTemporaryDir folder;
    test::FakeSettings settings;
    EventCreatorService creator;
    std::unique_ptr<DataService> data;
    std::unique_ptr<CommandService> commands;
};

Store& TheStore()
{
    static Store store;
    return store;
}

const AttendanceStatusEnum Statuses[] = {AttendanceStatusEnum::Late, AttendanceStatusEnum::Present};

void BM_AttendanceUpdatedCommand(benchmark::State& state)
{
    Store& store = TheStore();
    if (!EventDispatch::Instance().Find(typeid(V1::AttendanceUpdated))) {
        state.SkipWithError("AttendanceUpdated has no store operation in this build");
        return;
    }
    const Attendance row = store.data->Tables().attendances.Get()->first();
    int i = 0;
    for (auto _ : state) {
        QCoro::waitFor(store.commands->UpdateAttendance(row.coursemembershipFK, row.appointmentFK, row.id,
                                                        Statuses[i++ % 2]));
    }
    state.counters["attendances"] = static_cast<double>(store.data->Tables().attendances.Get()->size());
}
BENCHMARK(BM_AttendanceUpdatedCommand)->Unit(benchmark::kMicrosecond);

void BM_BareAttendanceUpdate(benchmark::State& state)
{
    Store& store = TheStore();
    const Attendance row = store.data->Tables().attendances.Get()->first();
    sqlite3* db = store.data->Connection()->Raw().getHandle();
    const char* texts[] = {"late", "present"};
    int i = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "UPDATE Attendance SET attendancestatusFK = ? WHERE id = ?", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, texts[i++ % 2], -1, SQLITE_STATIC);
        sqlite3_bind_int(statement, 2, row.id);
        sqlite3_step(statement);
        sqlite3_finalize(statement);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_BareAttendanceUpdate)->Unit(benchmark::kMicrosecond);

// The rows of a weekly rule from the first to the last school day, written and rolled back.
void BM_ExpandWeeklyRuleOverSchoolYear(benchmark::State& state)
{
    Store& store = TheStore();
    const Course course = store.data->Tables().courses.Get()->first();
    qsizetype lessons = 0;
    for (auto _ : state) {
        store.data->BeginTransaction();
        AppointmentRule rule;
        rule.courseFK = course.id;
        rule.firstDay = DateTime(2024, 9, 2);
        rule.lastDay = DateTime(2025, 7, 18);
        rule.startTime = TimeSpan::FromHours(8);
        rule.endTime = TimeSpan::FromHours(9);
        rule.frequency = static_cast<int>(AppointmentRuleRepetitionEnum::EveryWeek);
        store.data->InsertObject(rule);
        lessons = store.data->GenerateAppointments(*store.data->Connection(), rule).size();
        store.data->Rollback();
    }
    state.counters["lessons"] = static_cast<double>(lessons);
}
BENCHMARK(BM_ExpandWeeklyRuleOverSchoolYear)->Unit(benchmark::kMicrosecond);

// The same rule sent as a command: expansion, commit and the refresh of the schedule lists.
void BM_AddLessonsCommand(benchmark::State& state)
{
    Store& store = TheStore();
    const Course course = store.data->Tables().courses.Get()->first();
    for (auto _ : state) {
        QCoro::waitFor(store.commands->AddLessons(course.id, {}, DateTime(2024, 9, 2), DateTime(2025, 7, 18),
                                                  TimeSpan::FromHours(8), TimeSpan::FromHours(9),
                                                  AppointmentRuleRepetitionEnum::EveryWeek, false));
        state.PauseTiming();
        const AppointmentRule last = store.data->Tables().appointmentRules.Get()->last();
        QCoro::waitFor(store.commands->DeleteAppointmentRule(last.id));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddLessonsCommand)->Unit(benchmark::kMillisecond);

} // namespace
