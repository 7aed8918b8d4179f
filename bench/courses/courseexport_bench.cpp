// The spreadsheet export of the school year's largest course (25 students, four lessons a week for
// 40 weeks, 20 grades per student) with all seven parts: the whole run from Export to the saved
// file, and its pieces: what the GUI thread collects before the worker starts, the worker's sheets
// and the saving of the file.
#include "fakesavepicker.h"
#include "schoolyearpages.h"
#include "viewmodels/courses/courseexcelexport.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/courses/exportcoursetoexcelviewmodel.h"

#include "contracts/iemailservice.h"
#include "contracts/iexcelservice.h"
#include "contracts/ifilesavepickerservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "platform/excelservice.h"
#include "platform/localfilewrapper.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

class NoMail final : public IEmailService
{
public:
    QCoro::Task<void> Send(QString, QString) override { co_return; }
    QCoro::Task<void> Send(QString) override { co_return; }
    QCoro::Task<void> Send(QString, QString, std::vector<IStorageFileWrapper*>) override { co_return; }
    QCoro::Task<void> Send(QStringList) override { co_return; }
};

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
    NoMail mail;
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

} // namespace
