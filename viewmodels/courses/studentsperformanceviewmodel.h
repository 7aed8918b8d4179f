#pragma once

#include "viewmodels/courses/studentperformanceheaderviewmodel.h"
#include "viewmodels/courses/studentperformancetablemodel.h"
#include "viewmodels/courses/studentperformanceviewmodel.h"
#include "viewmodels/grading/gradingservices.h"
#include "viewmodels/students/studentavatarviewmodel.h"

#include "common/asynclock.h"
#include "contracts/storereads.h"
#include "models/course.h"
#include "models/grading.h"

#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vellora {

class Command;
class MenuItemViewModel;
class StudentInCourseAppointmentGradeViewModel;

// What the grid reads and opens.
struct StudentsPerformanceServices
{
    GradingServices grading;
    // The rows' avatars; a row has none without the data service set.
    StudentAvatarServices avatars;
    // The grid stands beside the list of courses, where its grade columns are narrower. Its owner
    // knows where it is shown; the page in front may not be that page yet when the table comes back.
    bool besideCourseList = false;
};

// The performance grid of one course term: a row per student with the attendance counts, remark
// counts and grades, the column headers, and batch grading of one graded item. The table is read
// on a worker; a change of one student rebuilds that student's row only.
class StudentsPerformanceViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* sortedStudents READ SortedStudentsModel CONSTANT)
    Q_PROPERTY(QVariantList headerItems READ HeaderItemObjects NOTIFY headerItemsChanged)
    Q_PROPERTY(bool hasStudents READ HasStudents NOTIFY hasStudentsChanged)
    Q_PROPERTY(bool isLoaded READ IsLoaded NOTIFY hasStudentsChanged)
    // The rows of sortedStudents, at once when they change (a view counts its rows only once it
    // is laid out again).
    Q_PROPERTY(int rowCount READ RowCount NOTIFY rowCountChanged)

public:
    explicit StudentsPerformanceViewModel(StudentsPerformanceServices services, QObject* parent = nullptr);
    ~StudentsPerformanceViewModel() override;

    // Set once, before the first load.
    void SetCourse(const vellora::Course& course) { m_course = course; }
    const vellora::Course& Course() const { return m_course; }

    StudentPerformanceTableModel* SortedStudents() const { return m_table; }
    QAbstractItemModel* SortedStudentsModel() const { return m_table; }
    const QList<StudentPerformanceViewModel*>& Rows() const { return m_table->Rows(); }
    const QList<StudentPerformanceHeaderViewModel*>& HeaderItems() const { return m_table->Headers(); }
    // The columns after the six attendance columns, in the order of the headers and cells.
    const QList<StudentPerformanceColumn>& Columns() const { return m_columns; }
    // True until the first load; then whether the course has students.
    bool HasStudents() const { return !m_loaded || !m_table->Rows().isEmpty(); }
    bool IsLoaded() const { return m_loaded; }
    int RowCount() const { return m_table->rowCount(); }
    // The width of the column's header, 0 past the last: read for each column at every layout of
    // the grid, where reading headerItems made a list of every header each time.
    Q_INVOKABLE int columnWidth(int column) const;

    // Reads the whole table on a worker; without force only while nothing is loaded.
    QCoro::Task<void> LoadStudents(bool force);
    // Builds the headers anew from the read nodes and the current settings.
    void LoadHeaderCells();
    // Every row builds its cells anew.
    void ReloadCells();
    // Builds the student's row anew in its place; a student without a row changes nothing.
    QCoro::Task<void> UpdateStudentGrades(int studentId);
    // Reads the attendance counts of the membership's row again.
    QCoro::Task<void> AttendanceChanged(int courseMembershipId);
    // Grades every student of the grid for the graded item, one after the other. A batch without
    // entries ends at once.
    QCoro::Task<void> PerformBatchGrading(const vellora::Course& course, const GradingCriteria& criteria);
    // One step of the batch and the ones it leads to.
    QCoro::Task<void> PerformBatchGrading(StudentInCourseAppointmentGradeViewModel* grade);
    // Among the entries that have a record: the one after or before; none at the ends.
    StudentInCourseAppointmentGradeViewModel*
    GetNextGradeInBatch(StudentInCourseAppointmentGradeViewModel* grade) const;
    StudentInCourseAppointmentGradeViewModel*
    GetPreviousGradeInBatch(StudentInCourseAppointmentGradeViewModel* grade) const;
    const QList<StudentInCourseAppointmentGradeViewModel*>& BatchGrades() const { return m_batch; }

    // What a full read finds, read off the GUI thread; public for the benchmark that measures it.
    struct Table;
    using Reads = StoreReads<StudentReads, CourseReads, GradingReads, AttendanceReads>;
    static std::shared_ptr<Table> ReadTable(const Reads& data, const vellora::Course& course);

Q_SIGNALS:
    void headerItemsChanged();
    void hasStudentsChanged();
    void rowCountChanged();

private:
    void RegisterMessages();
    void Start(QCoro::Task<void> task, const char* what);
    QList<StudentPerformanceColumn> BuildColumns() const;
    QList<StudentPerformanceHeaderViewModel*> BuildHeaders(const QList<StudentPerformanceColumn>& columns);
    StudentPerformanceViewModel* MakeRow(StudentPerformanceRowData data);
    qsizetype RowIndexOfStudent(int studentId) const;
    QCoro::Task<void> StudentJoined(vellora::Student student);
    void StudentLeft(int studentId);
    QVariantList HeaderItemObjects() const;

    StudentsPerformanceServices m_services;
    vellora::Course m_course;
    StudentPerformanceTableModel* m_table = nullptr;
    std::shared_ptr<AsyncLock> m_lock;
    bool m_loaded = false;
    // What the last full read found: the nodes in tree order, those with any record, the remark
    // statuses that have a column.
    QList<GradingCriteria> m_criteria;
    QSet<int> m_gradedCriteria;
    QList<RemarkStatus> m_statuses;
    QList<StudentPerformanceColumn> m_columns;
    QList<StudentInCourseAppointmentGradeViewModel*> m_batch;
    QList<vellora::Student> m_batchStudents;
};

} // namespace vellora
