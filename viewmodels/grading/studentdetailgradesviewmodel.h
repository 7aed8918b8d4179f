#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/grading/gradingservices.h"

#include "models/course.h"
#include "models/courseaggregate.h"
#include "models/gradingsystemenum.h"
#include "models/gradingtreeaggregate.h"
#include "models/student.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vellora {

// One entry of a student's grades on the student page: a category or graded item of the
// student's grading tree with its grade, exact value, weight, date and remark, and its children.
// A change recalculates only this entry and the entries above it.
class StudentDetailGradeViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayName READ DisplayName NOTIFY gradeChanged)
    Q_PROPERTY(QString description READ Description NOTIFY gradeChanged)
    Q_PROPERTY(bool hasDescription READ HasDescription NOTIFY gradeChanged)
    Q_PROPERTY(bool hasNoDescription READ HasNoDescription NOTIFY gradeChanged)
    Q_PROPERTY(QString date READ Date NOTIFY gradeChanged)
    Q_PROPERTY(bool hasDate READ IsGrade CONSTANT)
    Q_PROPERTY(bool isGrade READ IsGrade CONSTANT)
    Q_PROPERTY(bool isCategory READ IsCategory CONSTANT)
    Q_PROPERTY(bool isNotFinalGrade READ IsNotFinalGrade CONSTANT)
    Q_PROPERTY(QString displayWeight READ DisplayWeight CONSTANT)
    Q_PROPERTY(QString displayGrade READ DisplayGrade NOTIFY gradeChanged)
    Q_PROPERTY(QString displayExactGrade READ DisplayExactGrade NOTIFY gradeChanged)
    Q_PROPERTY(bool isOverwritten READ IsOverwritten NOTIFY gradeChanged)
    Q_PROPERTY(QString gradeColor READ GradeColor NOTIFY gradeChanged)
    Q_PROPERTY(bool expandOnLoad READ ExpandOnLoad CONSTANT)
    Q_PROPERTY(QList<QObject*> grades READ GradeObjects NOTIFY gradesChanged)
    Q_PROPERTY(vellora::Command* changeGradeCommand READ ChangeGradeCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showLessonCommand READ ShowLessonCommand NOTIFY gradeChanged)

public:
    explicit StudentDetailGradeViewModel(GradingServices services, QObject* parent = nullptr);

    // Builds the whole subtree. Raises ArgumentError naming "student", "gradingRoot" or "course"
    // for the first of them that is missing.
    void Init(StudentDetailGradeViewModel* parent, const std::optional<vellora::Student>& student,
              const std::optional<vellora::Course>& course,
              std::shared_ptr<GradingCriteriaRecordAggregate> node);

    StudentDetailGradeViewModel* ParentEntry() const { return m_parent; }
    const GradingCriteriaRecordAggregate& Node() const { return *m_node; }
    const QList<StudentDetailGradeViewModel*>& Grades() const { return m_grades; }

    QString DisplayName() const { return m_node->Criteria.title.value_or(QString()); }
    QString Description() const;
    bool HasDescription() const { return !Description().isEmpty(); }
    bool HasNoDescription() const { return Description().isEmpty(); }
    QString Date() const;
    bool IsGrade() const { return !IsCategory(); }
    bool IsCategory() const { return m_node->Criteria.isCategory; }
    bool IsNotFinalGrade() const { return !m_node->Criteria.IsFinalScore(); }
    QString DisplayWeight() const { return QString::number(m_node->Criteria.weight); }
    QString DisplayGrade() const { return m_node->DisplayGrade.value_or(QStringLiteral("-")); }
    QString DisplayExactGrade() const { return m_node->RealGradeText.value_or(QString()); }
    bool IsOverwritten() const;
    QString GradeColor() const;
    bool ExpandOnLoad() const;

    // This entry and every entry above it, up to the final score.
    void Recalculate();
    // The entry's record read again from the store, then Recalculate: what follows a change.
    void Refresh();

    Command* ChangeGradeCommand();
    Command* ShowLessonCommand();

Q_SIGNALS:
    void gradeChanged();
    void gradesChanged();

private:
    QList<QObject*> GradeObjects() const { return {m_grades.begin(), m_grades.end()}; }
    QCoro::Task<void> ChangeGrade();
    QCoro::Task<void> ShowLesson();

    GradingServices m_services;
    QPointer<StudentDetailGradeViewModel> m_parent;
    vellora::Student m_student;
    vellora::Course m_course;
    std::shared_ptr<GradingCriteriaRecordAggregate> m_node;
    QList<StudentDetailGradeViewModel*> m_grades;
    Command* m_change = nullptr;
    Command* m_showLesson = nullptr;
};

// The grades of a student in one course term on the student page: the student's grading tree of
// the course, from the final score down.
class StudentDetailGradesViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> grades READ GradeObjects NOTIFY gradesChanged)

public:
    explicit StudentDetailGradesViewModel(GradingServices services, QObject* parent = nullptr);

    StudentCourseAggregate StudentCourse;
    std::optional<int> CourseId;

    // Reads the (cached) tree, calculates what is not calculated yet and builds the entries.
    // Without CourseId only announces the entries it has.
    void LoadGrades();
    int LoadedGradeCalculationBehavior() const { return m_loadedBehavior; }

    const QList<StudentDetailGradeViewModel*>& Grades() const { return m_grades; }

Q_SIGNALS:
    void gradesChanged();

private:
    QList<QObject*> GradeObjects() const { return {m_grades.begin(), m_grades.end()}; }

    GradingServices m_services;
    std::shared_ptr<StudentGradingTreeAggregate> m_tree;
    GradingSystemEnum m_system = GradingSystemEnum::Unknown;
    int m_loadedBehavior = 0;
    QList<StudentDetailGradeViewModel*> m_grades;
};

} // namespace vellora
