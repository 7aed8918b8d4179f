// Writing and reading change events, alone and wrapped into hashed records: the cost every user
// change pays twice before it reaches the database.
#include "contracts/serializationjsoncontext.h"
#include "contracts/v1.h"
#include "core/eventcreatorservice.h"

#include <benchmark/benchmark.h>

namespace vellora {
namespace {

using namespace Qt::StringLiterals;

V1::AttendanceUpdated Attendance()
{
    return V1::AttendanceUpdated(41, 907, 1203, AttendanceStatusEnum::Late);
}

// Builds a full class of 30 seats in rows of six: i = 0 gives column 0, row 0, and i = 29 gives
// column 5, row 4 with membership 1029. Every optional is filled, so no empty seat is measured.
V1::SeatingPlanUpdated SeatingPlan()
{
    QList<std::optional<Seat>> seats;
    for (int i = 0; i < 30; ++i) {
        Seat seat;
        seat.courseMembershipFK = 1000 + i;
        seat.column = i % 6;
        seat.row = i / 6;
        seats.append(seat);
    }
    return V1::SeatingPlanUpdated(3, seats);
}

// The 2000-letter field makes up nearly all of this event's text, so the pair of student
// benchmarks mostly shows how long strings are handled. The names and the address add letters
// outside ASCII and an apostrophe.
V1::StudentUpdated Student()
{
    return V1::StudentUpdated(17, u"Jürgen"_s, u"O'Brien"_s, u"S-17"_s, true, DateTime(2010, 5, 4),
                              u"Hauptstraße 5, 12345 Musterstadt"_s, QString(2000, u'A'), Gender::Male);
}

template <typename Event>
void Write(benchmark::State& state, const Event& event)
{
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const QString text = SerializationJsonContext::Serialize(event);
        bytes += text.size();
        // Marks the text as used, so the compiler can't drop the work whose result nobody reads.
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(bytes);
}

template <typename Event>
void Read(benchmark::State& state, const Event& event)
{
    // The text is written once, before the loop, so that only the reading is timed.
    const QString text = SerializationJsonContext::Serialize(event);
    // Looked up by the event's type outside the loop and dereferenced unchecked, so Read may only
    // be used with event types that have a contract here.
    const EventContract& contract = *SerializationJsonContext::GetTypeInfo(typeid(Event));
    for (auto _ : state)
        benchmark::DoNotOptimize(SerializationJsonContext::Deserialize(text, contract));
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_WriteAttendanceUpdated(benchmark::State& state)
{
    // The event is built before the timed loop starts and, as a temporary bound to a reference,
    // lives until Write returns.
    Write(state, Attendance());
}
void BM_ReadAttendanceUpdated(benchmark::State& state)
{
    Read(state, Attendance());
}
void BM_WriteSeatingPlan30Seats(benchmark::State& state)
{
    Write(state, SeatingPlan());
}
void BM_ReadSeatingPlan30Seats(benchmark::State& state)
{
    Read(state, SeatingPlan());
}
void BM_WriteStudentUpdated(benchmark::State& state)
{
    Write(state, Student());
}
void BM_ReadStudentUpdated(benchmark::State& state)
{
    Read(state, Student());
}

void BM_CreateEvent(benchmark::State& state)
{
    const EventCreatorService service;
    // Built once, so the loop times CreateEvent and not the making of its input.
    const auto event = Attendance();
    for (auto _ : state)
        benchmark::DoNotOptimize(service.CreateEvent(event));
}

void BM_IsEvent(benchmark::State& state)
{
    const EventCreatorService service;
    const Event record = service.CreateEvent(Attendance());
    // One pointer serves all passes, so a call may find in it what the pass before left there.
    std::unique_ptr<CommandEvent> event;
    for (auto _ : state)
        benchmark::DoNotOptimize(service.IsEvent(record, event));
}

BENCHMARK(BM_WriteAttendanceUpdated);
BENCHMARK(BM_ReadAttendanceUpdated);
BENCHMARK(BM_WriteSeatingPlan30Seats);
BENCHMARK(BM_ReadSeatingPlan30Seats);
BENCHMARK(BM_WriteStudentUpdated);
BENCHMARK(BM_ReadStudentUpdated);
BENCHMARK(BM_CreateEvent);
BENCHMARK(BM_IsEvent);

} // namespace
} // namespace vellora

// Expands to the program's main function and therefore has to stand outside both namespaces.
BENCHMARK_MAIN();
