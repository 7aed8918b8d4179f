#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/grading/gradingservices.h"

#include "common/asynclock.h"
#include "models/appointment.h"
#include "models/attendance.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/gradingsystemenum.h"
#include "models/gradingsystemextensions.h"
#include "models/student.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace vellora {

class MenuItemViewModel;

// A student's grade for one criterion as the overwrite dialog, the performance grid and the
// student detail page see it: the calculated grade, and a grade of the teacher's own that
// replaces it (an overwritten grade) with its remark.
class GradeViewModel : public QObject, public IGradeOwner
{
    Q_OBJECT
    Q_PROPERTY(QString remarks READ Remarks WRITE SetRemarks NOTIFY remarksChanged)
    Q_PROPERTY(vellora::ChooseGradeViewModel* chooseOverwriteGrade READ ChooseOverwriteGrade CONSTANT)
    Q_PROPERTY(QString displayGrade READ DisplayGrade NOTIFY gradeChanged)
    Q_PROPERTY(QString displayRealGrade READ DisplayRealGrade NOTIFY gradeChanged)

public:
    explicit GradeViewModel(GradingServices services, QObject* parent = nullptr);

    // Raises ArgumentError when the student is no member of the course.
    void Init(const vellora::Course& course, const vellora::Student& student,
              const GradingCriteria& criteria);

    // Shows the overwrite dialog of the student's grade for the criterion, its view model a child
    // of `owner`; true once it has closed while the owner lives.
    static QCoro::Task<bool> ShowOverwriteDialog(GradingServices services, vellora::Course course,
                                                 vellora::Student student, GradingCriteria criteria,
                                                 QObject* owner);

    const vellora::Course& Course() const { return m_course; }
    const CourseMembership& Membership() const { return m_membership; }
    const GradingCriteria& Criteria() const { return m_criteria; }
    const std::optional<GradingRecord>& Record() const { return m_record; }
    QString Remarks() const { return m_remarks; }
    void SetRemarks(const QString& remarks);
    std::optional<int> OverwriteGrade() const { return m_overwriteGrade; }
    // A chooser over the scale with the no-grade entry, the current grade selected.
    ChooseGradeViewModel* ChooseOverwriteGrade();
    // Computed from the store on every read.
    QString DisplayGrade() const;
    QString DisplayRealGrade() const;

    // Stores the grade and saves at once.
    QCoro::Task<void> SetGrade(std::optional<int> grade) override;
    // Points cannot be an overwritten grade: raises NotImplementedError.
    QCoro::Task<void> SetPoints(std::optional<float> points) override;
    Command* ConfirmOverwriteGradeCommand();

Q_SIGNALS:
    void remarksChanged();
    void overwriteGradeChanged();
    void gradeChanged();

private:
    double CumulativeGrade() const;
    QCoro::Task<void> ConfirmOverwriteGrade();

    GradingServices m_services;
    vellora::Course m_course;
    vellora::Student m_student;
    GradingCriteria m_criteria;
    CourseMembership m_membership;
    GradingSystemEnum m_system = GradingSystemEnum::Unknown;
    std::optional<GradingKey> m_key;
    std::optional<vellora::Appointment> m_appointment;
    std::optional<vellora::Attendance> m_attendance;
    std::optional<GradingRecord> m_record;
    QString m_remarks;
    std::optional<int> m_overwriteGrade;
    ChooseGradeViewModel* m_chooser = nullptr;
    Command* m_confirm = nullptr;
};

// An overwritten grade saved for a given criterion and membership, announced on "GradeChanged".
// No page of the program makes one; the grades page of a student still follows its message.
class OverwriteGradeViewModel : public QObject, public IGradeOwner
{
    Q_OBJECT

public:
    explicit OverwriteGradeViewModel(GradingServices services, QObject* parent = nullptr);

    GradingCriteria Criteria;
    CourseMembership Membership;
    QString Remarks;

