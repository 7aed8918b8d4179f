// Writes and reads one million attendance lines, as a large sync file holds them, and parses the
// same text with the bare JSON parser in the same run for comparison.
#include "models/attendance.h"
#include "models/recordjson.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

using namespace vellora;

namespace {

constexpr int LineCount = 1'000'000;

// Built on the first call and kept for the whole run. Lines calls Text and Text calls this, so
// whichever benchmark comes first pays for the data, outside its timed loop.
const std::vector<Attendance>& Records()
{
    static const std::vector<Attendance> records = [] {
        static const char16_t* statuses[] = {u"present", u"late", u"excused_absent", u"unexcused_absent",
                                             u"excused_late"};
        std::vector<Attendance> list;
        list.reserve(LineCount);
        for (int i = 0; i < LineCount; ++i) {
            Attendance attendance;
            attendance.id = i + 1;
            // Blocks of 25 records share an appointment: records 0 to 24 get 1000, record 25 gets
            // 1001. Within a block the memberships run from 40 to 64, so no pair of the two occurs
            // twice.
            attendance.appointmentFK = 1000 + i / 25;
            attendance.coursemembershipFK = 40 + i % 25;
            attendance.attendancestatusFK = QString::fromUtf16(statuses[i % 5]);
            // The umlaut and the ampersand put text beyond plain ASCII letters into every seventh
            // line.
            if (i % 7 == 0)
                attendance.remark = QStringLiteral("Kam zu spät & ohne Heft");
            attendance.homeworkMissing = i % 3 == 0;
            attendance.materialsMissing = i % 11 == 0;
            // Remainder 1 is the index of "late" in the statuses, so those records alone carry
            // minutes; "excused_late", index 4, keeps 0.
            attendance.minutesLate = i % 5 == 1 ? 10 : 0;
            list.push_back(attendance);
        }
        return list;
    }();
    return records;
}

// The text of a sync file's attendance table: one line per record.
const std::string& Text()
{
    static const std::string text = [] {
        std::string out;
        // An estimate of 200 bytes a line, to spare the growing string repeated copies; longer
        // lines would still fit, as the string can grow.
        out.reserve(static_cast<std::size_t>(LineCount) * 200);
        for (const Attendance& record : Records()) {
            RecordJson::Append(out, record);
            out.push_back('\n');
        }
        return out;
    }();
    return text;
}

// The views point into the string held by Text, which is static and never changed after it is
// built, so they stay valid.
const std::vector<std::string_view>& Lines()
{
    static const std::vector<std::string_view> lines = [] {
        std::vector<std::string_view> result;
        result.reserve(LineCount);
        std::string_view rest(Text());
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            // Relies on the line break after every record, the last one included. Without it, find
            // would give npos, end + 1 would wrap to 0, and the loop would never shorten the rest.
            result.push_back(rest.substr(0, end));
            rest.remove_prefix(end + 1);
        }
        return result;
    }();
    return lines;
}

void WriteAttendanceLines(benchmark::State& state)
{
    const auto& records = Records();
    std::string out;
    // Room for the whole output is made up front, so the loop measures the writing and not the
    // growth of the buffer.
    out.reserve(Text().size());
    for (auto _ : state) {
        out.clear();
        for (const Attendance& record : records) {
            RecordJson::Append(out, record);
            out.push_back('\n');
        }
        benchmark::DoNotOptimize(out.data());
    }
    // The buffer holds one pass at the end, so its size times the iterations is the number of
    // bytes written.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(out.size()));
}

void ReadAttendanceLines(benchmark::State& state)
{
    const auto& lines = Lines();
    std::int64_t sum = 0;
    for (auto _ : state) {
        for (const std::string_view line : lines) {
            const auto record = RecordJson::Deserialize<Attendance>(line);
            // Using a field of each record keeps the reading from being optimised away.
            sum += record->id;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(Text().size()));
}

void ParseAttendanceLinesOnly(benchmark::State& state)
{
    const auto& lines = Lines();
    std::size_t sum = 0;
    for (auto _ : state) {
        for (const std::string_view line : lines) {
            // Builds the generic JSON value without filling an Attendance, which gives the
            // baseline for ReadAttendanceLines over the same lines.
            const nlohmann::json parsed = nlohmann::json::parse(line.begin(), line.end());
            sum += parsed.size();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(Text().size()));
}

} // namespace

// Three fixed passes, since each one already covers a million lines.
BENCHMARK(WriteAttendanceLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadAttendanceLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ParseAttendanceLinesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
