// What opening a students picker costs on the GUI thread (reading, sorting and wrapping 2,010
// students of a generated school year), and importing a 2,000-row CSV file into a course through
// the command service.

#include "viewmodels/courses/studentspickerviewmodel.h"
#include "viewmodels/students/studentcsvimport.h"
#include "viewmodels/students/studentimagestore.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "common/csvparserservice.h"
#include "common/datetimeextensions.h"
#include "contracts/commandresults.h"
#include "core/commandservice.h"
#include "core/dataservice.h"
#include "fakesettings.h"
#include "machineload.h"
#include "platform/base64imagesourceservice.h"
#include "schoolyear.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// 30 courses of 67 students: 2,010 students, without lessons and grades, which these steps ignore.
struct Store
{
    // The order is fixed: the database file has to exist before it is opened, and the command
    // service takes the opened data service by reference.
    Store()
    {
        bench::SchoolYearSize size;
        size.studentsPerCourse = 67;
        size.weeks = 1;
        size.gradesPerStudentAndCourse = 0;
        // The generator is given the path of the file "db", while OpenSchoolYear below is given
        // the folder that holds it. waitFor blocks until the coroutine has ended, so the file is
        // finished before it is opened.
        QCoro::waitFor(bench::GenerateSchoolYear(folder.filePath(u"db"_s), size));
        data = bench::OpenSchoolYear(folder.path(), settings);
        commands = std::make_unique<CommandService>(*data, creator);
        // Filled in last because it takes raw pointers: before the two lines above, data.get() and
        // commands.get() would still be null.
        services = StudentServices{data.get(), commands.get(), &settings, &images, &imageStore};
    }

    // Members are destroyed in reverse order, so the services and both stores go before the
    // settings and creator they were built with, and the folder, which deletes its directory, goes
    // last.
    QTemporaryDir folder;
    test::FakeSettings settings;
    EventCreatorService creator;
    std::unique_ptr<DataService> data;
    std::unique_ptr<CommandService> commands;
    Base64ImageSourceService images;
    StudentImageStore imageStore;
    StudentServices services;
};

// Built on the first call and then shared, since the library may run a benchmark function several
// times to settle its iteration count. Callers fetch it before their loop, which keeps the
// generation out of the timing. Rows that one benchmark imports stay for those that run after it.
Store& TheStore()
{
    static Store store;
    return store;
}

// The students are read once, before the loop, into a const list, so each iteration sorts the same
// input in the same starting order and the reading is not timed.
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

// One model serves all iterations: from the second on, Reset meets the rows of the iteration
// before, so replacing them is part of the time.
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
        // The picker is a local of the loop body, so its destruction is timed along with its
        // construction.
        StudentsPickerViewModel picker(store.services);
        benchmark::DoNotOptimize(picker.Students()->rowCount());
    }
}
BENCHMARK(BM_OpenStudentsPicker)->Unit(benchmark::kMillisecond);

// Builds the CSV text in memory: a header, then one line per row, with CRLF line ends. The text
// depends on the row number alone, so equal arguments give equal text.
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

