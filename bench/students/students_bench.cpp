// What opening a students picker costs on the GUI thread (reading, sorting and wrapping 2,010
// students of a generated school year), and importing a 2,000-row CSV file into a course through
// the command service.

#include "viewmodels/studentcsvimport.h"
#include "viewmodels/studentimagestore.h"
#include "viewmodels/studentlistmodel.h"
#include "viewmodels/studentspickerviewmodel.h"
#include "viewmodels/studentviewmodelhelper.h"

#include "app/base64imagesourceservice.h"
#include "common/csvparserservice.h"
#include "common/datetimeextensions.h"
#include "core/commandservice.h"
#include "core/dataservice.h"
#include "fakesettings.h"
#include "schoolyear.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// 30 courses of 67 students: 2,010 students, without lessons and grades, which these steps ignore.
struct Store
{
    Store()
    {
        bench::SchoolYearSize size;
        size.studentsPerCourse = 67;
        size.weeks = 1;
        size.gradesPerStudentAndCourse = 0;
        QCoro::waitFor(bench::GenerateSchoolYear(folder.filePath(u"db"_s), size));
        data = bench::OpenSchoolYear(folder.path(), settings);
        commands = std::make_unique<CommandService>(*data, creator);
        services = StudentServices{data.get(), commands.get(), &settings, &images, &imageStore};
    }

    QTemporaryDir folder;
    test::FakeSettings settings;
    EventCreatorService creator;
    std::unique_ptr<DataService> data;
    std::unique_ptr<CommandService> commands;
    Base64ImageSourceService images;
    StudentImageStore imageStore;
    StudentServices services;
};

Store& TheStore()
{
    static Store store;
    return store;
}

void BM_SortStudents(benchmark::State& state)
{
    Store& store = TheStore();
    const QList<Student> students = store.data->GetStudents(std::optional<QString>());
    for (auto _ : state) {
        benchmark::DoNotOptimize(StudentViewModelHelper::GetSortedStudents(students, store.settings));
    }
    state.counters["students"] = static_cast<double>(students.size());
}
BENCHMARK(BM_SortStudents)->Unit(benchmark::kMillisecond);

void BM_SortAndBuildStudentViewModels(benchmark::State& state)
{
    Store& store = TheStore();
    const QList<Student> students = store.data->GetStudents(std::optional<QString>());
    StudentListModel list(store.services);
    for (auto _ : state) {
        list.Reset(students);
    }
    state.counters["students"] = static_cast<double>(list.rowCount());
}
BENCHMARK(BM_SortAndBuildStudentViewModels)->Unit(benchmark::kMillisecond);

// Everything the picker does on the GUI thread before it can show its first row.
void BM_OpenStudentsPicker(benchmark::State& state)
{
    Store& store = TheStore();
    for (auto _ : state) {
        StudentsPickerViewModel picker(store.services);
        benchmark::DoNotOptimize(picker.Students()->rowCount());
    }
}
BENCHMARK(BM_OpenStudentsPicker)->Unit(benchmark::kMillisecond);

QString ImportFile(int rows)
{
    QString text = u"firstname,lastname,id,birthday,address,email,phone,gender\r\n"_s;
    for (int i = 0; i < rows; ++i) {
        text += u"Imported%1,Student%2,S%1,23.04.2009,Main Street %1,s%1@example.com,0151 %1,%3\r\n"_s.arg(i)
                    .arg(i % 97)
                    .arg(i % 2 ? u"m"_s : u"w"_s);
    }
    return text;
}

// Reading the file and importing each row into a course, as the import does for "select all".
void BM_ImportCsvIntoCourse(benchmark::State& state)
{
    Store& store = TheStore();
    const Course course = store.data->GetCourses(false, false).first();
    const QString text = ImportFile(static_cast<int>(state.range(0)));
    CSVParserService parser;
    for (auto _ : state) {
        QCoro::waitFor([&]() -> QCoro::Task<void> {
            const StudentImportFile file = co_await StudentCsvImport::Read(parser, text);
            const QList<StudentImportRow> rows = StudentCsvImport::WithoutExisting(
                file.Rows, store.data->GetStudents(std::optional<QString>()));
            for (const StudentImportRow& row : rows) {
                // Named arguments: GCC 12 destroys temporaries made inside a co_await expression twice.
                const std::optional<QString> firstName = row.FirstName, lastName = row.LastName,
                                             schoolId = row.Id, address = row.Address, phone = row.Phone,
                                             email = row.Email, gender = row.Gender;
                const std::optional<QString> birthday =
                    row.Birthday ? DateTimeExtensions::ToSqliteDateTime(*row.Birthday) : QString();
                co_await store.commands->ImportStudent(course.id, firstName, lastName, schoolId, birthday,
                                                       address, phone, email, gender);
            }
        }());
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}
// Once: every run adds its rows to the store.
BENCHMARK(BM_ImportCsvIntoCourse)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadCsvFile(benchmark::State& state)
{
    const QString text = ImportFile(2000);
    CSVParserService parser;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCoro::waitFor(StudentCsvImport::Read(parser, text)));
    }
}
BENCHMARK(BM_ReadCsvFile)->Unit(benchmark::kMillisecond);

} // namespace
