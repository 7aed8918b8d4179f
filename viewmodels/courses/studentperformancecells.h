#pragma once

#include "viewmodels/grading/gradingservices.h"

#include "models/course.h"
#include "models/grading.h"
#include "models/gradingsystemextensions.h"
#include "models/student.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vellora {

class Command;

// One node of the course's grading tree as a student's row holds it: the node, the student's first
// record of it (or none) and the node's grading key (or none).
struct StudentPerformanceGradeEntry
{
    GradingCriteria Criteria;
    std::optional<GradingRecord> Record;
    std::optional<GradingKey> Key;
};
using StudentPerformanceGradeCache = QList<StudentPerformanceGradeEntry>;

// The kinds of the grid's columns and cells.
enum class StudentPerformanceKind
{
    Attendance = 1,
    Grade = 2,
    RemarkStatus = 3,
};

// One grade of a student at one node of the grading tree: computed over the row's cache of records
// on first read and kept until the row's cells are built again.
class StudentPerformanceGradeViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayTitle READ DisplayTitle CONSTANT)
    Q_PROPERTY(QString color READ Color CONSTANT)
    Q_PROPERTY(QString gradeColor READ GradeColor CONSTANT)
    Q_PROPERTY(bool isOverwritten READ IsOverwritten CONSTANT)
    Q_PROPERTY(QString displayGrade READ DisplayGrade NOTIFY isVisibleChanged)
    Q_PROPERTY(bool isVisible READ IsVisible NOTIFY isVisibleChanged)

public:
    // The row's records by node, which the grade is computed over; none once the row is gone.
    using RowTriples = std::function<const std::vector<GradingNodeTriple>*()>;

    StudentPerformanceGradeViewModel(const IVelloraSettingsService& settings,
                                     StudentPerformanceGradeEntry entry, RowTriples rowTriples,
                                     const vellora::Course& course, QObject* parent = nullptr);

    const StudentPerformanceGradeEntry& Entry() const { return m_entry; }
    const GradingCriteria& Criteria() const { return m_entry.Criteria; }
    QString DisplayTitle() const { return m_entry.Criteria.title.value_or(QString()); }
    // The course's colour, white without one.
    QString Color() const;
    // A category whose record holds the teacher's grade in place of the calculated one.
    bool IsOverwritten() const;
    QString GradeColor() const;
    // "-" without a grade; the last text computed once the row is gone.
    QString DisplayGrade();
    // A grade is shown when it has a value and, while ShowAllGrades is off, belongs to a category.
    bool IsVisible();
    // Forgets the computed text, so the next read computes it with the current settings.
    void ClearCache() { m_displayGrade.clear(); }
    void RaiseIsVisible() { Q_EMIT isVisibleChanged(); }

Q_SIGNALS:
    void isVisibleChanged();

private:
    const IVelloraSettingsService& m_settings;
    RowTriples m_rowTriples;
    vellora::Course m_course;
    StudentPerformanceGradeEntry m_entry;
    GradingSystemEnum m_system = GradingSystemEnum::Unknown;
    QString m_displayGrade;
};

// One cell of a row after the six attendance columns: the count of a remark status, or (the
// subclass) a grade.
class StudentPerformanceCellViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int kind READ KindValue CONSTANT)
    Q_PROPERTY(QString displayName READ DisplayName NOTIFY cellChanged)
    Q_PROPERTY(bool isVisible READ IsVisible NOTIFY cellChanged)
    Q_PROPERTY(int width READ Width CONSTANT)
    Q_PROPERTY(bool isInteractive READ IsInteractive CONSTANT)
    Q_PROPERTY(bool isBold READ IsBold NOTIFY cellChanged)
    Q_PROPERTY(QString gradeColor READ GradeColor NOTIFY cellChanged)
    Q_PROPERTY(int borderThickness READ BorderThickness NOTIFY cellChanged)
    Q_PROPERTY(vellora::Command* clickedCommand READ ClickedCommand CONSTANT)

public:
    // besideCourseList: the grid stands beside the list of courses, where the cells are narrower.
    StudentPerformanceCellViewModel(StudentPerformanceKind kind, bool besideCourseList,
                                    QObject* parent = nullptr);

    StudentPerformanceKind Kind() const { return m_kind; }
    int KindValue() const { return static_cast<int>(m_kind); }
    virtual QString DisplayName() { return m_displayName; }
    void SetDisplayName(const QString& name) { m_displayName = name; }
    virtual bool IsVisible() { return m_isVisible; }
    void SetIsVisible(bool visible) { m_isVisible = visible; }
    virtual int Width() const;
    bool IsInteractive() const { return m_kind == StudentPerformanceKind::Grade; }
    virtual bool IsBold() const { return false; }
    virtual QString GradeColor() const;
    virtual int BorderThickness() const { return 0; }
    Command* ClickedCommand();

Q_SIGNALS:
    void cellChanged();

protected:
    virtual QCoro::Task<void> Clicked() { co_return; }
    bool BesideCourseList() const { return m_besideCourseList; }

private:
    StudentPerformanceKind m_kind;
    bool m_besideCourseList = false;
    QString m_displayName;
    bool m_isVisible = true;
    Command* m_clicked = nullptr;
};

// A grade cell: the student's grade at one node, bold in the course's colour when the teacher
// overwrote it, framed when it carries a remark. A click overwrites a category's grade or chooses
// an item's grade, then has the row built again.
class StudentPerformanceGradeCellViewModel : public StudentPerformanceCellViewModel
{
    Q_OBJECT

public:
    StudentPerformanceGradeCellViewModel(GradingServices services, bool besideCourseList,
                                         QObject* parent = nullptr);

    // Raises ArgumentError naming "grade" without a grade.
    void Init(const vellora::Course& course, const vellora::Student& student,
              StudentPerformanceGradeViewModel* grade);
    // A node the student has no grade for: the cell shows nothing and still opens the chooser.
    void Init(const vellora::Course& course, const vellora::Student& student,
              const GradingCriteria& criteria);

    StudentPerformanceGradeViewModel* Grade() const { return m_grade; }
    const GradingCriteria& Criteria() const { return m_criteria; }
    QString DisplayName() override;
    int Width() const override;
    bool IsBold() const override;
    QString GradeColor() const override;
    int BorderThickness() const override;

protected:
    QCoro::Task<void> Clicked() override;

private:
    GradingServices m_services;
    vellora::Course m_course;
    vellora::Student m_student;
    GradingCriteria m_criteria;
    QPointer<StudentPerformanceGradeViewModel> m_grade;
};

} // namespace vellora