// Reading the file and importing its rows into a course, as the import does for "select all": one
// batch of import events in one transaction, memory patched once after it.
void BM_ImportCsvIntoCourse(benchmark::State& state)
{
    Store& store = TheStore();
    const Course course = store.data->GetCourses(false, false).first();
    // Made before the loop, so that building the text is not timed as part of the import.
    const QString text = ImportFile(static_cast<int>(state.range(0)));
    CSVParserService parser;
    for (auto _ : state) {
        // The coroutine reaches the locals through the lambda's reference captures. That holds
        // because waitFor does not return before the coroutine ends, so both the lambda and the
        // locals outlive it.
        QCoro::waitFor([&]() -> QCoro::Task<void> {
            const StudentImportFile file = co_await StudentCsvImport::Read(parser, text);
            const QList<StudentImportRow> rows = StudentCsvImport::WithoutExisting(
                file.Rows, store.data->GetStudents(std::optional<QString>()));
            QList<ImportedStudent> students;
            for (const StudentImportRow& row : rows) {
                ImportedStudent student;
                student.FirstName = row.FirstName;
                student.LastName = row.LastName;
                student.StudentId = row.Id;
                // A row without a birthday passes on a null string; the optional must not be
                // dereferenced then.
                student.Birthday =
                    row.Birthday ? DateTimeExtensions::ToSqliteDateTime(*row.Birthday) : QString();
                student.Address = row.Address;
                student.Phone = row.Phone;
                student.Email = row.Email;
                student.Gender = row.Gender;
                students.append(std::move(student));
            }
            auto importing = store.commands->ImportStudents(course.id, students);
            const QList<Student> added = co_await std::move(importing);
            // Compared with the rows left after WithoutExisting, not with the lines of the text; a
            // shortfall marks the run as failed instead of reporting a time for less work.
            if (added.size() != rows.size()) {
                state.SkipWithError("not every row was imported");
            }
        }());
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
    bench::RecordMachineLoad(state);
}
// Once: every run adds its rows to the store.
BENCHMARK(BM_ImportCsvIntoCourse)
    ->Arg(2000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor of the import: the same rows (student, phone and mail contacts, membership) written as
// prepared SQL in one transaction into a copy of the same database, nothing read back.
void BM_ImportSqlFloor(benchmark::State& state)
{
    Store& store = TheStore();
    // The same course as in BM_ImportCsvIntoCourse; its id also holds in the copy, which carries
    // over the course rows.
    const int courseId = store.data->GetCourses(false, false).first().id;
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder and copy per iteration keep the inserted rows from piling up and leave the
        // shared store's file alone. QFile::copy does not overwrite, so the target must not exist
        // yet.
        QTemporaryDir copy;
        const QString path = copy.filePath(u"db"_s);
        QFile::copy(store.folder.filePath(u"db"_s), path);
        sqlite3* db = nullptr;
        // Without SQLITE_OPEN_CREATE a missing copy makes the open fail rather than yield a new,
        // empty database.
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        state.ResumeTiming();
        // Without an explicit transaction, SQLite would commit after each insert, and the commits
        // would dominate the time. Each row makes four inserts, so 2,000 rows make 8,000.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* student = nullptr;
        sqlite3_stmt* contact = nullptr;
        sqlite3_stmt* membership = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Student (firstName, lastName, studentId, birthday, address, gender) "
                           "VALUES (?, ?, ?, ?, ?, ?)",
                           -1, &student, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO Contact (studentFK, contactName, contactType, contactContent) "
                           "VALUES (?, 'Student', ?, ?)",
                           -1, &contact, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO CourseMembership (courseFK, studentFK, remark) VALUES (?, ?, '')",
                           -1, &membership, nullptr);
        for (int i = 0; i < rows; ++i) {
            const QByteArray n = QByteArray::number(i);
            // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed because the
            // temporary byte array is gone before the step. The birthday below is a literal that
            // outlives the statement, so SQLITE_STATIC does there.
            sqlite3_bind_text(student, 1, ("Imported" + n).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(student, 2, ("Student" + QByteArray::number(i % 97)).constData(), -1,
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(student, 3, ("S" + n).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(student, 4, "2009-04-23 00:00:00.000", -1, SQLITE_STATIC);
            sqlite3_bind_text(student, 5, ("Main Street " + n).constData(), -1, SQLITE_TRANSIENT);
            // Odd rows get 2 and even rows 1, the same split by which ImportFile writes "m" and
            // "w".
            sqlite3_bind_int(student, 6, i % 2 ? 2 : 1);
            sqlite3_step(student);
            // A stepped statement must be reset before it can be bound again for the next row.
            sqlite3_reset(student);
            // Read before the contacts are inserted, since each further insert on this connection
            // changes the last row id. Both contacts and the membership refer to the student by
            // it.
            const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
            for (const auto& [type, content] :
                 {std::pair{"phone", "0151 " + n}, {"mail", "s" + n + "@example.com"}}) {
                sqlite3_bind_int64(contact, 1, id);
                sqlite3_bind_text(contact, 2, type, -1, SQLITE_STATIC);
                sqlite3_bind_text(contact, 3, content.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(contact);
                sqlite3_reset(contact);
            }
            sqlite3_bind_int(membership, 1, courseId);
            sqlite3_bind_int64(membership, 2, id);
            sqlite3_step(membership);
            sqlite3_reset(membership);
        }
        // The statements have to be finalized before sqlite3_close, which otherwise returns
        // SQLITE_BUSY and leaves the connection open.
        sqlite3_finalize(student);
        sqlite3_finalize(contact);
        sqlite3_finalize(membership);
        // Still within the timed part, as the commit is where the transaction's writes are made
        // lasting.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    bench::RecordMachineLoad(state);
}
// Takes the same row counts and wall-clock timing as BM_ImportCsvIntoCourse, so the two can be set
// side by side.
BENCHMARK(BM_ImportSqlFloor)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times the reading step of BM_ImportCsvIntoCourse by itself. It touches no store, so unlike the
// import it can repeat as often as the library likes.
void BM_ReadCsvFile(benchmark::State& state)
{
    const QString text = ImportFile(static_cast<int>(state.range(0)));
    CSVParserService parser;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCoro::waitFor(StudentCsvImport::Read(parser, text)));
    }
}
BENCHMARK(BM_ReadCsvFile)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
