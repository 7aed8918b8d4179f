#include "fakesavepicker.h"
#include "germancnumbers.h"
#include "gradingfixture.h"
#include "spreadsheetreader.h"

#include "contracts/ifilesavepickerservice.h"
#include "core/courseexcelexport.h"
#include "localization/resources.h"
#include "platform/excelservice.h"
#include "platform/excelworkbook.h"
#include "platform/localfilewrapper.h"
#include "viewmodels/courses/coursepageviewmodel.h"
#include "viewmodels/courses/exportcoursetoexcelviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>

#include <atomic>
#include <map>

namespace vellora::test {
namespace {

using namespace Qt::StringLiterals;

// Records which dialog the export closed itself.
class ExportDialogs final : public DialogServiceStub
{
public:
    using DialogServiceStub::ShowAsync;
    QCoro::Task<int> ShowRequest(DialogRequest) override { co_return 0; }
    void FinishDialogOf(QObject* dataContext, int result) override
    {
        finished << std::pair{dataContext, result};
    }
    QList<std::pair<QObject*, int>> finished;
};

// A workbook that fails when the sheet of one name is taken, and otherwise is the real one.
class FailingWorkbook final : public IExcelWorkbook
{
public:
    FailingWorkbook(std::unique_ptr<IExcelWorkbook> inner, QString failOn)
        : m_inner(std::move(inner))
        , m_failOn(std::move(failOn))
    {}
    IExcelWorksheet& GetOrCreateWorksheet(const QString& name) override
    {
        if (name == m_failOn) {
            throw IoError(u"disk full"_s);
        }
        return m_inner->GetOrCreateWorksheet(name);
    }
    IExcelWorksheet& CreateWorksheet(const QString& name) override { return m_inner->CreateWorksheet(name); }
    int WorksheetCount() const override { return m_inner->WorksheetCount(); }
    quint32 PaletteColor(int index) const override { return m_inner->PaletteColor(index); }
    void SetPaletteColor(int index, quint32 argb) override { m_inner->SetPaletteColor(index, argb); }
    QCoro::Task<void> Save(IStorageFileWrapper& file) override { return m_inner->Save(file); }
    void SaveBlocking(const QString& path) override { m_inner->SaveBlocking(path); }
    void Close() override { m_inner->Close(); }

private:
    std::unique_ptr<IExcelWorkbook> m_inner;
    QString m_failOn;
};

// The real workbooks; optionally one that fails on a sheet, or a first workbook that waits for the
// test before the worker goes on.
class TestExcel final : public IExcelService
{
public:
    QString failOn;
    QSemaphore* hold = nullptr;
    std::atomic_bool entered = false;

    std::unique_ptr<IExcelWorkbook> CreateWorkbook(const QString& firstSheetName) override
    {
        entered = true;
        if (hold != nullptr) {
            hold->acquire();
        }
        auto workbook = real.CreateWorkbook(firstSheetName);
        if (failOn.isEmpty()) {
            return workbook;
        }
        return std::make_unique<FailingWorkbook>(std::move(workbook), failOn);
    }

private:
    ExcelService real;
};

class CourseExportTest : public GradingStoreTest
{
protected:
    void SetUp() override
    {
        GradingStoreTest::SetUp();
        QLocale::setDefault(QLocale(u"en"_s));
        ASSERT_TRUE(out.isValid());
        DateTime::SetClock([] { return DateTime(2026, 9, 16, 12, 0, 0); });
        // The store starts with the program's reusable remarks; the tests make their own.
        for (const RemarkStatus& status : *data->Tables().remarkStatuses.Get()) {
            data->DeleteRemarkStatus(status.id);
        }
    }
    void TearDown() override
    {
        DateTime::SetClock({});
        LocalizedStrings::SetLanguage(u"en"_s);
    }

    ExportCourseToExcelViewModel::Services ExportServices()
    {
        return {*data, excel, exportDialogs, settings, outside, picker, outside, toasts};
    }

    // The lesson of the day at 8:00 (45 or 90 minutes), with topic, description and cancellation.
    Appointment AddLesson(const Course& course, DateTime day, const QString& topic = {},
                          const QString& description = {}, const QString& cancellation = {},
                          bool isDouble = false)
    {
        AppointmentRule rule;
        rule.courseFK = course.id;
        rule.firstDay = rule.lastDay = day;
        rule.startTime = TimeSpan::FromHours(8);
        rule.endTime = rule.startTime + TimeSpan::FromMinutes(isDouble ? 90 : 45);
        rule.isDouble = isDouble;
        data->InsertObject(rule);
        Appointment lesson;
        lesson.appointmentruleFK = rule.id;
        lesson.courseFK = course.id;
        lesson.firstDay = lesson.lastDay = day;
        lesson.startTime = rule.startTime;
        lesson.endTime = rule.endTime;
        if (!topic.isEmpty()) {
            lesson.descriptionShort = topic;
        }
        if (!description.isEmpty()) {
            lesson.descriptionLong = description;
        }
        if (!cancellation.isEmpty()) {
            lesson.cancellation = cancellation;
        }
        data->InsertObject(lesson);
        return lesson;
    }

    Attendance Note(const CourseMembership& membership, const Appointment& lesson,
                    AttendanceStatusEnum status, bool homework = false, bool material = false,
                    const QString& remark = {})
    {
        Attendance attendance;
        attendance.appointmentFK = lesson.id;
        attendance.coursemembershipFK = membership.id;
        attendance.attendancestatusFK = AttendanceStatusExtensions::GetDBId(status);
        attendance.homeworkMissing = homework;
        attendance.materialsMissing = material;
        if (!remark.isEmpty()) {
            attendance.remark = remark;
        }
        data->InsertObject(attendance);
        return attendance;
    }

    RemarkStatus AddRemarkStatus(const QString& title, bool marked, const QString& icon = {})
    {
        RemarkStatus status;
        status.title = title;
        status.showInAttendance = marked;
        if (!icon.isEmpty()) {
            status.icon = icon;
        }
        data->InsertObject(status);
        return status;
    }

    void Give(const Attendance& attendance, const RemarkStatus& status)
    {
        AttendanceRemark remark;
        remark.attendanceFK = attendance.id;
        remark.remarkStatusFK = status.id;
        data->InsertObject(remark);
    }

    GradingRecord Grade(const GradingCriteria& node, const CourseMembership& membership, int grade,
                        DateTime date, const QString& remark = {})
    {
        GradingRecord record;
        record.gradingcriteriaFK = node.id;
        record.coursemembershipFK = membership.id;
        record.studentFk = membership.studentFK;
        record.grade = grade;
        record.date = date;
        if (!remark.isEmpty()) {
            record.remark = remark;
        }
        data->InsertObject(record);
        return record;
    }

    // What the dialog would hand the worker, with the parts given.
    CourseExportInput InputOf(const Course& course, const CourseExportOptions& options)
    {
        course_ = ViewModelOf(course);
        Await(course_->LoadStudents());
        ExportCourseToExcelViewModel viewModel(ExportServices());
        viewModel.SetCourse(course_.get());
        CourseExportInput input = viewModel.CollectInput();
        input.Options = options;
        return input;
    }

    // A course with a row of every kind each part shows: a coloured course, remarks with and
    // without a mark, a contact, late, excused and missing students, and grades in two categories.
    Course AddCourseWithEveryPart()
    {
        Course course = AddGradedCourse(u"Physics 9a"_s);
        course.courseColor = u"#FF99CC00"_s;
        data->UpdateObject(course);
        const RemarkStatus star = AddRemarkStatus(u"Star"_s, true, u"Star"_s);
        const RemarkStatus chatty = AddRemarkStatus(u"Chatty"_s, false);
        const Appointment first =
            AddLesson(course, DateTime(2026, 9, 14), u"Forces"_s, u"Newton's laws"_s, {}, true);
        const Appointment second = AddLesson(course, DateTime(2026, 9, 15), {}, {}, u"Sports day"_s);
        const Appointment third = AddLesson(course, DateTime(2026, 9, 21), u"Energy"_s);
        Student annaRecord = AddStudent(u"Anna"_s, u"Arm"_s, DateTime(2012, 3, 4));
        annaRecord.address = u"Main Street 1"_s;
        annaRecord.remark = u"Asks good questions"_s;
        data->UpdateObject(annaRecord);
        Contact phone;
        phone.studentFK = annaRecord.id;
        phone.contactName = u"Mother"_s;
        phone.contactContent = u"0123 456"_s;
        phone.contactType = u"phone"_s;
        data->InsertObject(phone);
        CourseMembership anna = Enrol(course, annaRecord);
        anna.remark = u"Sits in front"_s;
        data->UpdateObject(anna);
        const CourseMembership ben = Enrol(course, AddStudent(u"Ben"_s, u"Berg"_s));
        const Attendance late = Note(anna, first, AttendanceStatusEnum::Late, true, false, u"Bus"_s);
        Give(late, star);
        Give(late, chatty);
        Note(ben, first, AttendanceStatusEnum::Excused);
        Note(ben, third, AttendanceStatusEnum::Missing, false, true);
        Grade(Node(course, u"Written exam"_s), anna, 4, DateTime(2026, 9, 21), u"Well done"_s);
        Grade(Node(course, u"Written exam"_s), ben, 2, DateTime(2026, 9, 21));
        Grade(Node(course, u"Oral"_s), anna, 3, DateTime(2026, 9, 15));
        Q_UNUSED(second)
        return course;
    }

