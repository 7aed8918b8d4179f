// Every grade of the German scale with tendencies through the whole way a teacher's grade goes:
// chosen in the grade chooser, stored, combined in the tree, shown on the student's grades and
// handed to the spreadsheet export, in English and in German. The German run is made as the
// program runs for a German user: the C library's numbers, Qt's locale and the texts in German.

#include "gradingfixture.h"
#include "tests/support/programlanguage.h"

#include "contracts/iexcelservice.h"
#include "core/attendancecounters.h"
#include "core/coursedataservice.h"
#include "core/courseexcelexport.h"
#include "core/coursemembershipdataservice.h"
#include "core/gradecalculationservice.h"
#include "core/gradingdataservice.h"
#include "core/membershipgradingtreesource.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/grading/studentdetailgradesviewmodel.h"

#include <cmath>
#include <map>

namespace vellora::test {
namespace {

using namespace Qt::StringLiterals;

// A workbook that keeps the texts and numbers written into its sheets, and nothing else.
class RecordingSheet final : public IExcelWorksheet
{
public:
    explicit RecordingSheet(QString name)
        : m_name(std::move(name))
    {}

    QString Name() const override { return m_name; }
    void SetText(int row, int column, const QString& text) override { texts[{row, column}] = text; }
    void SetNumber(int row, int column, double value) override { numbers[{row, column}] = value; }
    void SetDateTime(int, int, const DateTime&) override {}
    void SetWrapText(int, int, bool) override {}
    void SetHorizontalAlignment(int, int, ExcelHorizontalAlignment) override {}
    void SetStrikethrough(int, int, bool) override {}
    void SetFontColor(int, int, quint32) override {}
    void SetIndentLevel(int, int, int) override {}
    void MergeRange(int, int, int, int) override {}
    void MergeUsedRangeRow(int) override {}
    ExcelUsedRange UsedRange() const override { return {}; }
    void SetVerticalAlignment(int, int) override {}
    void SetVerticalAlignmentTop(int) override {}
    void SetBold(int, int, bool) override {}
    void SetColumnWidth(int, int) override {}
    void IncreaseRowHeight(int, int) override {}
    void IncreaseColumnWidth(int, int) override {}
    void SetBackground(IExcelWorkbook&, int, int, int) override {}

    // The row whose first column holds the text; 0 when none does.
    int RowOf(const QString& title) const
    {
        for (const auto& [cell, text] : texts) {
            if (cell.second == 1 && text.trimmed() == title) {
                return cell.first;
            }
        }
        return 0;
    }

    std::map<std::pair<int, int>, QString> texts;
    std::map<std::pair<int, int>, double> numbers;

private:
    QString m_name;
};

class RecordingWorkbook final : public IExcelWorkbook
{
public:
    IExcelWorksheet& GetOrCreateWorksheet(const QString& name) override
    {
        for (const auto& sheet : sheets) {
            if (sheet->Name() == name) {
                return *sheet;
            }
        }
        return CreateWorksheet(name);
    }
    IExcelWorksheet& CreateWorksheet(const QString& name) override
    {
        sheets.push_back(std::make_unique<RecordingSheet>(name));
        return *sheets.back();
    }
    int WorksheetCount() const override { return static_cast<int>(sheets.size()); }
    quint32 PaletteColor(int) const override { return 0; }
    void SetPaletteColor(int, quint32) override {}
    QCoro::Task<void> Save(IStorageFileWrapper&) override { co_return; }
    void SaveBlocking(const QString&) override {}
    void Close() override {}