    const std::optional<GradingRecord>& Record() const { return m_record; }
    std::optional<int> OverwriteGrade() const { return m_overwriteGrade; }
    QCoro::Task<void> SetGrade(std::optional<int> grade) override;
    QCoro::Task<void> SetPoints(std::optional<float> points) override;
    Command* ConfirmOverwriteGradeCommand();

private:
    QCoro::Task<void> ConfirmOverwriteGrade();

    GradingServices m_services;
    std::optional<GradingRecord> m_record;
    std::optional<int> m_overwriteGrade;
    Command* m_confirm = nullptr;
};

// Removing an overwritten grade is the command of a grades row; this type only keeps the name
// the view-model table lists.
class RemoveOverwrittenGradeViewModel : public QObject
{
    Q_OBJECT

public:
    explicit RemoveOverwrittenGradeViewModel(GradingServices services, QObject* parent = nullptr)
        : QObject(parent)
        , m_services(services)
    {}

private:
    GradingServices m_services;
};

class StudentInCourseGradesViewModel;

// What one load of a student's grades read, off the GUI thread: the course's criteria in tree
// order with the student's record, the key and the lesson the grade was given in of each listed
// one.
struct StudentGradeRows
{
    std::optional<CourseMembership> Membership;
    struct Row
    {
        GradingCriteria Criteria;
        std::optional<GradingRecord> Record;
        std::optional<GradingKey> Key;
        // Read with the rows: its search through the school's records took much of a shown row's
        // making on the GUI thread.
        std::optional<vellora::Appointment> Lesson;
    };
    // Shared so that the nodes' triples keep pointing at the same rows while a node lives.
    std::shared_ptr<const std::vector<Row>> Rows;
};

// One row of a student's grades in a course: a category with its calculated (or overwritten)
// grade, or a graded item with the student's grade and the day it was given.
class StudentInCourseGradeNodeViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int level READ Level CONSTANT)
    Q_PROPERTY(QString displayTitle READ DisplayTitle CONSTANT)
    Q_PROPERTY(QString displaySubTitle READ DisplaySubTitle CONSTANT)
    Q_PROPERTY(bool isCategory READ IsCategory CONSTANT)
    Q_PROPERTY(bool isFinalScore READ IsFinalScore CONSTANT)
    Q_PROPERTY(QString displayWeight READ DisplayWeight CONSTANT)
    Q_PROPERTY(QString color READ Color CONSTANT)
    Q_PROPERTY(QString displayDate READ DisplayDate CONSTANT)
    Q_PROPERTY(QString remarks READ Remarks NOTIFY recordChanged)
    Q_PROPERTY(bool hasRemark READ HasRemark NOTIFY recordChanged)
    Q_PROPERTY(bool isOverwritten READ IsOverwritten NOTIFY recordChanged)
    Q_PROPERTY(QString gradeColor READ GradeColor NOTIFY recordChanged)
    Q_PROPERTY(QString displayGrade READ DisplayGrade CONSTANT)
    Q_PROPERTY(QString displayRealGrade READ DisplayRealGrade CONSTANT)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(vellora::Command* showGradeCommand READ ShowGradeCommand CONSTANT)
    Q_PROPERTY(vellora::Command* editRemarkCommand READ EditRemarkCommand CONSTANT)

