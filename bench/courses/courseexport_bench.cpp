// The spreadsheet export of the school year's largest course (25 students, four lessons a week for
// 40 weeks, 20 grades per student) with all seven parts: the whole run from Export to the saved
// file, and its pieces: what the GUI thread collects before the worker starts, the worker's sheets
// and the saving of the file.
#include "core/courseexcelexport.h"
#include "fakesavepicker.h"
#include "nullshellservices.h"
#include "schoolyearpages.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/courses/exportcoursetoexcelviewmodel.h"

#include "contracts/iexcelservice.h"
#include "contracts/ifilesavepickerservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "machineload.h"
#include "platform/excelservice.h"
#include "platform/excelworkbook.h"
#include "platform/localfilewrapper.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

struct SchoolYear : bench::SchoolYearPages
{
    SchoolYear()
        : SchoolYearPages(bench::MidYear)
        , largest(LargestCourse())
    {
        course = std::make_unique<CourseViewModel>(
            settings,
            CourseViewModelServices{*data, *commands, dialogs, messageBoxes, mail, navigation, messenger});
        course->SetCourse(largest);
        // The course reads its students on a worker; the export collects them as it has them.
        QCoro::waitFor(course->LoadStudents());
        for (auto set : {&IVelloraSettingsService::SetExcelCourseExportIncludeCourseBook,
                         &IVelloraSettingsService::SetExcelCourseExportIncludeAttendance,
                         &IVelloraSettingsService::SetExcelCourseExportIncludeLessonPlan,
                         &IVelloraSettingsService::SetExcelCourseExportIncludeContactList,
                         &IVelloraSettingsService::SetExcelCourseExportIncludeSeparateStudents,
                         &IVelloraSettingsService::SetExcelCourseExportIncludeGradesOverview,
                         &IVelloraSettingsService::SetExcelCourseExportIncludeGradesAndCategoriesOverview,
                         &IVelloraSettingsService::SetExcelCourseExportIncludeRealGrades,
                         &IVelloraSettingsService::SetExcelExportGradesAndCategoriesUseColor}) {
            (settings.*set)(true);
        }
        picker.path = out.filePath(u"export.xlsx"_s);
    }

    std::unique_ptr<ExportCourseToExcelViewModel> NewExport()
    {
        auto exporter = std::make_unique<ExportCourseToExcelViewModel>(ExportCourseToExcelViewModel::Services{
            *data, excel, dialogs, settings, messageBoxes, picker, launcher, toasts});
        exporter->SetCourse(course.get());
        return exporter;
    }

    Course largest;
    test::NoLine mail;
    test::NoLauncher launcher;
    test::NoToasts toasts;
    test::FakeSavePicker picker;
    ExcelService excel;
    QTemporaryDir out;
    std::unique_ptr<CourseViewModel> course;
};

SchoolYear& Year()
{
    static SchoolYear year;
    return year;
}

