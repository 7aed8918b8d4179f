#pragma once

#include "viewmodels/courses/studentperformancecells.h"
#include "viewmodels/grading/gradingservices.h"
#include "viewmodels/students/studentavatarviewmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include "models/attendance.h"
#include "models/attendanceaggregates.h"
#include "models/course.h"
#include "models/remarkstatus.h"

#include "contracts/storereads.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace vellora {

class Command;
class MenuItemViewModel;
class RemarkStatusSumViewModel;

// One column of the performance grid after the six attendance columns: a remark status or a node
// of the grading tree. Headers and cells are both built from one list of these, so a cell always
// sits under its own header.
struct StudentPerformanceColumn
{
    StudentPerformanceKind Kind = StudentPerformanceKind::Grade;
    std::optional<RemarkStatus> Status;
    std::optional<GradingCriteria> Criteria;
};

// What one row of the grid shows, read off the GUI thread.
struct StudentPerformanceRowData
{
    vellora::Student Student;
    CourseMembership Membership;
    QList<AttendanceStateStatistic> Statistics;
    // How often each remark status (by id) was given to the student in the course.
    QHash<int, int> RemarkCounts;
    std::shared_ptr<const StudentPerformanceGradeCache> Grades;
};

// The counts of a student's noteworthy attendances in a course, as a card shows them: made on a
// worker for every student of a course from one read of its attendances.
struct StudentAttendanceCounts
{
    int MissingNoExcuse = 0;
    int MissingWithExcuse = 0;
    int Late = 0;
    int LateExcused = 0;
    int NoHomework = 0;
    int NoMaterial = 0;
    int MinutesLate = 0;
    int MinutesLateExcused = 0;

    static StudentAttendanceCounts Of(const StoreReads<AttendanceReads>& data,
                                      const QList<Attendance>& attendances);
};

// One student of a course: on the students tab a card (name, photo, attendance counts), in the
// performance grid a row with the attendance counts, one cell per remark status and one per grade,
// a menu that removes the student from the course and a command that opens the student's grades.
class StudentPerformanceViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vellora::StudentViewModel* student READ Student CONSTANT)
    Q_PROPERTY(int studentId READ StudentId CONSTANT)
    Q_PROPERTY(int missingNoExcuseCount READ MissingNoExcuseCount NOTIFY countsChanged)
    Q_PROPERTY(int missingWithExcuseCount READ MissingWithExcuseCount NOTIFY countsChanged)
    Q_PROPERTY(int lateCount READ LateCount NOTIFY countsChanged)
    Q_PROPERTY(int lateExcusedCount READ LateExcusedCount NOTIFY countsChanged)
    Q_PROPERTY(int noHomeworkCount READ NoHomeworkCount NOTIFY countsChanged)
    Q_PROPERTY(int noMaterialCount READ NoMaterialCount NOTIFY countsChanged)
    Q_PROPERTY(QString displayLateText READ DisplayLateText NOTIFY countsChanged)
    Q_PROPERTY(QString displayLateExcusedText READ DisplayLateExcusedText NOTIFY countsChanged)
    Q_PROPERTY(bool hasAttendanceNotes READ HasAttendanceNotes NOTIFY countsChanged)
    // The grid's row.
    Q_PROPERTY(QString missingNoExcuseCountString READ MissingNoExcuseCountString NOTIFY countsChanged)
    Q_PROPERTY(QString missingWithExcuseCountString READ MissingWithExcuseCountString NOTIFY countsChanged)
    Q_PROPERTY(QString lateCountString READ LateCountString NOTIFY countsChanged)
    Q_PROPERTY(QString lateExcusedCountString READ LateExcusedCountString NOTIFY countsChanged)
    Q_PROPERTY(QString noHomeworkCountString READ NoHomeworkCountString NOTIFY countsChanged)
    Q_PROPERTY(QString noMaterialCountString READ NoMaterialCountString NOTIFY countsChanged)
    Q_PROPERTY(bool isAttendancesLoading READ IsAttendancesLoading NOTIFY countsChanged)
    Q_PROPERTY(QString displayName READ DisplayName CONSTANT)
    Q_PROPERTY(QString displayFirstName READ DisplayFirstName CONSTANT)
    Q_PROPERTY(QString displayLastName READ DisplayLastName CONSTANT)
    Q_PROPERTY(QString initials READ Initials CONSTANT)
    Q_PROPERTY(vellora::StudentAvatarViewModel* avatar READ Avatar CONSTANT)
    Q_PROPERTY(QVariantList cells READ CellObjects NOTIFY cellsChanged)
    Q_PROPERTY(QVariantList grades READ GradeObjects CONSTANT)
    Q_PROPERTY(bool hasVisibleGrades READ HasVisibleGrades NOTIFY cellsChanged)
    // The reusable remarks given to the student in the course, each with how often.
    Q_PROPERTY(QVariantList remarkStatuus READ RemarkStatusObjects NOTIFY cellsChanged)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(vellora::Command* showCommand READ ShowCommand CONSTANT)
    Q_PROPERTY(vellora::Command* removeStudentFromCourseCommand READ RemoveStudentFromCourseCommand CONSTANT)