    // Writes the workbook with the parts given, saves it and reads it back.
    QJsonObject Export(const Course& course, const CourseExportOptions& options)
    {
        CourseExcelExport writer(*data, excel, InputOf(course, options));
        std::unique_ptr<IExcelWorkbook> workbook = writer.Write();
        if (!workbook) {
            ADD_FAILURE() << "no workbook";
            return {};
        }
        const QString path = out.filePath(u"export.xlsx"_s);
        LocalFileWrapper file(path);
        Await(workbook->Save(file));
        return ReadSpreadsheet(path);
    }

    void AddContact(const Student& student, const QString& type, const QString& name, const QString& content)
    {
        Contact contact;
        contact.studentFK = student.id;
        contact.contactName = name;
        contact.contactContent = content;
        contact.contactType = type;
        data->InsertObject(contact);
    }

    // Has the spreadsheet program convert the workbooks to the format ("pdf") into the folder, with
    // a profile of its own in the scratch folder.
    void Convert(const QString& format, const QStringList& workbooks, const QString& folder)
    {
        QProcess convert;
        convert.start(QStandardPaths::findExecutable(u"soffice"_s),
                      QStringList{u"-env:UserInstallation=file://"_s + out.filePath(u"profile"_s),
                                  u"--headless"_s, u"--convert-to"_s, format, u"--outdir"_s, folder} +
                          workbooks);
        ASSERT_TRUE(convert.waitForFinished(120000));
        ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    }

    // Whether the spreadsheet program and the PDF tool that reads its print are installed.
    static bool CanReadPrintWith(const QString& tool)
    {
        return !QStandardPaths::findExecutable(u"soffice"_s).isEmpty() &&
               !QStandardPaths::findExecutable(tool).isEmpty();
    }
    // The workbook Export wrote, printed by the spreadsheet program into the folder and read back by
    // pdftotext with the options given ("-bbox" adds each word's place).
    void ReadPrint(const QString& folder, const QStringList& options, QString& text)
    {
        ASSERT_NO_FATAL_FAILURE(Convert(u"pdf"_s, {out.filePath(u"export.xlsx"_s)}, folder));
        QProcess reader;
        reader.start(u"pdftotext"_s, options + QStringList{QDir(folder).filePath(u"export.pdf"_s), u"-"_s});
        ASSERT_TRUE(reader.waitForFinished(60000));
        text = QString::fromUtf8(reader.readAllStandardOutput());
    }

    static QJsonObject Cell(const QJsonObject& book, const QString& sheet, const char* cell)
    {
        return book[u"cells"_s].toObject()[sheet + u'!' + QString::fromLatin1(cell)].toObject();
    }
    static QJsonValue Value(const QJsonObject& book, const QString& sheet, const char* cell)
    {
        return Cell(book, sheet, cell)[u"value"_s];
    }