public:
    explicit StudentInCourseGradeNodeViewModel(GradingServices services, QObject* parent = nullptr);

    // The owner is held weakly; the rows are the owner's load this node belongs to.
    void Init(StudentInCourseGradesViewModel* owner, const vellora::Course& course,
              const CourseMembership& membership,
              std::shared_ptr<const std::vector<StudentGradeRows::Row>> rows, int index);

    const vellora::Course& Course() const { return m_course; }
    const GradingCriteria& Criteria() const;
    const std::optional<GradingRecord>& Record() const { return m_record; }
    int Level() const { return Criteria().Level - 1; }
    QString DisplayTitle() const { return Criteria().title.value_or(QString()); }
    QString DisplaySubTitle() const { return Criteria().description.value_or(QString()); }
    bool IsCategory() const { return Criteria().isCategory; }
    bool IsFinalScore() const { return Criteria().IsFinalScore(); }
    QString DisplayWeight() const { return QString::number(Criteria().weight); }
    QString Color() const { return m_course.courseColor.value_or(QString()); }
    QString DisplayDate();
    QString Remarks() const;
    bool HasRemark() const;
    bool IsOverwritten() const;
    QString GradeColor() const;
    QString DisplayGrade();
    QString DisplayRealGrade();
    // A new list on every read.
    QList<MenuItemViewModel*> MenuItems();

    // The lesson the grade was given in, as the load read it.
    const std::optional<vellora::Appointment>& Appointment() const;

    Command* ShowGradeCommand();
    Command* OverwriteGradeCommand();
    Command* RemoveOverwrittenGradeCommand();
    Command* EditRemarkCommand();

Q_SIGNALS:
    void recordChanged();

private:
    void ComputeGrade();
    QVariantList MenuItemObjects();
    QCoro::Task<void> ShowGrade();
    QCoro::Task<void> OverwriteGrade();
    QCoro::Task<void> RemoveOverwrittenGrade();
    QCoro::Task<void> EditRemark();
    void AnnounceChanged();

    GradingServices m_services;
    QPointer<StudentInCourseGradesViewModel> m_owner;
    vellora::Course m_course;
    CourseMembership m_membership;
    std::shared_ptr<const std::vector<StudentGradeRows::Row>> m_rows;
    int m_index = 0;
    std::optional<GradingRecord> m_record;
    GradingSystemEnum m_system = GradingSystemEnum::Unknown;
    QString m_displayGrade;
    QString m_displayRealGrade;
    Command* m_show = nullptr;
    Command* m_overwrite = nullptr;
    Command* m_removeOverwritten = nullptr;
    Command* m_editRemark = nullptr;
};

// A student's grades in one course along the course's grading tree: every category, and every
// graded item the student has a grade, points or a remark for. Reloads when a grade of the course
// changes.
class StudentInCourseGradesViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList gradeNodes READ GradeNodeObjects NOTIFY gradeNodesChanged)
    Q_PROPERTY(bool isLoading READ IsLoading NOTIFY isLoadingChanged)

public:
    explicit StudentInCourseGradesViewModel(GradingServices services, QObject* parent = nullptr);
    ~StudentInCourseGradesViewModel() override;

    vellora::Student Student;
    vellora::Course Course;

    // Reads everything again off the GUI thread; loads run one after the other.
    QCoro::Task<void> LoadGrades();
    // The same without awaiting it; a failure is logged.
    void StartLoadGrades();

    const QList<StudentInCourseGradeNodeViewModel*>& GradeNodes() const { return m_nodes; }
    bool IsLoading() const { return m_isLoading; }
    // The triples of the current load, for the grade arithmetic of its nodes.
    const std::vector<GradingNodeTriple>& Triples() const { return m_triples; }

    // What a load reads, without any view model: also the benchmark's entry.
    static StudentGradeRows
    ReadRows(const StoreReads<CourseReads, AppointmentReads, GradingReads, AttendanceReads>& data,
             int courseId, int studentId);

Q_SIGNALS:
    void gradeNodesChanged();
    void isLoadingChanged();

private:
    QVariantList GradeNodeObjects() const;
    void SetIsLoading(bool loading);
    void Apply(StudentGradeRows rows);

    GradingServices m_services;
    AsyncLock m_lock;
    bool m_isLoading = false;
    std::shared_ptr<const std::vector<StudentGradeRows::Row>> m_rows;
    std::vector<GradingNodeTriple> m_triples;
    QList<StudentInCourseGradeNodeViewModel*> m_nodes;
};

} // namespace vellora