public:
    // A card: takes the student view model over.
    StudentPerformanceViewModel(StoreReads<AttendanceReads> data, const Course& course,
                                StudentViewModel* student, QObject* parent = nullptr);
    // A row of the grid: takes the avatar over (which may be none). besideCourseList: the grid
    // stands beside the list of courses, where the grade cells are narrower.
    StudentPerformanceViewModel(GradingServices services, const Course& course, StudentPerformanceRowData row,
                                StudentAvatarViewModel* avatar, bool besideCourseList,
                                QObject* parent = nullptr);

    StudentViewModel* Student() const { return m_student; }
    const vellora::Student& StudentRecord() const { return m_record; }
    const CourseMembership& Membership() const { return m_row.Membership; }
    int StudentId() const { return m_record.id; }

    // Counts the student's noteworthy attendances in the course again (a card).
    void Reload();
    // Counts the given ones: the student's noteworthy attendances in the course, read for the
    // whole course at once.
    void CountAttendances(const QList<Attendance>& attendances);
    // Takes over counts made elsewhere.
    void ApplyCounts(const StudentAttendanceCounts& counts);
    // Takes over the membership's attendance statistics: an excused absence's missing homework or
    // material is not held against the student.
    void ApplyStatistics(const QList<AttendanceStateStatistic>& statistics);
    void SetIsAttendancesLoading(bool loading);

    int MissingNoExcuseCount() const { return m_counts.MissingNoExcuse; }
    int MissingWithExcuseCount() const { return m_counts.MissingWithExcuse; }
    int LateCount() const { return m_counts.Late; }
    int LateExcusedCount() const { return m_counts.LateExcused; }
    int NoHomeworkCount() const { return m_counts.NoHomework; }
    int NoMaterialCount() const { return m_counts.NoMaterial; }
    int LateMinutes() const { return m_counts.MinutesLate; }
    int LateExcusedMinutes() const { return m_counts.MinutesLateExcused; }
    // "(12 min.)": the minutes of the late and of the excused-late attendances.
    QString DisplayLateText() const;
    QString DisplayLateExcusedText() const;
    bool HasAttendanceNotes() const;
    // The count, or the empty text for 0.
    QString MissingNoExcuseCountString() const { return CountText(m_counts.MissingNoExcuse); }
    QString MissingWithExcuseCountString() const { return CountText(m_counts.MissingWithExcuse); }
    QString LateCountString() const { return CountText(m_counts.Late); }
    QString LateExcusedCountString() const { return CountText(m_counts.LateExcused); }
    QString NoHomeworkCountString() const { return CountText(m_counts.NoHomework); }
    QString NoMaterialCountString() const { return CountText(m_counts.NoMaterial); }
    // The text of one of the six attendance columns, 0 to 5 in the grid's order.
    QString AttendanceText(int column) const;
    bool IsAttendancesLoading() const { return m_isAttendancesLoading; }

    QString DisplayName() const;
    QString DisplayFirstName() const;
    QString DisplayLastName() const;
    // The first letters of first and last name, upper case; a missing name gives none.
    QString Initials() const;
    StudentAvatarViewModel* Avatar() const { return m_avatar; }

    // ---- Grades and cells (a row of the grid) ----
    const StudentPerformanceGradeCache& GradeCache() const;
    const std::vector<GradingNodeTriple>& Triples() const { return m_triples; }
    const QList<StudentPerformanceGradeViewModel*>& Grades() const { return m_grades; }
    bool HasVisibleGrades() const;
    // Builds the cells anew for the columns: a count per remark status, a grade per node (empty
    // where the student has none). Computed grade texts are forgotten.
    void LoadCells(const QList<StudentPerformanceColumn>& columns);
    const QList<StudentPerformanceCellViewModel*>& Cells() const { return m_cells; }
    // The cell under column 6 + index; none past the end.
    StudentPerformanceCellViewModel* CellAt(qsizetype index) const;
    // Per remark status of the columns that the student was given, its sum (built with the cells).
    const QList<RemarkStatusSumViewModel*>& RemarkStatuus() const { return m_remarkSums; }
    void RaiseGradesVisible();

    // "Remove student": asks, then takes the student out of the course.
    const QList<MenuItemViewModel*>& MenuItems();
    // Opens the student's grades in this course.
    Command* ShowCommand();
    Command* RemoveStudentFromCourseCommand();

Q_SIGNALS:
    void countsChanged();
    void cellsChanged();

private:
    static QString CountText(int count) { return count > 0 ? QString::number(count) : QString(); }
    QVariantList CellObjects() const;
    QVariantList GradeObjects() const;
    QVariantList RemarkStatusObjects() const;
    QVariantList MenuItemObjects();
    QCoro::Task<void> RemoveStudentFromCourse();

    std::optional<GradingServices> m_services;
    bool m_besideCourseList = false;
    StoreReads<AttendanceReads> m_data;
    vellora::Course m_course;
    vellora::Student m_record;
    StudentViewModel* m_student = nullptr;
    StudentAvatarViewModel* m_avatar = nullptr;
    StudentPerformanceRowData m_row;
    std::vector<GradingNodeTriple> m_triples;
    QList<StudentPerformanceGradeViewModel*> m_grades;
    QList<StudentPerformanceCellViewModel*> m_cells;
    QList<RemarkStatusSumViewModel*> m_remarkSums;
    QList<MenuItemViewModel*> m_menuItems;
    Command* m_show = nullptr;
    Command* m_remove = nullptr;
    bool m_isAttendancesLoading = false;
    StudentAttendanceCounts m_counts;
};

} // namespace vellora