    QTemporaryDir out;
    TestExcel excel;
    ExportDialogs exportDialogs;
    FakeSavePicker picker;
    FakeToasts toasts;
    std::unique_ptr<CourseViewModel> course_;
};

// ---- Workbook ------------------------------------------------------------------------------------

TEST_F(CourseExportTest, AttendanceSheetListsAcronymsInTheProgramsLanguage)
{
    const struct
    {
        const char* language;
        QString sheet;
        QString homework;
        QString missingWithoutMaterial;
        QString late;
    } cases[] = {
        {"en", u"Attendance"_s, u" H"_s, u"M M"_s, u"L"_s},
        {"de", u"Anwesenheit"_s, u" H"_s, u"F M"_s, u"V"_s},
    };
    for (const auto& c : cases) {
        LocalizedStrings::SetLanguage(QString::fromLatin1(c.language));
        const Course course = AddCourse(u"Maths 7b"_s);
        const Appointment first = AddLesson(course, DateTime(2026, 9, 14));
        const Appointment second = AddLesson(course, DateTime(2026, 9, 15));
        const CourseMembership anna = Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
        const CourseMembership ben = Enrol(course, AddStudent(u"Ben"_s, u"Berg"_s));
        Note(anna, first, AttendanceStatusEnum::Present, true);
        Note(anna, second, AttendanceStatusEnum::Missing, false, true);
        Note(ben, first, AttendanceStatusEnum::Late);

        CourseExportOptions options;
        options.Attendance = true;
        const QJsonObject book = Export(course, options);
        const QString& s = c.sheet;
        EXPECT_EQ(book[u"sheets"_s].toArray(), QJsonArray{s}) << c.language;
        EXPECT_EQ(Value(book, s, "A1"), u"Maths 7b "_s + s) << c.language;
        EXPECT_TRUE(Cell(book, s, "A1")[u"bold"_s].toBool());
        EXPECT_EQ(Value(book, s, "A3"), u"Anna"_s);
        EXPECT_EQ(Value(book, s, "B3"), u"Arm"_s);
        EXPECT_EQ(Value(book, s, "A4"), u"Ben"_s);
        EXPECT_TRUE(Cell(book, s, "C1")[u"date"_s].toBool());
        EXPECT_EQ(Value(book, s, "C1"), u"2026-09-14T00:00:00"_s);
        EXPECT_EQ(Cell(book, s, "D1")[u"rotation"_s].toInt(), 90);
        EXPECT_EQ(Value(book, s, "C3"), c.homework) << c.language;
        EXPECT_EQ(Value(book, s, "D3"), c.missingWithoutMaterial) << c.language;
        EXPECT_EQ(Value(book, s, "C4"), c.late) << c.language;
        // No attendance noted: empty, but centred.
        EXPECT_TRUE(Value(book, s, "D4").isNull());
        EXPECT_EQ(Cell(book, s, "D4")[u"horizontal"_s].toString(), u"center"_s);
        EXPECT_EQ(Value(book, s, "A6"), Resources::ReportAttendanceLegend());
        EXPECT_EQ(book[u"merges"_s].toObject()[s].toArray(), QJsonArray{u"A6:D6"_s});
        EXPECT_EQ(book[u"heights"_s].toObject()[s].toObject()[u"1"_s].toDouble(), 77.0);
    }
}

TEST_F(CourseExportTest, CourseBookAndLessonPlanListTheLessons)
{
    const Course course = AddCourse(u"History"_s);
    const Appointment first = AddLesson(course, DateTime(2026, 9, 14), u"  Rome "_s, u"Founding"_s, {}, true);
    AddLesson(course, DateTime(2026, 9, 15), {}, {}, u" Trip "_s);
    AddLesson(course, DateTime(2026, 9, 16));
    const CourseMembership anna = Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
    const CourseMembership ben = Enrol(course, AddStudent(u"Ben"_s, u"Berg"_s));
    const CourseMembership cleo = Enrol(course, AddStudent(u"Cleo"_s, u"Cole"_s));
    Note(anna, first, AttendanceStatusEnum::Missing);
    Note(ben, first, AttendanceStatusEnum::Excused);
    const Attendance remarked = Note(cleo, first, AttendanceStatusEnum::Present, false, false, u"=1+1"_s);
    Give(remarked, AddRemarkStatus(u"Helpful"_s, false));
    Give(remarked, AddRemarkStatus(u"Star"_s, true, u"Star"_s));

    CourseExportOptions options;
    options.CourseBook = true;
    options.LessonPlan = true;
    const QJsonObject book = Export(course, options);
    EXPECT_EQ(book[u"sheets"_s].toArray(), (QJsonArray{u"Course book"_s, u"Lesson planning"_s}));

    const QString cb = u"Course book"_s;
    EXPECT_EQ(Value(book, cb, "A1"), u"Date"_s);
    EXPECT_EQ(Value(book, cb, "F1"), u"a) Missing students\nb) Remarks"_s);
    EXPECT_EQ(Cell(book, cb, "C1")[u"rotation"_s].toInt(), 90);
    EXPECT_TRUE(Cell(book, cb, "G1")[u"wrap"_s].toBool());
    // The double lesson counts in C; the cancelled lesson is left out, so the next one is row 3.
    EXPECT_TRUE(Value(book, cb, "B2").isNull());
    EXPECT_EQ(Value(book, cb, "C2").toDouble(), 90.0);
    EXPECT_EQ(Value(book, cb, "D2"), u"Rome"_s);
    // The file keeps the "\r" of "\r\n" as the format's escape "_x000D_", which this reader shows
    // as written and a spreadsheet program turns back into the character.
    EXPECT_EQ(Value(book, cb, "F2"), u"a) Anna Arm, Ben Berg (e)_x000D_\nb) Cleo Cole: =1+1 | Helpful"_s);
    EXPECT_EQ(Cell(book, cb, "F2")[u"type"_s].toString(), u"s"_s) << "a remark starting with = stays text";
    EXPECT_EQ(Value(book, cb, "A3"), u"2026-09-16T00:00:00"_s);
    EXPECT_EQ(Value(book, cb, "B3").toDouble(), 45.0);
    EXPECT_TRUE(Value(book, cb, "A4").isNull());
    // Wide enough for a date of a two-digit day and month: at the default width a spreadsheet
    // program showed "###" for it.
    EXPECT_GE(book[u"widths"_s].toObject()[cb].toObject()[u"A"_s].toDouble(), 11.0);

    const QString lp = u"Lesson planning"_s;
    EXPECT_EQ(Value(book, lp, "A1"), u"History Lesson planning"_s);
    EXPECT_EQ(Value(book, lp, "B3"), u"Rome"_s);
    EXPECT_EQ(Value(book, lp, "A4"), u"2026-09-15T00:00:00"_s);
    EXPECT_TRUE(Cell(book, lp, "A4")[u"strike"_s].toBool());
    EXPECT_EQ(Value(book, lp, "D4"), u"Canceled: Trip"_s);
    EXPECT_EQ(Cell(book, lp, "D4")[u"color"_s].toString(), u"FFFF0000"_s);
    // The lesson without topic, description or cancellation is not planned.
    EXPECT_TRUE(Value(book, lp, "A5").isNull());
    const QJsonObject widths = book[u"widths"_s].toObject()[lp].toObject();
    EXPECT_NEAR(widths[u"B"_s].toDouble(), 50.0, 0.72);
    EXPECT_NEAR(widths[u"C"_s].toDouble(), 100.0, 0.72);
}

TEST_F(CourseExportTest, StudentSheetsCountMarksAndListNotedLessonsAndGrades)
{
    const struct
    {
        const char* name;
        int markedStatuses;
        bool noted;
        const char* remarksHeader;
        const char* legend;
    } cases[] = {
        {"three marked statuses", 3, true, "K2", "A6"},
        {"no marked status", 0, true, "H2", "A6"},
        {"no noted lesson", 0, false, "H2", "A6"},
    };
    for (const auto& c : cases) {
        const Course course = AddGradedCourse(QString::fromLatin1(c.name));
        for (const RemarkStatus& status : *data->Tables().remarkStatuses.Get()) {
            data->DeleteRemarkStatus(status.id);
        }
        QList<RemarkStatus> marked;
        for (int k = 0; k < c.markedStatuses; ++k) {
            marked << AddRemarkStatus(u"Mark %1"_s.arg(k), true);
        }
        const RemarkStatus chatty = AddRemarkStatus(u"Chatty"_s, false);
        const RemarkStatus late = AddRemarkStatus(u"Sleepy"_s, false);
        const Appointment lesson = AddLesson(course, DateTime(2026, 9, 14));
        const CourseMembership anna = Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
        if (c.noted) {
            const Attendance attendance =
                Note(anna, lesson, AttendanceStatusEnum::Late, false, true, u"Quiet"_s);
            Give(attendance, chatty);
            Give(attendance, late);
            if (!marked.isEmpty()) {
                Give(attendance, marked.at(1));
            }
        }
        const GradingCriteria exam = Node(course, u"Written exam"_s);
        Grade(exam, anna, 4, DateTime(2026, 9, 20), u"Good"_s);

        CourseExportOptions options;
        options.SeparateStudents = true;
        const QJsonObject book = Export(course, options);
        const QString s = u"Anna Arm"_s;
        EXPECT_EQ(book[u"sheets"_s].toArray(), QJsonArray{s}) << c.name;
        EXPECT_EQ(Value(book, s, "A1"), s);
        EXPECT_EQ(Value(book, s, "D2"), u"L"_s);
        EXPECT_EQ(Value(book, s, "D3").toDouble(), c.noted ? 1.0 : 0.0) << c.name;
        EXPECT_EQ(Value(book, s, c.remarksHeader), u"Remarks"_s) << c.name;
        if (c.markedStatuses == 3) {
            EXPECT_EQ(Value(book, s, "H2"), u"Mark 0"_s);
            EXPECT_EQ(Value(book, s, "J2"), u"Mark 2"_s);
            EXPECT_EQ(Value(book, s, "I3").toDouble(), 1.0);
            EXPECT_EQ(Value(book, s, "I4"), u"x"_s);
            EXPECT_EQ(Value(book, s, "K4"), u"Quiet | Chatty | Sleepy"_s);
        }
        const int legendRow = c.noted ? 6 : 6;
        EXPECT_EQ(Value(book, s, c.legend), Resources::ReportAttendanceLegend()) << c.name;
        if (c.noted) {
            EXPECT_EQ(Value(book, s, "A4"), u"2026-09-14T00:00:00"_s);
            EXPECT_EQ(Value(book, s, "D4"), u"x"_s);
            EXPECT_EQ(Value(book, s, "G4"), u"x"_s);
        }
        // Grades from three rows below the legend: the final score, then the graded exam.
        const QString gradeRow = QString::number(legendRow + 3);
        const QString examRow = QString::number(legendRow + 4);
        const QJsonObject cells = book[u"cells"_s].toObject();
        EXPECT_EQ(cells[s + u"!A"_s + gradeRow].toObject()[u"value"_s], u"Final score"_s) << c.name;
        EXPECT_EQ(cells[s + u"!A"_s + examRow].toObject()[u"value"_s], u"Written exam"_s) << c.name;
        EXPECT_EQ(cells[s + u"!A"_s + examRow].toObject()[u"indent"_s].toDouble(), 1.0);
        EXPECT_EQ(cells[s + u"!B"_s + examRow].toObject()[u"value"_s], u"2"_s) << c.name;
        EXPECT_EQ(cells[s + u"!C"_s + examRow].toObject()[u"value"_s].toDouble(), 2.0) << c.name;
        EXPECT_EQ(cells[s + u"!D"_s + examRow].toObject()[u"value"_s], u"Good"_s) << c.name;
    }
}

TEST_F(CourseExportTest, EveryStudentGetsASheetOfAValidName)
{
    const QString forty = u"Maximilian Alexander von Hohenzollern"_s + u"xyz"_s;
    ASSERT_EQ(forty.size(), 40);
    const struct
    {
        const char* name;
        QStringList displayNames;
        QStringList reserved;
        QStringList expected;
    } cases[] = {
        {"two equal names", {u"Anna Arm"_s, u"Anna Arm"_s}, {}, {u"Anna Arm"_s, u"Anna Arm (2)"_s}},
        {"a 40-character name", {forty, forty}, {}, {forty.left(31), forty.left(27) + u" (2)"_s}},
        {"German letters",
         {u"Mia Größer"_s, u"Zeynep Öztürk"_s, u"Finn Weiß"_s, u"ÄÜ Ärger"_s},
         {},
         {u"Mia Größer"_s, u"Zeynep Öztürk"_s, u"Finn Weiß"_s, u"ÄÜ Ärger"_s}},
        {"letters of other languages",
         {u"Zoë Çelik"_s, u"Łukasz Nowak"_s, u"Иван Петров"_s, u"Ægir Þórsson"_s},
         {},
         {u"Zoë Çelik"_s, u"Łukasz Nowak"_s, u"Иван Петров"_s, u"Ægir Þórsson"_s}},
        {"signs of names", {u"Anna-Lena O'Neil, Jr."_s}, {}, {u"Anna-Lena O'Neil, Jr."_s}},
        {"signs a sheet name may not hold", {u"Ann/Marie: [O*Neil?] \\x"_s}, {}, {u"AnnMarie ONeil x"_s}},
        {"apostrophes and control characters at the ends",
         {u"'Anna Arm'"_s, u"\tBen\nBerg "_s},
         {},
         {u"Anna Arm"_s, u"Ben Berg"_s}},
        {"nothing left", {u"[*?]"_s, u"''"_s}, {}, {u"Student"_s, u"Student (2)"_s}},
        // 30 letters and one outside the basic plane: cut before it, never in its middle.
        {"a character of two units at the end",
         {QString(30, u'a') + u"\U0001D49C"_s, QString(29, u'b') + u"\U0001D49C"_s},
         {},
         {QString(30, u'a'), QString(29, u'b') + u"\U0001D49C"_s}},
        {"a part's name", {u"Attendance"_s}, {u"Attendance"_s}, {u"Attendance (2)"_s}},
        {"letter case", {u"anna arm"_s, u"Anna Arm"_s}, {}, {u"anna arm"_s, u"Anna Arm (2)"_s}},
        {"letter case of umlauts", {u"Öl Ärger"_s, u"öl ärger"_s}, {}, {u"Öl Ärger"_s, u"öl ärger (2)"_s}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CourseExcelExport::StudentSheetNames(c.displayNames, u"Student"_s, c.reserved), c.expected)
            << c.name;
    }

    const Course course = AddCourse(u"Names"_s);
    Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
    Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
    Enrol(course, AddStudent(u"Иван"_s, u"Петров"_s));
    Enrol(course, AddStudent(u"Grades"_s, u"overview"_s));
    Enrol(course, AddStudent(u"Zeynep"_s, u"Öztürk"_s));
    CourseExportOptions options;
    options.SeparateStudents = true;
    options.GradesOverview = true;
    const QJsonObject book = Export(course, options);
    EXPECT_EQ(book[u"sheets"_s].toArray(),
              (QJsonArray{u"Anna Arm"_s, u"Anna Arm (2)"_s, u"Grades overview (2)"_s, u"Zeynep Öztürk"_s,
                          u"Иван Петров"_s, u"Grades overview"_s}));
}

// The sheets that list the students a row each widen the name columns to the longest names, so a
// spreadsheet program does not cut a name where the next cell holds a mark or a grade; a class of
// short names keeps the default width.
TEST_F(CourseExportTest, NameColumnsHoldTheLongestNames)
{
    const Course course = AddGradedCourse(u"Deutsch 7b"_s);
    Enrol(course, AddStudent(u"Ben"_s, u"Berg"_s));
    Enrol(course, AddStudent(u"Maximilian-Alexander"_s, u"Kraus"_s));
    Enrol(course, AddStudent(u"Eva"_s, u"von Hohenzollern-Sigmaringen"_s));
    const Course shortNames = AddGradedCourse(u"Kunst 7b"_s);
    Enrol(shortNames, AddStudent(u"Ben"_s, u"Berg"_s));
    CourseExportOptions options;
    options.Attendance = true;
    options.ContactList = true;
    options.GradesOverview = true;
    options.GradesAndCategoriesOverview = true;
    const QJsonObject book = Export(course, options);
    const QJsonObject plain = Export(shortNames, options);
    for (const QString& sheet :
         {u"Attendance"_s, u"Contact info"_s, u"Grades overview"_s, u"Grades overview with categories"_s}) {
        SCOPED_TRACE(sheet.toStdString());
        const QJsonObject widths = book[u"widths"_s].toObject()[sheet].toObject();
        EXPECT_GE(widths[u"A"_s].toDouble(), 22.0);
        EXPECT_GE(widths[u"B"_s].toDouble(), 30.0);
        EXPECT_TRUE(plain[u"widths"_s].toObject()[sheet].toObject().isEmpty());
    }
}

// The contact list's birthdays are dates, which a spreadsheet program sorts by the day (as texts
// "10/1/1998" sorted before "3/4/2012" and "9/30/2011" after it), in a column wide enough to show
// them rather than "###"; a student without a birthday leaves the cell empty.
TEST_F(CourseExportTest, ContactListBirthdaysAreDatesInAColumnThatShowsThem)
{
    const Course course = AddGradedCourse(u"Deutsch 7b"_s);
    Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s, DateTime(2012, 3, 4)));
    Enrol(course, AddStudent(u"Ben"_s, u"Berg"_s));
    Enrol(course, AddStudent(u"Cem"_s, u"Celik"_s, DateTime(1998, 10, 1)));
    CourseExportOptions options;
    options.ContactList = true;
    const QJsonObject book = Export(course, options);
    const QJsonObject cells = book[u"cells"_s].toObject();
    const std::pair<const char*, QJsonValue> expected[] = {
        {"F3", u"2012-03-04T00:00:00"_s}, {"F4", QJsonValue::Undefined}, {"F5", u"1998-10-01T00:00:00"_s}};
    for (const auto& [cell, value] : expected) {
        SCOPED_TRACE(cell);
        const QJsonObject written = cells[u"Contact info!"_s + QLatin1StringView(cell)].toObject();
        EXPECT_EQ(written[u"value"_s], value);
        if (!value.isUndefined()) {
            EXPECT_EQ(written[u"type"_s], u"d"_s);
            EXPECT_TRUE(written[u"date"_s].toBool());
        }
    }
    EXPECT_GE(book[u"widths"_s].toObject()[u"Contact info"_s].toObject()[u"F"_s].toDouble(), 11.0);
}

