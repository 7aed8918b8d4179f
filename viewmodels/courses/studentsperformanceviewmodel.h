#pragma once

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

// One column header of the performance grid: an attendance count (glyph, mark and name), a remark
// status (its name) or a grade (the node's title in the course's colour, lighter the deeper the
// node lies, with the menu that adds, weighs, deletes or batch-grades).
class StudentPerformanceHeaderViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayName READ DisplayName CONSTANT)
    Q_PROPERTY(QString iconText READ IconText CONSTANT)
    Q_PROPERTY(QString iconModifier READ IconModifier CONSTANT)
    Q_PROPERTY(QString color READ Color CONSTANT)
    Q_PROPERTY(double opacity READ Opacity CONSTANT)
    Q_PROPERTY(int kind READ KindValue CONSTANT)
    Q_PROPERTY(int width READ Width CONSTANT)
    Q_PROPERTY(bool isCategory READ IsCategory CONSTANT)
    Q_PROPERTY(bool hasSubCategories READ HasSubCategories CONSTANT)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)

public:
    StudentPerformanceHeaderViewModel(GradingServices services, StudentPerformanceKind kind,
                                      QObject* parent = nullptr);

    QString DisplayName() const { return m_displayName; }
    void SetDisplayName(const QString& name) { m_displayName = name; }
    QString IconText() const { return m_iconText; }
    void SetIconText(const QString& glyph) { m_iconText = glyph; }
    QString IconModifier() const { return m_iconModifier; }
    void SetIconModifier(const QString& mark) { m_iconModifier = mark; }
    QString Color() const { return m_color; }
    double Opacity() const { return m_opacity; }
    StudentPerformanceKind Kind() const { return m_kind; }
    int KindValue() const { return static_cast<int>(m_kind); }
    // The column's width: a grade column as wide as its cells, the others 50.
    int Width() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    bool IsCategory() const { return m_criteria && m_criteria->isCategory; }
    bool HasSubCategories() const { return m_hasSubCategories; }
    const std::optional<GradingCriteria>& Criteria() const { return m_criteria; }
    // A grade header: the node, the course (whose colour it takes) and whether a direct child is a
    // category.
    void SetGrade(const vellora::Course& course, const GradingCriteria& criteria, bool hasSubCategories);

    // Add grade (categories), change weight, delete and grade all students (graded items).
    const QList<MenuItemViewModel*>& MenuItems();
    Command* AddGradeCommand();
    Command* EditGradeWeightCommand();
    Command* DeleteGradeCommand();
    Command* BatchGradeStudentsCommand();

private:
    QVariantList MenuItemObjects();
    QCoro::Task<void> AddGrade();
    QCoro::Task<void> EditGradeWeight();
    QCoro::Task<void> DeleteGrade();

    GradingServices m_services;
    StudentPerformanceKind m_kind;
    QString m_displayName;
    QString m_iconText;
    QString m_iconModifier;
    QString m_color;
    double m_opacity = 1.0;
    int m_width = 50;
    vellora::Course m_course;
    std::optional<GradingCriteria> m_criteria;
    bool m_hasSubCategories = false;
    std::optional<QList<MenuItemViewModel*>> m_menuItems;
    Command* m_addGrade = nullptr;
    Command* m_editWeight = nullptr;
    Command* m_delete = nullptr;
    Command* m_batch = nullptr;
};

// The grid's rows as a table for the views: one row per student in the students' order, one
// column per header (the six attendance counts first). A changed student replaces its own row. A
// new table of as many columns changes the rows in place: a student who stays keeps his place
// (or moves), only the students who joined or left are inserted or removed; a new number of
// columns resets the table.
class StudentPerformanceTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles
    {
        RowRole = Qt::UserRole + 1,
        KindRole,
        TextRole,
        CellRole,
    };

    explicit StudentPerformanceTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The header view model of the column (Qt::DisplayRole, horizontal).
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<StudentPerformanceViewModel*>& Rows() const { return m_rows; }
    const QList<StudentPerformanceHeaderViewModel*>& Headers() const { return m_headers; }
    // A new table: the rows and headers given; the old ones are freed once the views let go.
    void Reset(QList<StudentPerformanceViewModel*> rows, QList<StudentPerformanceHeaderViewModel*> headers);
    void SetHeaders(QList<StudentPerformanceHeaderViewModel*> headers);
    void Replace(qsizetype at, StudentPerformanceViewModel* row);
    void Insert(qsizetype at, StudentPerformanceViewModel* row);
    void Remove(qsizetype at);

private:
    void Change(QList<StudentPerformanceViewModel*> rows, QList<StudentPerformanceHeaderViewModel*> headers);
    void Follow(StudentPerformanceViewModel* row);
    // Frees the rows and headers given that the table no longer holds, once the views let go.
    void Release(const QList<StudentPerformanceViewModel*>& rows,
                 const QList<StudentPerformanceHeaderViewModel*>& headers);
    void RowChanged(StudentPerformanceViewModel* row);

    QList<StudentPerformanceViewModel*> m_rows;
    QList<StudentPerformanceHeaderViewModel*> m_headers;
};

// What the grid reads and opens.
struct StudentsPerformanceServices
{
    GradingServices grading;
    // The rows' avatars; a row has none without the data service set.
    StudentAvatarServices avatars;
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
