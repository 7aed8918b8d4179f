#pragma once

#include "core/attendancecounters.h"

#include "common/error.h"
#include "common/operationcancelederror.h"
#include "models/course.h"
#include "models/gradecalculationbehavior.h"
#include "models/grading.h"
#include "models/student.h"

#include "contracts/storereads.h"

#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vellora {

class GradingTreeIndex;
class MembershipGradingTreeSource;

class IExcelService;
class IExcelWorkbook;
class IExcelWorksheet;

// Which parts the workbook gets, and the two modifiers of the categories overview.
struct CourseExportOptions
{
    bool CourseBook = false;
    bool Attendance = false;
    bool LessonPlan = false;
    bool ContactList = false;
    bool SeparateStudents = false;
    bool GradesOverview = false;
    bool GradesAndCategoriesOverview = false;
    bool RealGrades = false;
    bool UseColor = false;

    bool AnyPart() const
    {
        return Attendance || ContactList || LessonPlan || SeparateStudents || GradesOverview || CourseBook ||
               GradesAndCategoriesOverview;
    }
};

// Every text the workbook and the step texts need, taken in the program's language on the GUI
// thread: the worker reads no resources.
struct CourseExportTexts
{
    QString CourseBook;
    QString Attendance;
    QString LessonPlaning;
    QString ContactInfo;
    QString GradesOverview;
    QString GradesAndCategoriesFirstSheet;
    QString GradesAndCategoriesOverview;
    QString CourseBookDate;
    QString SinglePeriod;
    QString DoublePeriod;
    QString Topic;
    QString Description;
    QString MissingStudents;
    QString CourseBookRemarks;
    QString Signature;
    QString Legend;
    QString AcronymMissing;
    QString AcronymExcused;
    QString AcronymLate;
    QString AcronymLateExcused;
    QString AcronymNoHomework;
    QString AcronymNoMaterial;
    QString FinalScore;
    QString Remarks;
    QString GeneralRemarks;
    QString CourseRemarks;
    QString Canceled;
    QString StudentFallback;
    QString StepCourseBook;
    QString StepAttendance;
    QString StepLessonPlan;
    QString StepContactList;
    QString StepStudents;
    // "Student: {0}..."
    QString StepSeparateStudents;
    QString StepGradesOverview;
    QString StepGradesAndCategories;
    QString StepSaveFile;

    static CourseExportTexts FromResources();
};

// One student of the course as the sheets list it: the record, the display name under the
// settings, and the lists the attendance counts are made from.
struct CourseExportStudent
{
    vellora::Student Student;
    QString DisplayName;
    AttendanceCounters::Source Counters;
};

// All the export reads that is not in the store, collected on the GUI thread.
struct CourseExportInput
{
    vellora::Course Course;
    // In the order of the student sort settings.
    QList<CourseExportStudent> Students;
    CourseExportOptions Options;
    CourseExportTexts Texts;
    GradeCalculationBehavior Behavior = GradeCalculationBehavior::Exact;
    bool FavorStudents = false;
    // Numbers and short dates of the program's language.
    QLocale Locale;
};

// Writes the parts of one course's workbook, in their fixed order, into an in-memory workbook.
// Runs on a worker thread: it reads only the store's lists (copies) and the input, never a view
// model, and checks the shared cancellation flag inside its loops.
class CourseExcelExport
{
public:
    using StatusSink = std::function<void(const QString&)>;

    using Reads = StoreReads<StudentReads, CourseReads, AppointmentReads, GradingReads, AttendanceReads>;

    CourseExcelExport(Reads data, IExcelService& excel, CourseExportInput input, StatusSink status = {},
                      std::shared_ptr<const std::atomic_bool> cancelled = {});
    ~CourseExcelExport();

    // Every part that is on, one after the other; none when no part is on. The step text of the
    // part being written is LastStep, also when a part fails.
    std::unique_ptr<IExcelWorkbook> Write();
    const QString& LastStep() const { return m_lastStep; }

    // The sheet name of every student: the display name reduced to the characters a sheet name may
    // hold, trimmed, at most 31 characters, " (2)" and on when a name is taken (also by a part's
    // sheet), the fallback text when nothing is left.
    static QStringList StudentSheetNames(const QStringList& displayNames, const QString& fallback,
                                         const QStringList& reserved);

private:
    void Status(const QString& text);
    void CheckForCancellation() const;
    IExcelWorksheet& Sheet(const QString& firstName, const QString& name);
    // A sheet of the whole course, headed by the course's title and the sheet's name in bold.
    IExcelWorksheet& CourseSheet(const QString& firstName, const QString& name);
    void InitWorkbook();

    void ExportCourseBook();
    void ExportAttendance();
    void ExportLessonPlan();
    void ExportContactList();
    void ExportSeparateStudents();
    void ExportGradesOverview();
    void ExportGradesAndCategoriesOverview();
    QHash<int, int> WriteStudentNameRows(IExcelWorksheet& sheet);
    // Widens the first-name and last-name columns (A and B) to the students' longest names.
    void FitNameColumns(IExcelWorksheet& sheet);

    struct Lessons;
    struct TreeNode;
    const Lessons& CourseLessons();
    // Each student's membership of the course, in the order of the input; none where there is none.
    const std::vector<std::optional<CourseMembership>>& Memberships();
    // The course's grading tree in its order, and what the parts read of each node.
    const QList<GradingCriteria>& Tree();
    const TreeNode& NodeAt(qsizetype position);
    // The course's grading trees, indexed once per export for all its students: three parts read
    // them per student, two per node.
    const GradingTreeIndex& GradingIndex();
    MembershipGradingTreeSource& GradingSourceOf(const CourseMembership& membership);

    Reads m_data;
    IExcelService& m_excel;
    CourseExportInput m_input;
    StatusSink m_status;
    std::shared_ptr<const std::atomic_bool> m_cancelled;
    std::unique_ptr<IExcelWorkbook> m_workbook;
    std::unique_ptr<Lessons> m_lessons;
    std::optional<std::vector<std::optional<CourseMembership>>> m_memberships;
    std::optional<QList<GradingCriteria>> m_tree;
    std::vector<TreeNode> m_treeNodes;
    std::shared_ptr<const GradingTreeIndex> m_gradingIndex;
    std::map<std::int32_t, std::unique_ptr<MembershipGradingTreeSource>> m_gradingSources;
    QString m_lastStep;
};

} // namespace vellora
