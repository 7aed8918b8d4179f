// The home page's agenda on the school-year database, over its busiest 30 days: a full build (the
// snapshot read on a worker, the view models of every line) and the update after one attendance
// change and after one lesson's room change (the merge that keeps the unchanged lines).
#include "schoolyearpages.h"
#include "viewmodels/home/agendaplan.h"
#include "viewmodels/home/agendaviewmodel.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

struct AgendaPage : bench::SchoolYearPages
{
    AgendaPage()
    {
        navigation.stack.push_back({u"Views.HomeView"_s, {}});
        // The first day of the 30 with the most entries in the year.
        const AgendaSource source = AgendaSource::Take(*data);
        qsizetype most = -1;
        for (DateTime day(2025, 8, 25); day < DateTime(2026, 7, 31); day = day.AddDays(7)) {
            qsizetype entries = 0;
            for (const AgendaPlanDay& d : AgendaPlan::Build(source, day)) {
                entries += d.entries.size();
            }
            if (entries > most) {
                most = entries;
                today = day;
            }
        }
        // The agenda reads "now" from the one clock: 10:00 local on that day.
        const DateTime now = today.AddHours(10).ToUniversalTime();
        DateTime::SetClock([now] { return now; });
        agenda = NewAgenda();
        QCoro::waitFor(agenda->LoadAgenda());
    }
    ~AgendaPage() { DateTime::SetClock({}); }

    std::unique_ptr<AgendaViewModel> NewAgenda()
    {
        AgendaServices services{
            AppointmentServices{*data, *commands, dialogs, messageBoxes, navigation, messenger},
            {},
            {},
            nullptr,
            nullptr,
            nullptr};
        return std::make_unique<AgendaViewModel>(std::move(services));
    }

    DateTime today;
    std::unique_ptr<AgendaViewModel> agenda;
};

AgendaPage& Page()
{
    static AgendaPage page;
    return page;
}

// A new agenda's first load: every line made.
void BM_AgendaFullBuild(benchmark::State& state)
{
    AgendaPage& page = Page();
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<AgendaViewModel> agenda = page.NewAgenda();
        state.ResumeTiming();
        QCoro::waitFor(agenda->LoadAgenda());
        lines = agenda->Items()->rowCount();
        state.PauseTiming();
        agenda.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_AgendaFullBuild)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3);

// Only the worker's part: the 30 days from the snapshot.
void BM_AgendaPlanOnly(benchmark::State& state)
{
    AgendaPage& page = Page();
    const AgendaSource source = AgendaSource::Take(*page.data);
    for (auto _ : state) {
        benchmark::DoNotOptimize(AgendaPlan::Build(source, page.today));
    }
}
BENCHMARK(BM_AgendaPlanOnly)->Unit(benchmark::kMillisecond)->Repetitions(3);

const AttendanceStatusEnum Statuses[] = {AttendanceStatusEnum::Late, AttendanceStatusEnum::Present};

// The shown agenda brought up to date after one attendance was entered.
void BM_AgendaUpdateAfterAttendanceChange(benchmark::State& state)
{
    AgendaPage& page = Page();
    const Attendance row = page.data->Tables().attendances.Get()->first();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QCoro::waitFor(page.commands->UpdateAttendance(row.coursemembershipFK, row.appointmentFK, row.id,
                                                       Statuses[i++ % 2]));
        state.ResumeTiming();
        QCoro::waitFor(page.agenda->LoadAgenda());
    }
}
BENCHMARK(BM_AgendaUpdateAfterAttendanceChange)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50)
    ->Repetitions(3);

// The shown agenda brought up to date after one lesson in it got another room: one line is made anew.
void BM_AgendaUpdateAfterRoomChange(benchmark::State& state)
{
    AgendaPage& page = Page();
    const Appointment lesson = page.data->GetAppointments(page.today.AddDays(1), true).first();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QCoro::waitFor(page.commands->ChangeAppointmentLocation(lesson.id, i++ % 2 ? u"A1"_s : u"B2"_s));
        state.ResumeTiming();
        QCoro::waitFor(page.agenda->LoadAgenda());
    }
}
BENCHMARK(BM_AgendaUpdateAfterRoomChange)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3);

} // namespace