// Measures the longest stretch the GUI thread spends without coming back to its event loop: a
// timer of 0 ms fires between any two stretches, and the longest gap between its firings is the
// longest step.
class EventLoopGaps : public QObject
{
public:
    EventLoopGaps()
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_clock.nsecsElapsed());
            m_clock.restart();
        });
        m_clock.start();
        m_timer.start();
    }
    double LongestMs() const { return static_cast<double>(m_longest) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// From pressing Export to the saved file: the save dialog answered at once, the sheets on the
// worker, the file written, on the real event loop.
void BM_ExportLargestCourse(benchmark::State& state)
{
    SchoolYear& year = Year();
    double longest = 0;
    for (auto _ : state) {
        auto exporter = year.NewExport();
        EventLoopGaps gaps;
        const bool ran = QCoro::waitFor(exporter->ConfirmExportToExcelCommand()->ExecuteAsync());
        longest = std::max(longest, gaps.LongestMs());
        state.PauseTiming();
        if (!ran || !QFile::exists(year.picker.path)) {
            state.SkipWithError("the export did not write its file");
            break;
        }
        state.counters["bytes"] = static_cast<double>(QFile(year.picker.path).size());
        QFile::remove(year.picker.path);
        state.ResumeTiming();
    }
    state.counters["longest_gui_step_ms"] = longest;
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_ExportLargestCourse)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the GUI thread reads before the worker starts: the students, their names and counts.
void BM_CollectInput(benchmark::State& state)
{
    SchoolYear& year = Year();
    auto exporter = year.NewExport();
    for (auto _ : state) {
        benchmark::DoNotOptimize(exporter->CollectInput());
    }
}
BENCHMARK(BM_CollectInput)->Unit(benchmark::kMillisecond);

// The worker's part: all seven parts into the in-memory workbook, one line per part.
void BM_WriteSheets(benchmark::State& state)
{
    SchoolYear& year = Year();
    const CourseExportInput all = year.NewExport()->CollectInput();
    const int part = static_cast<int>(state.range(0));
    CourseExportInput input = all;
    if (part >= 0) {
        input.Options = CourseExportOptions{};
        bool* parts[] = {&input.Options.CourseBook,
                         &input.Options.Attendance,
                         &input.Options.LessonPlan,
                         &input.Options.ContactList,
                         &input.Options.SeparateStudents,
                         &input.Options.GradesOverview,
                         &input.Options.GradesAndCategoriesOverview};
        *parts[part] = true;
        input.Options.RealGrades = input.Options.UseColor = true;
    }
    for (auto _ : state) {
        CourseExcelExport writer(*year.data, year.excel, input);
        benchmark::DoNotOptimize(writer.Write());
    }
    static const char* names[] = {"course book", "attendance",      "lesson plan",        "contact list",
                                  "students",    "grades overview", "categories overview"};
    state.SetLabel(part < 0 ? "all parts" : names[part]);
}
BENCHMARK(BM_WriteSheets)->DenseRange(-1, 6)->Unit(benchmark::kMillisecond);

// Writing the finished workbook of all parts into the file.
void BM_SaveWorkbook(benchmark::State& state)
{
    SchoolYear& year = Year();
    const CourseExportInput input = year.NewExport()->CollectInput();
    for (auto _ : state) {
        state.PauseTiming();
        CourseExcelExport writer(*year.data, year.excel, input);
        std::unique_ptr<IExcelWorkbook> workbook = writer.Write();
        LocalFileWrapper file(year.picker.path);
        state.ResumeTiming();
        QCoro::waitFor(workbook->Save(file));
    }
}
BENCHMARK(BM_SaveWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the export: libxlsxwriter alone writing the same cells of the same workbook into a
// file, with the texts already in UTF-8 and the styles already told apart, as a program that held
// nothing but the cells would write them.
struct PlainCell
{
    lxw_row_t Row;
    lxw_col_t Column;
    int Style;
    int Kind; // 0 blank, 1 text, 2 number, 3 date
    std::string Text;
    double Number;
    lxw_datetime Date;
};

struct PlainSheet
{
    std::string Name;
    std::vector<std::pair<lxw_col_t, double>> Widths;
    std::vector<std::pair<lxw_row_t, double>> Heights;
    std::vector<PlainCell> Cells;
    std::vector<std::array<int, 4>> Merges;
};

struct PlainStyle
{
    ExcelCellStyle Style;
    quint32 Fill;
    int NumberFormat;
};

struct PlainWorkbook
{
    std::vector<PlainSheet> Sheets;
    std::vector<PlainStyle> Styles; // index 0: no format

    explicit PlainWorkbook(const ExcelWorkbookData& data)
    {
        using Key = std::tuple<bool, bool, qint64, bool, int, bool, bool, int, qint64, int>;
        std::map<Key, int> known;
        Styles.push_back({});
        auto styleOf = [&](const ExcelCell& cell) {
            const ExcelCellStyle& s = cell.Style;
            const DateTime* date = std::get_if<DateTime>(&cell.Value);
            const int numberFormat = date ? (date->TimeOfDay().Ticks() == 0 ? 14 : 22) : 0;
            const qint64 fill = s.Background ? qint64(data.Palette[*s.Background] & 0xFFFFFFu) : -1;
            const Key key{s.Bold,
                          s.Strikethrough,
                          s.FontColor ? qint64(*s.FontColor) : -1,
                          s.WrapText,
                          int(s.HorizontalAlignment),
                          s.VerticalTop,
                          s.Rotated,
                          s.IndentLevel,
                          fill,
                          numberFormat};
            if (key == Key{false, false, -1, false, 0, false, false, 0, -1, 0})
                return 0;
            const auto [at, added] = known.emplace(key, int(Styles.size()));
            if (added)
                Styles.push_back({s, quint32(fill < 0 ? 0 : fill), numberFormat});
            return at->second;
        };
        for (const auto& shared : data.Sheets) {
            const ExcelSheetData& sheet = *shared;
            PlainSheet plain;
            plain.Name = sheet.Name.toStdString();
            for (const auto& [column, width] : sheet.ColumnWidths)
                plain.Widths.emplace_back(lxw_col_t(column - 1), width);
            for (const auto& [row, height] : sheet.RowHeights)
                plain.Heights.emplace_back(lxw_row_t(row - 1), height);
            for (const ExcelRow& row : sheet.Rows) {
                for (const ExcelCell& cell : row.Cells) {
                    PlainCell out{
                        lxw_row_t(row.Row - 1), lxw_col_t(cell.Column - 1), styleOf(cell), 0, {}, 0, {}};
                    if (const auto* text = std::get_if<ExcelText>(&cell.Value)) {
                        out.Kind = 1;
                        out.Text = std::string(sheet.TextOf(*text));
                    } else if (const auto* number = std::get_if<double>(&cell.Value)) {
                        out.Kind = 2;
                        out.Number = *number;
                    } else if (const auto* date = std::get_if<DateTime>(&cell.Value)) {
                        out.Kind = 3;
                        out.Date = {date->Year(),   date->Month(),
                                    date->Day(),    date->Hour(),
                                    date->Minute(), date->Second() + date->Millisecond() / 1000.0};
                    } else if (out.Style == 0) {
                        continue;
                    }
                    plain.Cells.push_back(std::move(out));
                }
            }
            for (const ExcelMerge& merge : sheet.Merges)
                plain.Merges.push_back(
                    {merge.FirstRow - 1, merge.FirstColumn - 1, merge.LastRow - 1, merge.LastColumn - 1});
            Sheets.push_back(std::move(plain));
        }
    }

    void Write(const char* path) const
    {
        lxw_workbook* workbook = workbook_new(path);
        std::vector<lxw_format*> formats{nullptr};
        for (std::size_t i = 1; i < Styles.size(); ++i) {
            const ExcelCellStyle& s = Styles[i].Style;
            lxw_format* format = workbook_add_format(workbook);
            if (s.Bold)
                format_set_bold(format);
            if (s.Strikethrough)
                format_set_font_strikeout(format);
            if (s.FontColor)
                format_set_font_color(format, *s.FontColor == 0 ? lxw_color_t(LXW_COLOR_BLACK)
                                                                : lxw_color_t(*s.FontColor));
            if (s.WrapText)
                format_set_text_wrap(format);
            if (s.HorizontalAlignment == ExcelHorizontalAlignment::Left)
                format_set_align(format, LXW_ALIGN_LEFT);
            else if (s.HorizontalAlignment == ExcelHorizontalAlignment::Center)
                format_set_align(format, LXW_ALIGN_CENTER);
            if (s.VerticalTop)
                format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
            if (s.Rotated)
                format_set_rotation(format, 90);
            if (s.IndentLevel > 0)
                format_set_indent(format, uint8_t(s.IndentLevel));
            if (s.Background) {
                format_set_pattern(format, LXW_PATTERN_SOLID);
                format_set_bg_color(format, Styles[i].Fill == 0 ? lxw_color_t(LXW_COLOR_BLACK)
                                                                : lxw_color_t(Styles[i].Fill));
            }
            if (Styles[i].NumberFormat != 0)
                format_set_num_format_index(format, uint8_t(Styles[i].NumberFormat));
            formats.push_back(format);
        }
        for (const PlainSheet& plain : Sheets) {
            lxw_worksheet* sheet = workbook_add_worksheet(workbook, plain.Name.c_str());
            for (const auto& [column, width] : plain.Widths)
                worksheet_set_column(sheet, column, column, width, nullptr);
            for (const auto& [row, height] : plain.Heights)
                worksheet_set_row(sheet, row, height, nullptr);
            for (const PlainCell& cell : plain.Cells) {
                lxw_format* format = formats[std::size_t(cell.Style)];
                switch (cell.Kind) {
                case 1:
                    worksheet_write_string(sheet, cell.Row, cell.Column, cell.Text.c_str(), format);
                    break;
                case 2:
                    worksheet_write_number(sheet, cell.Row, cell.Column, cell.Number, format);
                    break;
                case 3: {
                    lxw_datetime date = cell.Date;
                    worksheet_write_datetime(sheet, cell.Row, cell.Column, &date, format);
                    break;
                }
                default:
                    worksheet_write_blank(sheet, cell.Row, cell.Column, format);
                }
            }
            for (const auto& merge : plain.Merges)
                worksheet_merge_range(sheet, lxw_row_t(merge[0]), lxw_col_t(merge[1]), lxw_row_t(merge[2]),
                                      lxw_col_t(merge[3]), "", nullptr);
        }
        workbook_close(workbook);
    }
};

// The workbook of all parts as the writer gets it, and the same cells as the floor writes them.
struct AllParts
{
    AllParts()
    {
        SchoolYear& year = Year();
        const CourseExportInput input = year.NewExport()->CollectInput();
        CourseExcelExport writer(*year.data, year.excel, input);
        const std::unique_ptr<IExcelWorkbook> workbook = writer.Write();
        data = dynamic_cast<ExcelWorkbook&>(*workbook).Data();
        plain.emplace(data);
        for (const PlainSheet& sheet : plain->Sheets)
            cells += sheet.Cells.size();
    }

    ExcelWorkbookData data;
    std::optional<PlainWorkbook> plain;
    std::size_t cells = 0;
};

void BM_ExportFloor(benchmark::State& state)
{
    SchoolYear& year = Year();
    const AllParts all;
    const QByteArray path = QFile::encodeName(year.out.filePath(u"floor.xlsx"_s));
    for (auto _ : state) {
        all.plain->Write(path.constData());
    }
    state.counters["cells"] = static_cast<double>(all.cells);
    state.counters["bytes"] = static_cast<double>(QFile(QString::fromLocal8Bit(path)).size());
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_ExportFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's writer of the same workbook on the calling thread: the floor's work and what the
// writer adds to it (texts to UTF-8, styles to formats, the file written beside and renamed).
void BM_WriteXlsx(benchmark::State& state)
{
    SchoolYear& year = Year();
    const AllParts all;
    const QString path = year.out.filePath(u"writer.xlsx"_s);
    for (auto _ : state) {
        ExcelWorkbook::WriteXlsx(all.data, path);
    }
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_WriteXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.empty() ? 0 : values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// The figures to read against the floor. Timed apart, the floor and the export each met another
// moment of a shared machine, and their ratio swung with it. Here every round times the floor, the
// writer and the whole export back to back on the same cells, in an order that turns each round,
// so that a slow moment falls on both sides of a pair; a round's ratio is taken within the round,
// and the counters hold the minimum and the median of each time and the median of the ratios.
// The floor and the writer run on this thread, so their CPU times are given too: those do not
// move with the machine's load.
void BM_ExportAgainstFloor(benchmark::State& state)
{
    SchoolYear& year = Year();
    const AllParts all;
    const QByteArray floorPath = QFile::encodeName(year.out.filePath(u"floor.xlsx"_s));
    const QString writerPath = year.out.filePath(u"writer.xlsx"_s);
    struct Times
    {
        std::vector<double> wall;
        std::vector<double> cpu;
    };
    Times floor;
    Times writer;
    Times exported;
    std::vector<double> writerRatios;
    std::vector<double> writerCpuRatios;
    std::vector<double> exportRatios;
    const auto timed = [](Times& times, const auto& work) {
        const double cpuBefore = bench::GuiThreadCpuMilliseconds();
        QElapsedTimer clock;
        clock.start();
        work();
        times.wall.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        times.cpu.push_back(bench::GuiThreadCpuMilliseconds() - cpuBefore);
    };
    const auto writeFloor = [&] { timed(floor, [&] { all.plain->Write(floorPath.constData()); }); };
    const auto writeWorkbook = [&] {
        timed(writer, [&] { ExcelWorkbook::WriteXlsx(all.data, writerPath); });
    };
    bool ran = true;
    const auto exportCourse = [&] {
        auto exporter = year.NewExport();
        timed(exported,
              [&] { ran = QCoro::waitFor(exporter->ConfirmExportToExcelCommand()->ExecuteAsync()); });
    };
    // One round unmeasured: the first export makes what later ones find made.
    exportCourse();
    exported = {};
    for (auto _ : state) {
        if (floor.wall.size() % 2 == 0) {
            writeFloor();
            writeWorkbook();
            exportCourse();
        } else {
            exportCourse();
            writeWorkbook();
            writeFloor();
        }
        if (!ran || !QFile::exists(year.picker.path)) {
            state.SkipWithError("the export did not write its file");
            return;
        }
        QFile::remove(year.picker.path);
        state.SetIterationTime(exported.wall.back() / 1000.0);
        writerRatios.push_back(writer.wall.back() / floor.wall.back());
        writerCpuRatios.push_back(writer.cpu.back() / floor.cpu.back());
        exportRatios.push_back(exported.wall.back() / floor.wall.back());
    }
    const auto minimum = [](const std::vector<double>& values) {
        return *std::min_element(values.begin(), values.end());
    };
    state.counters["floor_min_ms"] = minimum(floor.wall);
    state.counters["floor_median_ms"] = Median(floor.wall);
    state.counters["floor_cpu_median_ms"] = Median(floor.cpu);
    state.counters["writer_min_ms"] = minimum(writer.wall);
    state.counters["writer_median_ms"] = Median(writer.wall);
    state.counters["writer_cpu_median_ms"] = Median(writer.cpu);
    state.counters["export_min_ms"] = minimum(exported.wall);
    state.counters["export_median_ms"] = Median(exported.wall);
    state.counters["writerTimesFloor"] = Median(writerRatios);
    state.counters["writerCpuTimesFloor"] = Median(writerCpuRatios);
    state.counters["exportTimesFloor"] = Median(exportRatios);
    state.counters["exportTimesFloor_min"] = minimum(exported.wall) / minimum(floor.wall);
    state.counters["cells"] = static_cast<double>(all.cells);
    bench::RecordMachineLoad(state);
}
BENCHMARK(BM_ExportAgainstFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

} // namespace