    std::vector<std::unique_ptr<RecordingSheet>> sheets;
};

class RecordingExcel final : public IExcelService
{
public:
    std::unique_ptr<IExcelWorkbook> CreateWorkbook(const QString& firstSheetName) override
    {
        auto workbook = std::make_unique<RecordingWorkbook>();
        workbook->CreateWorksheet(firstSheetName);
        return workbook;
    }
};

// The scale's grades, worst first, with the values the grade arithmetic works with: the base grade
// is its number, "+" 0.3 better (smaller), "-" 0.3 worse. Written out here rather than taken from
// the table they check.
struct ScaleGrade
{
    const char* text;
    double value;
    const char* en;
    const char* de;
};
const ScaleGrade Tendencies[] = {
    {"6", 6.0, "6.00", "6,00"}, {"6+", 5.7, "5.70", "5,70"}, {"5-", 5.3, "5.30", "5,30"},
    {"5", 5.0, "5.00", "5,00"}, {"5+", 4.7, "4.70", "4,70"}, {"4-", 4.3, "4.30", "4,30"},
    {"4", 4.0, "4.00", "4,00"}, {"4+", 3.7, "3.70", "3,70"}, {"3-", 3.3, "3.30", "3,30"},
    {"3", 3.0, "3.00", "3,00"}, {"3+", 2.7, "2.70", "2,70"}, {"2-", 2.3, "2.30", "2,30"},
    {"2", 2.0, "2.00", "2,00"}, {"2+", 1.7, "1.70", "1,70"}, {"1-", 1.3, "1.30", "1,30"},
    {"1", 1.0, "1.00", "1,00"}, {"1+", 0.7, "0.70", "0,70"},
};

class TendencyGrades : public GradingStoreTest
{
protected:
    // The student's grade of the item chosen as the teacher does: the chooser's button showing it.
    void Choose(const Course& course, const GradingCriteria& item, const Student& student,
                const CourseMembership& membership, const QString& text)
    {
        StudentInCourseAppointmentGradeViewModel grade(Grading());
        grade.Init(course, std::nullopt, student, std::nullopt, item,
                   data->GetGradingRecord(item, membership), membership);
        GradeToChooseViewModel* button = nullptr;
        for (GradeToChooseViewModel* possible : grade.ChooseGrade()->PossibleGrades()) {
            if (possible->DisplayGrade() == text) {
                button = possible;
            }
        }
        ASSERT_NE(button, nullptr) << "the chooser offers " << text.toStdString();
        Run(button->ChooseGradeCommand());
    }
};

TEST_F(TendencyGrades, EveryGradeKeepsItsValueFromEntryToExportInBothLanguages)
{
    constexpr GradingSystemEnum scale = GradingSystemEnum::Germany1To6Tendency;
    ASSERT_EQ(GradingSystemExtensions::GetDisplayValues(scale).size(), std::size(Tendencies));
    for (const bool german : {false, true}) {
        ProgramLanguage language(german);
        ASSERT_EQ(ProgramLanguage::DecimalPoint(), german ? ',' : '.');
        SCOPED_TRACE(german ? "German" : "English");

        // The default tree, and a category of weight 2 with two graded items below the final score.
        const Course course = AddGradedCourse(german ? u"Deutsch"_s : u"English"_s, scale);
        const GradingCriteria root = *data->GetFinalScoreCriteria(course);
        const GradingCriteria exams =
            *Await(commands->AddGradingCategory(course.id, root.id, u"Exams"_s, {}, 2));
        const GradingCriteria first = *Await(
            commands->AddNewGradeAtDate(exams.id, u"First"_s, course.id, DateTime(2026, 10, 1), -1, -1, 1));
        const GradingCriteria second = *Await(
            commands->AddNewGradeAtDate(exams.id, u"Second"_s, course.id, DateTime(2026, 10, 2), -1, -1, 1));

        QList<Student> students;
        for (const ScaleGrade& g : Tendencies) {
            const QString text = QString::fromLatin1(g.text);
            const Student student = AddStudent(u"Kim"_s, u"Student %1"_s.arg(students.size() + 1));
            const CourseMembership membership = Enrol(course, student);
            students << student;
            SCOPED_TRACE(g.text);

            // Entry and storage: the index of the grade on the scale, whose value is the table's.
            ASSERT_NO_FATAL_FAILURE(Choose(course, first, student, membership, text));
            ASSERT_NO_FATAL_FAILURE(Choose(course, second, student, membership, text));
            const std::optional<GradingRecord> stored = data->GetGradingRecord(first, membership);
            ASSERT_TRUE(stored && stored->grade);
            EXPECT_EQ(GradingSystemExtensions::GetDisplayValue(scale, stored->grade), text);
            EXPECT_EQ(GradingSystemExtensions::GetCalculatableValue(scale, *stored->grade), g.value);

            // The tree: two equal grades, and the category of only them, are that grade under every
            // calculation mode but the truncating ones, which cut the value times 100 or 10 as a
            // double (2.3 times 100 is 229.99999999999997, cut to 2.29) and still round to the grade.
            MembershipGradingTreeSource source(*data, membership);
            const std::map<GradeCalculationBehavior, double> cut{
                {GradeCalculationBehavior::Trunc100, std::trunc(g.value * 100) / 100},
                {GradeCalculationBehavior::Trunc10, std::trunc(g.value * 10) / 10},
                {GradeCalculationBehavior::Trunc, std::trunc(g.value)},
            };
            for (const GradeCalculationBehavior behavior :
                 GradeCalculationBehaviorExtensions::AllBehaviors()) {
                for (const GradingCriteria& node : {exams, root}) {
                    const double value = GradingSystemExtensions::GetCumulativeGrade(
                        scale, node, true, source, behavior, 0, nullptr);
                    EXPECT_DOUBLE_EQ(value, cut.count(behavior) != 0 ? cut.at(behavior) : g.value)
                        << node.title->toStdString() << " mode " << static_cast<int>(behavior);
                    if (behavior != GradeCalculationBehavior::Trunc) {
                        EXPECT_EQ(GradingSystemExtensions::GetDisplayGrade(scale, 0, value), text);
                    }
                }
            }
        }

        // The student's grades: every level shows the grade, and its exact value in the language.
        CourseDataService courseData(*data);
        CourseMembershipDataService membershipData(*data, courseData);
        GradingDataService trees(*data);
        GradeCalculationService calculation(settings);
        GradingServices services = Grading();
        services.gradingData = &trees;
        services.gradeCalculation = &calculation;
        for (qsizetype i = 0; i < students.size(); ++i) {
            const ScaleGrade& g = Tendencies[i];
            SCOPED_TRACE(g.text);
            StudentDetailGradesViewModel grades(services);
            grades.StudentCourse = *membershipData.GetStudentCourse(students.at(i));
            grades.CourseId = course.id;
            grades.LoadGrades();
            ASSERT_EQ(grades.Grades().size(), 1);
            StudentDetailGradeViewModel* shownRoot = grades.Grades().at(0);
            StudentDetailGradeViewModel* shownExams = nullptr;
            for (StudentDetailGradeViewModel* child : shownRoot->Grades()) {
                if (child->Node().Criteria.id == exams.id) {
                    shownExams = child;
                }
            }
            ASSERT_NE(shownExams, nullptr);
            ASSERT_EQ(shownExams->Grades().size(), 2);
            const QString exact = QString::fromLatin1(german ? g.de : g.en);
            for (StudentDetailGradeViewModel* shown : {shownRoot, shownExams, shownExams->Grades().at(0)}) {
                EXPECT_EQ(shown->DisplayGrade(), QString::fromLatin1(g.text))
                    << shown->DisplayName().toStdString();
                EXPECT_EQ(shown->DisplayExactGrade(), exact) << shown->DisplayName().toStdString();
            }
        }

        // The export's student sheets: the grade as text, its value as a number.
        CourseExportInput input;
        input.Course = course;
        for (const Student& student : students) {
            const auto membership = data->GetCourseMembership(course.id, student.id);
            input.Students.append(
                {student, student.firstName.value_or(QString()) + u' ' + student.lastName.value_or(QString()),
                 AttendanceCounters::Source::Take(*data, course.id, membership->id)});
        }
        input.Options.SeparateStudents = true;
        input.Options.RealGrades = true;
        input.Texts = CourseExportTexts::FromResources();
        input.Locale = QLocale();
        RecordingExcel excel;
        CourseExcelExport writer(*data, excel, input);
        const std::unique_ptr<IExcelWorkbook> workbook = writer.Write();
        ASSERT_TRUE(workbook);
        // One sheet per student, in the order of the input.
        const auto& sheets = static_cast<RecordingWorkbook&>(*workbook).sheets;
        ASSERT_EQ(sheets.size(), std::size(Tendencies));
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            const ScaleGrade& g = Tendencies[i];
            SCOPED_TRACE(g.text);
            RecordingSheet& sheet = *sheets.at(i);
            for (const QString& title : {root.title.value_or(QString()), u"Exams"_s, u"First"_s}) {
                const int row = sheet.RowOf(title);
                ASSERT_GT(row, 0) << title.toStdString();
                const std::pair<int, int> grade{row, 2};
                const std::pair<int, int> value{row, 3};
                EXPECT_EQ(sheet.texts[grade], QString::fromLatin1(g.text)) << title.toStdString();
                ASSERT_EQ(sheet.numbers.count(value), 1u) << title.toStdString();
                EXPECT_DOUBLE_EQ(sheet.numbers.at(value), g.value) << title.toStdString();
            }
        }
    }
}

} // namespace
} // namespace vellora::test