// The contact list's phone numbers, e-mail addresses and addresses each get a column as wide as the
// longest of them (an address's longest line), so a spreadsheet program shows them whole rather
// than cut at the next column; a class of short contacts keeps the default widths.
TEST_F(CourseExportTest, ContactListColumnsHoldTheLongestContacts)
{
    const Course course = AddGradedCourse(u"Deutsch 7b"_s);
    Student anna = AddStudent(u"Anna"_s, u"Arm"_s);
    anna.address = u"Lange Straße 123\n12345 Musterstadt-Nord"_s;
    data->UpdateObject(anna);
    AddContact(anna, u"phone"_s, u"Mother"_s, u"+49 171 2345678"_s);
    AddContact(anna, u"mail"_s, u"Father"_s, u"maximilian.mustermann@example-school.de"_s);
    Enrol(course, anna);
    const Student ben = AddStudent(u"Ben"_s, u"Berg"_s);
    AddContact(ben, u"phone"_s, u"Me"_s, u"112"_s);
    Enrol(course, ben);
    const Course shortContacts = AddGradedCourse(u"Kunst 7b"_s);
    Enrol(shortContacts, ben);
    CourseExportOptions options;
    options.ContactList = true;
    const QJsonObject widths = Export(course, options)[u"widths"_s].toObject()[u"Contact info"_s].toObject();
    const QJsonObject plain =
        Export(shortContacts, options)[u"widths"_s].toObject()[u"Contact info"_s].toObject();

    const struct
    {
        const char* column;
        const char* longest;
    } cases[] = {
        {"C", "Mother: +49 171 2345678"},
        {"D", "Father: maximilian.mustermann@example-school.de"},
        {"E", "12345 Musterstadt-Nord"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const double letters = static_cast<double>(qstrlen(c.longest));
        EXPECT_GE(widths[QLatin1StringView(c.column)].toDouble(), letters);
        EXPECT_LE(widths[QLatin1StringView(c.column)].toDouble(), letters + 4);
        EXPECT_FALSE(plain.contains(QLatin1StringView(c.column)));
    }
}

TEST_F(CourseExportTest, GradesOverviewOrdersColumnsByFirstDateAndLeavesOutNonMembers)
{
    const Course course = AddGradedCourse(u"Biology"_s);
    const CourseMembership anna = Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
    const CourseMembership ben = Enrol(course, AddStudent(u"Ben"_s, u"Berg"_s));
    const Course other = AddCourse(u"Other"_s);
    const CourseMembership stranger = Enrol(other, AddStudent(u"Sam"_s, u"Stranger"_s));
    const GradingCriteria exam = Node(course, u"Written exam"_s);
    const GradingCriteria oral = Node(course, u"Oral"_s);
    const GradingCriteria tests = Node(course, u"Tests"_s);
    Grade(exam, anna, 4, DateTime(2026, 9, 20));
    Grade(oral, ben, 2, DateTime(2026, 9, 20));
    Grade(tests, ben, 5, DateTime(2026, 9, 10));
    // A grade of someone outside the course: no row of its own, and nothing written elsewhere.
    GradingRecord foreign = Grade(exam, anna, 0, DateTime(2026, 9, 21));
    foreign.coursemembershipFK = stranger.id;
    foreign.studentFk = stranger.studentFK;
    data->UpdateObject(foreign);

    CourseExportOptions options;
    options.GradesOverview = true;
    options.GradesAndCategoriesOverview = true;
    const QJsonObject book = Export(course, options);
    const QString s = u"Grades overview"_s;
    EXPECT_EQ(Value(book, s, "A1"), u"Biology Grades overview"_s);
    // Tests first (earliest date); oral and exam share a date and keep the tree's order.
    const QStringList titles{Value(book, s, "C7").toString(), Value(book, s, "D7").toString(),
                             Value(book, s, "E7").toString()};
    const QList<GradingCriteria> tree = data->GetGradingCriterias(course);
    const auto position = [&tree](const QString& title) {
        return std::find_if(tree.begin(), tree.end(),
                            [&](const GradingCriteria& n) { return n.title == title; }) -
               tree.begin();
    };
    EXPECT_EQ(titles.first(), u"Tests"_s);
    EXPECT_LT(position(titles.at(1)), position(titles.at(2)));
    EXPECT_EQ(Value(book, s, "F2"), u"Final score"_s);
    EXPECT_EQ(Cell(book, s, "F2")[u"rotation"_s].toInt(), 90);
    EXPECT_TRUE(Cell(book, s, "C2")[u"date"_s].toBool());
    EXPECT_TRUE(Value(book, s, "A3").isNull());
    EXPECT_TRUE(Value(book, s, "C3").isNull()) << "a non-member's grade lands nowhere";
    EXPECT_TRUE(Value(book, s, "D3").isNull());
    EXPECT_TRUE(Value(book, s, "E3").isNull());
    EXPECT_EQ(book[u"merges"_s].toObject()[s].toArray(), QJsonArray{u"A1:F1"_s});
    // The categories sheet goes on past the stranger's grade as well.
    EXPECT_EQ(Value(book, u"Grades overview with categories"_s, "A4"), u"Anna"_s);
}

TEST_F(CourseExportTest, CategoriesOverviewShadesLevelsAndShowsRealGradesInTheLocale)
{
    const struct
    {
        const char* language;
        const char* real;
    } cases[] = {{"en", "(2.50)"}, {"de", "(2,50)"}};
    for (const auto& c : cases) {
        // The default tree is made in English; the workbook is written in the case's language.
        LocalizedStrings::SetLanguage(u"en"_s);
        Course course = AddGradedCourse(u"Art"_s);
        course.courseColor = u"#33B5E5"_s;
        data->UpdateObject(course);
        const CourseMembership anna = Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
        // Two graded items of equal weight under one category: 2 and 3 give 2.5.
        Grade(Node(course, u"Homework"_s), anna, 4, DateTime(2026, 9, 20)); // "2" on the 1-to-6 scale
        Grade(Node(course, u"Oral"_s), anna, 3, DateTime(2026, 9, 21));     // "3"
        const QString root = data->GetFinalScoreCriteria(course)->title.value_or(QString());

        LocalizedStrings::SetLanguage(QString::fromLatin1(c.language));
        QLocale::setDefault(QLocale(QString::fromLatin1(c.language)));
        CourseExportOptions options;
        options.GradesAndCategoriesOverview = true;
        options.UseColor = true;
        options.RealGrades = true;
        const QJsonObject book = Export(course, options);
        QLocale::setDefault(QLocale(u"en"_s));
        const QString s = Resources::GradesAndCategoriesOverview();
        ASSERT_EQ(book[u"sheets"_s].toArray(), QJsonArray{s}) << c.language;
        // Row 5 holds the titles (one student); the root's column is C, level 1, entry 11.
        EXPECT_EQ(Value(book, s, "C5"), root);
        EXPECT_EQ(Cell(book, s, "C5")[u"fill"_s].toString(), u"FF51C0E8"_s) << "81, 192, 232";
        EXPECT_EQ(Cell(book, s, "C4")[u"fill"_s].toString(), u"FF51C0E8"_s);
        EXPECT_EQ(Cell(book, s, "C5")[u"rotation"_s].toInt(), 90);
        const QString participation =
            u"  "_s + Node(course, u"Class Participation"_s).title.value_or(QString());
        QString column;
        for (const char* cell : {"D5", "E5", "F5", "G5", "H5"}) {
            if (Value(book, s, cell).toString() == participation) {
                column = QString::fromLatin1(cell).left(1);
            }
        }
        ASSERT_FALSE(column.isEmpty()) << c.language;
        const QJsonObject cells = book[u"cells"_s].toObject();
        const QJsonObject grade = cells[s + u'!' + column + u"4"_s].toObject();
        EXPECT_TRUE(grade[u"value"_s].toString().endsWith(QString::fromLatin1(c.real)))
            << c.language << " " << grade[u"value"_s].toString().toStdString();
        // Level 2: entry 12, 30 per cent towards white.
        EXPECT_EQ(grade[u"fill"_s].toString(), u"FF70CBEC"_s);
        // A graded item with a record shows the record's text, without a value in parentheses.
        bool sawHomework = false;
        for (const char* cell : {"D5", "E5", "F5", "G5", "H5", "I5"}) {
            if (Value(book, s, cell).toString().trimmed() == u"Homework"_s) {
                sawHomework = true;
                EXPECT_EQ(cells[s + u'!' + QString::fromLatin1(cell).left(1) + u"4"_s].toObject()[u"value"_s],
                          u"2"_s);
            }
        }
        EXPECT_TRUE(sawHomework) << c.language;
    }
}

// A German teacher's export: the program's language, its number format and the C library's numbers
// (a German desktop's) all German. An independent reader reads the file with the numbers the sheets
// show: the minutes of a double lesson, the counts, a category's calculated grade, the widths.
TEST_F(CourseExportTest, AWorkbookExportedInGermanReadsBackWithItsNumbers)
{
    // The default tree is made in English, so its nodes are found by their English titles.
    const Course course = AddGradedCourse(u"Chemie 8c"_s);
    const Appointment lesson = AddLesson(course, DateTime(2026, 9, 14), u"Säuren"_s, {}, {}, true);
    const CourseMembership mia = Enrol(course, AddStudent(u"Mia"_s, u"Weber"_s));
    Note(mia, lesson, AttendanceStatusEnum::Late, true);
    // Two items of equal weight under one category: "2" and "3" give 2.5.
    Grade(Node(course, u"Homework"_s), mia, 4, DateTime(2026, 9, 20));
    Grade(Node(course, u"Oral"_s), mia, 3, DateTime(2026, 9, 21));
    const QString participation = Node(course, u"Class Participation"_s).title.value_or(QString());

    LocalizedStrings::SetLanguage(u"de"_s);
    QLocale::setDefault(QLocale(u"de"_s));
    const GermanCNumbers german;
    const auto courseViewModel = ViewModelOf(course);
    ExportCourseToExcelViewModel viewModel(ExportServices());
    viewModel.SetCourse(courseViewModel.get());
    viewModel.SetIncludeCourseBook(true);
    viewModel.SetIncludeSeparateStudents(true);
    viewModel.SetIncludeGradesAndCategoriesOverview(true);
    viewModel.SetIncludeRealGrades(true);
    picker.path = out.filePath(u"chemie.xlsx"_s);
    EXPECT_TRUE(Run(viewModel.ConfirmExportToExcelCommand()));
    QLocale::setDefault(QLocale(u"en"_s));
    EXPECT_TRUE(outside.calls.filter(u"Box"_s).isEmpty()) << outside.calls.join(u'\n').toStdString();

    const QJsonObject book = ReadSpreadsheet(picker.path);
    const QString courseBook = u"Kursbuch"_s;
    const QString student = u"Mia Weber"_s;
    ASSERT_EQ(book[u"sheets"_s].toArray(),
              (QJsonArray{courseBook, student, Resources::GradesAndCategoriesOverview()}));
    EXPECT_EQ(Value(book, courseBook, "C2").toDouble(), 90.0) << "a double lesson's minutes";
    EXPECT_EQ(Value(book, student, "D3").toDouble(), 1.0) << "late once";
    EXPECT_EQ(Value(book, student, "F3").toDouble(), 1.0) << "no homework once";
    EXPECT_NEAR(book[u"widths"_s].toObject()[student].toObject()[u"A"_s].toDouble(), 28.43, 0.72);
    // The category's row below the legend: its calculated grade a number, not a text. (Its value
    // is the grade arithmetic's, checked with the grades in both languages.)
    QString row;
    for (int r = 7; r < 20 && row.isEmpty(); ++r) {
        if (Value(book, student, QByteArray("A" + QByteArray::number(r)).constData()) == participation) {
            row = QString::number(r);
        }
    }
    ASSERT_FALSE(row.isEmpty()) << "no row of " << participation.toStdString();
    const QJsonObject real = book[u"cells"_s].toObject()[student + u"!C"_s + row].toObject();
    EXPECT_EQ(real[u"type"_s].toString(), u"n"_s) << real[u"value"_s].toString().toStdString();
}

// The workbook of a small course with every part on, as an independent reader sees it, against
// the checked-in dump. VELLORA_UPDATE_GOLDEN=1 writes the dump anew after an intended change.
TEST_F(CourseExportTest, WorkbookWithEveryPartMatchesTheGoldenDump)
{
    const Course course = AddCourseWithEveryPart();
    CourseExportOptions options{true, true, true, true, true, true, true, true, true};
    const QJsonObject book = Export(course, options);
    // One line per sheet list, cell, merge list, width and height table, so a change shows as the
    // lines it touches.
    QByteArray actual;
    const auto line = [&actual](const QString& key, const QJsonValue& value) {
        const QJsonDocument document = value.isObject()  ? QJsonDocument(value.toObject())
                                       : value.isArray() ? QJsonDocument(value.toArray())
                                                         : QJsonDocument(QJsonArray{value});
        actual += key.toUtf8() + ' ' + document.toJson(QJsonDocument::Compact) + '\n';
    };
    line(u"sheets"_s, book[u"sheets"_s]);
    for (const QString& part : {u"cells"_s, u"merges"_s, u"widths"_s, u"heights"_s}) {
        const QJsonObject entries = book[part].toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            line(part + u' ' + it.key(), it.value());
        }
    }
    const QString golden = QStringLiteral(VELLORA_VIEWMODELS_TEST_DATA "/courseexport.golden.txt");
    if (qEnvironmentVariableIsSet("VELLORA_UPDATE_GOLDEN")) {
        QFile file(golden);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual);
    }
    QFile file(golden);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << golden.toStdString();
    const QByteArray expected = file.readAll();
    if (expected != actual) {
        const QString written = out.filePath(u"actual.json"_s);
        QFile dump(written);
        ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
        dump.write(actual);
        dump.close();
        QProcess diff;
        diff.start(u"diff"_s, {u"-u"_s, golden, written});
        diff.waitForFinished();
        ADD_FAILURE() << "The workbook differs from the golden dump:\n"
                      << diff.readAllStandardOutput().toStdString();
    }
}

// The teacher opens the workbook in the spreadsheet program: it opens it without repair and shows
// every sheet and every value as written. Saved again by the program in the same format and read
// back by the same reader, the values match cell by cell (the styles are the program's own then).
TEST_F(CourseExportTest, TheSpreadsheetProgramOpensTheWorkbookWithEveryValue)
{
    const auto Text = [](const QJsonValue& value) {
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
    };
    const QString program = QStandardPaths::findExecutable(u"soffice"_s);
    if (program.isEmpty()) {
        GTEST_SKIP() << "no spreadsheet program to open the workbook";
    }
    CourseExportOptions options{true, true, true, true, true, true, true, true, true};
    const QJsonObject written = Export(AddCourseWithEveryPart(), options);
    ASSERT_FALSE(written.isEmpty());

    const QString saved = out.filePath(u"saved"_s);
    QProcess convert;
    convert.start(program,
                  {u"-env:UserInstallation=file://"_s + out.filePath(u"profile"_s), u"--headless"_s,
                   u"--convert-to"_s, u"xlsx"_s, u"--outdir"_s, saved, out.filePath(u"export.xlsx"_s)});
    ASSERT_TRUE(convert.waitForFinished(120000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const QJsonObject opened = ReadSpreadsheet(QDir(saved).filePath(u"export.xlsx"_s));
    ASSERT_FALSE(opened.isEmpty());

    EXPECT_EQ(opened[u"sheets"_s], written[u"sheets"_s]);
    const auto values = [](const QJsonObject& book) {
        std::map<QString, QJsonValue> found;
        const QJsonObject cells = book[u"cells"_s].toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QJsonValue value = it.value().toObject()[u"value"_s];
            if (!value.isNull() && value != QJsonValue(QString())) {
                found.emplace(it.key(), value);
            }
        }
        return found;
    };
    std::map<QString, QJsonValue> wrote = values(written);
    // The course book's remarks break their lines with a carriage return and a line feed, which the
    // file stores with the return escaped; the reader leaves the escape as it stands, the spreadsheet
    // program shows one line break and saves it as a line feed.
    for (auto& [cell, value] : wrote) {
        if (value.isString()) {
            value = value.toString().replace(u"_x000D_\n"_s, u"\n"_s);
        }
    }
    const std::map<QString, QJsonValue> shown = values(opened);
    EXPECT_GT(wrote.size(), 100U);
    for (const auto& [cell, value] : wrote) {
        const auto there = shown.find(cell);
        if (there == shown.end()) {
            ADD_FAILURE() << cell.toStdString() << " is empty in the spreadsheet program";
            continue;
        }
        if (value.isDouble()) {
            EXPECT_DOUBLE_EQ(there->second.toDouble(), value.toDouble()) << cell.toStdString();
        } else {
            EXPECT_EQ(there->second, value)
                << cell.toStdString() << ": " << Text(there->second) << " against " << Text(value);
        }
    }
    for (const auto& [cell, value] : shown) {
        EXPECT_TRUE(wrote.contains(cell)) << cell.toStdString() << " was not written";
    }
}

// The dark pixels of every page of each PDF, rendered in grey: a text the spreadsheet program cuts
// leaves fewer of them than the same text shown whole.
static std::vector<qint64> InkOfPdfs(const QStringList& pdfs, const QString& folder)
{
    std::vector<qint64> ink;
    for (const QString& pdf : pdfs) {
        const QString prefix = QDir(folder).filePath(QFileInfo(pdf).completeBaseName());
        QProcess render;
        render.start(u"pdftoppm"_s, {u"-gray"_s, u"-r"_s, u"100"_s, pdf, prefix});
        if (!render.waitForFinished(60000) || render.exitCode() != 0) {
            ADD_FAILURE() << "pdftoppm failed on " << pdf.toStdString();
            return {};
        }
        qint64 dark = 0;
        const QStringList pages = QDir(folder).entryList({QFileInfo(prefix).fileName() + u"-*.pgm"_s});
        for (const QString& page : pages) {
            QFile file(QDir(folder).filePath(page));
            if (!file.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << "cannot read " << page.toStdString();
                return {};
            }
            // pdftoppm's header: "P5", the width and height, the largest value, a line each; then a
            // byte a pixel.
            const QByteArray bytes = file.readAll();
            qsizetype at = 0;
            for (int line = 0; line < 3; ++line) {
                at = bytes.indexOf('\n', at) + 1;
            }
            EXPECT_TRUE(bytes.startsWith("P5\n")) << page.toStdString();
            for (qsizetype i = at; i < bytes.size(); ++i) {
                dark += static_cast<unsigned char>(bytes.at(i)) < 128 ? 1 : 0;
            }
        }
        EXPECT_FALSE(pages.isEmpty()) << pdf.toStdString();
        ink.push_back(dark);
    }
    return ink;
}

// The sheets that head their columns with dates turned upright give that row the height the dates
// need. The spreadsheet program does not grow a row of a set height for turned text but cuts it
// at the row's top; it fits a row without a height to its texts itself. So the workbook is
// printed by the spreadsheet program twice, as written and with that row's height taken out, and
// the dates must leave as much ink on the pages in both.
TEST_F(CourseExportTest, TheSpreadsheetProgramShowsTheUprightDatesWhole)
{
    if (!CanReadPrintWith(u"pdftoppm"_s)) {
        GTEST_SKIP() << "no spreadsheet program or PDF renderer to show the workbook";
    }
    const Course course = AddGradedCourse(u"Physics 9a"_s);
    const CourseMembership anna = Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
    for (int day = 14; day < 22; ++day) {
        Note(anna, AddLesson(course, DateTime(2026, 12, day)), AttendanceStatusEnum::Present);
    }
    int day = 14;
    for (const QString& node : {u"Written exam"_s, u"Oral"_s, u"Homework"_s}) {
        Grade(Node(course, node), anna, 3, DateTime(2026, 12, day++));
    }
    const auto attendance = [](CourseExportOptions& o) { o.Attendance = true; };
    const auto categories = [](CourseExportOptions& o) { o.GradesAndCategoriesOverview = true; };
    const struct
    {
        const char* what;
        void (*part)(CourseExportOptions&);
        int row;
    } cases[] = {
        {"attendance: the lessons' dates in row 1", attendance, 1},
        {"categories: the grades' dates in row 2", categories, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CourseExportOptions options;
        c.part(options);
        CourseExcelExport writer(*data, excel, InputOf(course, options));
        const std::unique_ptr<IExcelWorkbook> workbook = writer.Write();
        const auto* written = dynamic_cast<const ExcelWorkbook*>(workbook.get());
        ASSERT_NE(written, nullptr);
        const ExcelWorkbookData exported = written->Data();
        ExcelWorkbookData withoutHeight = exported;
        ASSERT_EQ(withoutHeight.Sheets.size(), 1U);
        auto sheet = std::make_shared<ExcelSheetData>(*withoutHeight.Sheets.front());
        ASSERT_TRUE(sheet->RowHeights.contains(c.row)) << "the row has a height of its own";
        sheet->RowHeights.erase(c.row);
        withoutHeight.Sheets.front() = sheet;

        const QString folder = out.filePath(QString::number(c.row));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString asWritten = QDir(folder).filePath(u"written.xlsx"_s);
        const QString fittedByProgram = QDir(folder).filePath(u"free.xlsx"_s);
        ExcelWorkbook::WriteXlsx(exported, asWritten);
        ExcelWorkbook::WriteXlsx(withoutHeight, fittedByProgram);
        ASSERT_NO_FATAL_FAILURE(Convert(u"pdf"_s, {asWritten, fittedByProgram}, folder));
        const std::vector<qint64> ink = InkOfPdfs(
            {QDir(folder).filePath(u"written.pdf"_s), QDir(folder).filePath(u"free.pdf"_s)}, folder);
        ASSERT_EQ(ink.size(), 2U);
        // Text drawn at other heights smooths its edges a little differently (under one per cent);
        // a date cut by its last digit leaves more than that out.
        EXPECT_GE(static_cast<double>(ink[0]), 0.99 * static_cast<double>(ink[1]))
            << "as written " << ink[0] << " dark pixels, fitted by the program " << ink[1];
    }
}

// The grades overviews list the grades' titles upright in the row below the students. Printed by
// the spreadsheet program, each word of a title stands below the student's row rather than
// reaching up over the student's grades, which a row too low for the title does.
TEST_F(CourseExportTest, TheSpreadsheetProgramShowsTheUprightTitlesBelowTheStudents)
{
    if (!CanReadPrintWith(u"pdftotext"_s)) {
        GTEST_SKIP() << "no spreadsheet program or PDF reader to show the workbook";
    }
    const Course course = AddGradedCourse(u"Physics 9a"_s);
    const CourseMembership anna = Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
    int day = 14;
    for (const QString& node : {u"Written exam"_s, u"Homework"_s}) {
        Grade(Node(course, node), anna, 3, DateTime(2026, 12, day++));
    }
    const auto overview = [](CourseExportOptions& o) { o.GradesOverview = true; };
    const auto categories = [](CourseExportOptions& o) { o.GradesAndCategoriesOverview = true; };
    const struct
    {
        const char* what;
        void (*part)(CourseExportOptions&);
    } cases[] = {{"grades overview", overview}, {"categories overview", categories}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CourseExportOptions options;
        c.part(options);
        Export(course, options);
        const QString folder = out.filePath(QString::fromLatin1(c.what).replace(u' ', u'-'));
        QString printed;
        ASSERT_NO_FATAL_FAILURE(ReadPrint(folder, {u"-bbox"_s}, printed));
        // The top and bottom of each word, in points from its page's top. The sheet's rows fit on
        // one page; the pages beside it show its further columns in the same rows.
        std::map<QString, std::pair<double, double>> box;
        static const QRegularExpression word(
            uR"re(<word xMin="[^"]*" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)">([^<]*)</word>)re"_s);
        for (const QRegularExpressionMatch& m : word.globalMatch(printed)) {
            box.emplace(m.captured(3), std::pair{m.captured(1).toDouble(), m.captured(2).toDouble()});
        }
        ASSERT_TRUE(box.contains(u"Arm"_s));
        const double studentBottom = box[u"Arm"_s].second;
        for (const QString& title : {u"Written"_s, u"exam"_s, u"Homework"_s}) {
            ASSERT_TRUE(box.contains(title)) << title.toStdString();
            EXPECT_GE(box[title].first, studentBottom - 1.0)
                << title.toStdString() << " reaches up to " << box[title].first
                << " over the student's row, which ends at " << studentBottom;
        }
    }
}

// The course book heads the periods and the signature upright in its first row. Printed by the
// spreadsheet program, each heading stands whole; in a row too low for it, the program broke it
// into stacks of a few letters over the neighbouring headings.
TEST_F(CourseExportTest, TheSpreadsheetProgramShowsTheCourseBooksUprightHeadingsWhole)
{
    if (!CanReadPrintWith(u"pdftotext"_s)) {
        GTEST_SKIP() << "no spreadsheet program or PDF reader to show the workbook";
    }
    const Course course = AddCourse(u"Physics 9a"_s);
    const CourseMembership anna = Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
    Note(anna, AddLesson(course, DateTime(2026, 12, 14)), AttendanceStatusEnum::Missing);
    CourseExportOptions options;
    options.CourseBook = true;
    Export(course, options);
    const QString folder = out.filePath(u"course-book"_s);
    QString printed;
    ASSERT_NO_FATAL_FAILURE(ReadPrint(folder, {}, printed));
    const QStringList words = printed.split(QRegularExpression(u"\\s+"_s));
    for (const QString& heading : {u"Single"_s, u"Double"_s, u"period"_s, u"Signature"_s}) {
        EXPECT_TRUE(words.contains(heading))
            << heading.toStdString() << " is not whole in: " << words.join(u' ').toStdString();
    }
}

TEST_F(CourseExportTest, ACourseWithoutStudentsLessonsOrGradingTreeExportsEveryPart)
{
    const Course course = AddCourse(u"Empty"_s);
    const QJsonObject book =
        Export(course, CourseExportOptions{true, true, true, true, true, true, true, true, true});
    EXPECT_EQ(book[u"sheets"_s].toArray(),
              (QJsonArray{u"Course book"_s, u"Attendance"_s, u"Lesson planning"_s, u"Contact info"_s,
                          u"Grades overview"_s, u"Grades overview with categories"_s}));
    const QJsonObject cells = book[u"cells"_s].toObject();
    EXPECT_EQ(Value(book, u"Course book"_s, "G1"), u"Signature"_s);
    EXPECT_FALSE(cells.contains(u"Course book!A2"_s));
    // No date headers without students; the legend right below the title's empty row.
    EXPECT_EQ(Value(book, u"Attendance"_s, "A4"), Resources::ReportAttendanceLegend());
    EXPECT_FALSE(cells.contains(u"Attendance!C1"_s));
    EXPECT_EQ(Value(book, u"Lesson planning"_s, "A1"), u"Empty Lesson planning"_s);
    EXPECT_TRUE(book[u"widths"_s].toObject()[u"Lesson planning"_s].toObject().isEmpty());
    EXPECT_EQ(Value(book, u"Grades overview"_s, "C2"), u"Final score"_s);
    EXPECT_EQ(Value(book, u"Grades overview with categories"_s, "A1"),
              u"Empty Grades overview with categories"_s);
}

// ---- Dialog --------------------------------------------------------------------------------------

TEST_F(CourseExportTest, TheCourseMenuOpensTheExportWithItsButtons)
{
    const Course course = AddCourse(u"Maths"_s);
    const auto viewModel = ViewModelOf(course);
    EXPECT_FALSE(viewModel->ExportToExcelCommand()->canExecute()) << "not without the export's factory";
    CourseViewModelDialogs factories;
    factories.exportToExcel = [this](CourseViewModel& course) -> std::unique_ptr<IDialogViewModel> {
        auto exporter = std::make_unique<ExportCourseToExcelViewModel>(ExportServices());
        exporter->SetCourse(&course);
        return exporter;
    };
    viewModel->SetDialogs(std::move(factories));
    ASSERT_TRUE(viewModel->ExportToExcelCommand()->canExecute());
    const QList<MenuItemViewModel*> menu = viewModel->GetMenuItems(viewModel.get());
    const auto entry = std::find_if(menu.begin(), menu.end(), [](MenuItemViewModel* item) {
        return item->Header() == u"Export to Excel"_s;
    });
    ASSERT_NE(entry, menu.end());
    EXPECT_EQ((*entry)->GetCommand(), viewModel->ExportToExcelCommand());

    viewModel->ExportToExcelCommand()->execute();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const FakeDialogs::Shown& shown = dialogs.shown.front();
    EXPECT_EQ(shown.title, u"Export to Excel"_s);
    EXPECT_EQ(shown.templateName, u"ExportCourseToExcelTemplate"_s);
    EXPECT_EQ(shown.primaryText, u"Export"_s);
    EXPECT_EQ(shown.secondaryText, u"Cancel"_s);
    EXPECT_TRUE(shown.primaryCommand && shown.secondaryCommand && shown.keepOpenOnPrimary);
    auto* exporter = qobject_cast<ExportCourseToExcelViewModel*>(shown.dataContext.data());
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(exporter->Course(), viewModel.get());
    dialogs.Finish(2);
    EXPECT_TRUE(shown.dataContext.isNull()) << "a view model serves one dialog";
}

// The grading button of a lesson card and of an agenda entry: the lesson page on its grading tab.
TEST_F(CourseExportTest, TheGradingButtonsOpenTheLessonOnItsGradingTab)
{
    const Course course = AddCourse(u"Maths"_s);
    const Appointment lesson = AddLesson(course, DateTime(2026, 9, 14));
    CoursePageViewModel page(*data, pages, messenger, [this, course] { return ViewModelOf(course); });
    Await(page.Init(QString::number(course.id)));
    ASSERT_EQ(page.AgendaAppointments().size(), 1);
    AppointmentViewModel* card = page.AgendaAppointments().first();
    ASSERT_TRUE(Run(card->ShowAppointmentGradingCommand()));
    EXPECT_EQ(pages.calls.last(), u"NavigateTo Views.CourseDetailView"_s);
    const QString parameter = pages.lastParameter.toString();
    EXPECT_EQ(parameter, u"%1___%2___Views.StudentInCourseGradesView"_s.arg(course.id).arg(lesson.id));
    // As the navigation hands it to the lesson page.
    const auto parsed =
        CourseAppointmentViewModel::ParseParameter(u"Views.CourseDetailView___"_s + parameter);
    EXPECT_TRUE(parsed.ShowGrading);
    EXPECT_EQ(parsed.LessonId, lesson.id);
}

TEST_F(CourseExportTest, ExportCanRunOnlyWithAPartTicked)
{
    ExportCourseToExcelViewModel viewModel(ExportServices());
    EXPECT_FALSE(viewModel.ConfirmExportToExcelCommand()->canExecute()) << "all off";
    viewModel.SetIncludeRealGrades(true);
    viewModel.SetUseColor(true);
    EXPECT_FALSE(viewModel.ConfirmExportToExcelCommand()->canExecute()) << "modifiers alone";
    QSignalSpy canExecute(viewModel.ConfirmExportToExcelCommand(), &Command::canExecuteChanged);
    viewModel.SetIncludeContactList(true);
    EXPECT_TRUE(viewModel.ConfirmExportToExcelCommand()->canExecute());
    EXPECT_EQ(canExecute.count(), 1);
    EXPECT_TRUE(settings.ExcelCourseExportIncludeContactList()) << "a choice is a setting";
    ExportCourseToExcelViewModel reopened(ExportServices());
    EXPECT_TRUE(reopened.IncludeContactList());
    EXPECT_TRUE(reopened.UseColor());
    EXPECT_FALSE(reopened.IncludeCourseBook());
}

TEST_F(CourseExportTest, ACancelledPickerKeepsTheDialogOpen)
{
    const Course course = AddCourse(u"Maths: 7/b"_s);
    const auto courseViewModel = ViewModelOf(course);
    ExportCourseToExcelViewModel viewModel(ExportServices());
    viewModel.SetCourse(courseViewModel.get());
    viewModel.SetIncludeAttendance(true);
    EXPECT_TRUE(Run(viewModel.ConfirmExportToExcelCommand()));
    EXPECT_EQ(picker.opened, 1);
    EXPECT_EQ(picker.extension, u"xlsx"_s);
    // The dialog's filter names the file type.
    EXPECT_EQ(picker.choices,
              (std::vector<std::pair<QString, QStringList>>{{u"Excel workbook"_s, {u".xlsx"_s}}}));
    EXPECT_EQ(picker.suggested, u"Maths 7b"_s);
    EXPECT_EQ(viewModel.ExportStep(), u"Cancelled"_s);
    EXPECT_FALSE(viewModel.IsProgressRunning());
    EXPECT_TRUE(exportDialogs.finished.isEmpty());
    EXPECT_TRUE(viewModel.ConfirmExportToExcelCommand()->canExecute());
    // Cancel now closes the dialog.
    EXPECT_TRUE(Run(viewModel.CancelCommand()));
    EXPECT_EQ(exportDialogs.finished, (QList<std::pair<QObject*, int>>{{&viewModel, 2}}));
}

TEST_F(CourseExportTest, ASavedExportClosesTheDialog)
{
    const Course course = AddCourse(u"Maths"_s);
    Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
    const auto courseViewModel = ViewModelOf(course);
    ExportCourseToExcelViewModel viewModel(ExportServices());
    viewModel.SetCourse(courseViewModel.get());
    viewModel.SetIncludeContactList(true);
    viewModel.SetIncludeAttendance(true);
    picker.path = out.filePath(u"maths.xlsx"_s);
    EXPECT_TRUE(Run(viewModel.ConfirmExportToExcelCommand()));
    EXPECT_EQ(ReadSpreadsheet(picker.path)[u"sheets"_s].toArray(),
              (QJsonArray{u"Attendance"_s, u"Contact info"_s}));
    EXPECT_EQ(exportDialogs.finished, (QList<std::pair<QObject*, int>>{{&viewModel, 2}}));
    EXPECT_FALSE(viewModel.IsProgressRunning());
    EXPECT_TRUE(outside.calls.filter(u"Box"_s).isEmpty());
}

// After the dialog has closed, the saved workbook is opened, and the teacher is told where it is:
// in a notice when a program took it, in a message when none did.
TEST_F(CourseExportTest, TheSavedWorkbookIsOpenedAndItsPlaceIsTold)
{
    const Course course = AddCourse(u"Maths"_s);
    Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
    const struct
    {
        const char* name;
        bool launches;
        bool fails;
        bool toast;
    } cases[] = {
        {"a program opens it", true, false, true},
        {"no program takes it", false, false, false},
        {"the opener fails", false, true, false},
    };
    for (const auto& c : cases) {
        outside.calls.clear();
        toasts.shown.clear();
        exportDialogs.finished.clear();
        outside.launches = c.launches;
        outside.launchFails = c.fails;
        const auto courseViewModel = ViewModelOf(course);
        ExportCourseToExcelViewModel viewModel(ExportServices());
        viewModel.SetCourse(courseViewModel.get());
        viewModel.SetIncludeContactList(true);
        picker.path = out.filePath(u"maths.xlsx"_s);
        EXPECT_TRUE(Run(viewModel.ConfirmExportToExcelCommand()));
        ASSERT_TRUE(QFile::exists(picker.path)) << c.name;
        EXPECT_EQ(exportDialogs.finished.size(), 1) << c.name;
        const QString path = QDir::toNativeSeparators(picker.path);
        QStringList expected{u"LaunchFile "_s + picker.path};
        if (c.toast) {
            EXPECT_EQ(toasts.shown, QStringList{u" | The workbook was saved to "_s + path + u"."_s})
                << c.name;
        } else {
            EXPECT_TRUE(toasts.shown.isEmpty()) << c.name;
            expected << u"Box Workbook not opened | The workbook was saved to "_s + path +
                            u", but no program opened it. Open it from there with a spreadsheet program."_s;
        }
        EXPECT_EQ(outside.calls, expected) << c.name;
    }
}

TEST_F(CourseExportTest, CancelWhileRunningWritesNoFile)
{
    const Course course = AddCourse(u"Maths"_s);
    Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
    const auto courseViewModel = ViewModelOf(course);
    ExportCourseToExcelViewModel viewModel(ExportServices());
    viewModel.SetCourse(courseViewModel.get());
    viewModel.SetIncludeAttendance(true);
    picker.path = out.filePath(u"maths.xlsx"_s);
    QSemaphore hold;
    excel.hold = &hold;

    bool ended = false;
    viewModel.ConfirmExportToExcelCommand()->ExecuteAsync().then([&ended](bool) { ended = true; });
    while (!excel.entered) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(viewModel.IsProgressRunning());
    EXPECT_TRUE(viewModel.CancelCommand()->canExecute());
    EXPECT_TRUE(Run(viewModel.CancelCommand()));
    EXPECT_TRUE(exportDialogs.finished.isEmpty()) << "Cancel while running only stops the run";
    hold.release();
    while (!ended) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_FALSE(QFile::exists(picker.path));
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << "no temporary file either";
    EXPECT_FALSE(viewModel.IsProgressRunning());
    EXPECT_TRUE(exportDialogs.finished.isEmpty()) << "the dialog stays open";
    EXPECT_TRUE(outside.calls.filter(u"Box"_s).isEmpty());
}

TEST_F(CourseExportTest, AFailureNamesTheStepAndTheError)
{
    const Course course = AddCourse(u"Maths"_s);
    const Appointment lesson = AddLesson(course, DateTime(2026, 9, 14));
    const CourseMembership anna = Enrol(course, AddStudent(u"Anna"_s, u"Arm"_s));
    Enrol(course, AddStudent(u"Ben"_s, u"Berg"_s));
    Note(anna, lesson, AttendanceStatusEnum::Missing);
    const struct
    {
        const char* name;
        QString failOn;
        QString message;
    } cases[] = {
        // The first student's sheet fails before any per-student step text.
        {"first student", u"Anna Arm"_s, u"Box Export failed | Students: disk full"_s},
        {"second student", u"Ben Berg"_s, u"Box Export failed | Student: Anna Arm: disk full"_s},
    };
    for (const auto& c : cases) {
        outside.calls.clear();
        exportDialogs.finished.clear();
        excel.failOn = c.failOn;
        const auto courseViewModel = ViewModelOf(course);
        ExportCourseToExcelViewModel viewModel(ExportServices());
        viewModel.SetCourse(courseViewModel.get());
        viewModel.SetIncludeSeparateStudents(true);
        picker.path = out.filePath(u"maths.xlsx"_s);
        EXPECT_TRUE(Run(viewModel.ConfirmExportToExcelCommand()));
        EXPECT_EQ(outside.calls.filter(u"Box"_s), QStringList{c.message}) << c.name;
        EXPECT_FALSE(QFile::exists(picker.path)) << c.name;
        EXPECT_EQ(exportDialogs.finished.size(), 1) << "the dialog closes after a reported failure";
    }
}

} // namespace
} // namespace vellora::test
