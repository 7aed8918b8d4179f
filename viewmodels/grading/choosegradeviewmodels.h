#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/grading/gradingservices.h"

#include "common/datetime.h"
#include "models/appointment.h"
#include "models/attendance.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/gradingsystemenum.h"
#include "models/student.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class StudentViewModel;

// Whoever the grade chooser saves for: a student's grade in a lesson, or a category's
// overwritten grade.
class IGradeOwner
{
public:
    virtual ~IGradeOwner() = default;
    virtual QCoro::Task<void> SetGrade(std::optional<int> grade) = 0;
    virtual QCoro::Task<void> SetPoints(std::optional<float> points) = 0;
};

class ChooseGradeViewModel;

// One button of the grade chooser: a grade of the scale, or no grade.
class GradeToChooseViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayGrade READ DisplayGrade CONSTANT)
    Q_PROPERTY(QString gradeColor READ GradeColor NOTIFY isSelectedChanged)
    Q_PROPERTY(bool isSelected READ IsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(vellora::Command* chooseGradeCommand READ ChooseGradeCommand CONSTANT)

public:
    GradeToChooseViewModel(ChooseGradeViewModel* chooser, GradingSystemEnum system, std::optional<int> grade,
                           QString color, IContentDialogService& dialogs, QObject* parent = nullptr);

    std::optional<int> Grade() const { return m_grade; }
    QString DisplayGrade() const;
    bool IsSelected() const { return m_isSelected; }
    void SetIsSelected(bool selected);
    // The chooser's colour while selected, else grey.
    QString GradeColor() const;
    Command* ChooseGradeCommand() const { return m_choose; }

Q_SIGNALS:
    void isSelectedChanged();

private:
    QCoro::Task<void> Choose();

    QPointer<ChooseGradeViewModel> m_chooser;
    GradingSystemEnum m_system;
    std::optional<int> m_grade;
    QString m_color;
    IContentDialogService& m_dialogs;
    bool m_isSelected = false;
    Command* m_choose = nullptr;
};

// The grades of a scale as buttons, best first, the no-grade entry last, laid out in as many
// columns as the scale calls for.
class ChooseGradeViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList possibleGrades READ PossibleGradeObjects CONSTANT)
    Q_PROPERTY(int columns READ Columns CONSTANT)

public:
    explicit ChooseGradeViewModel(IContentDialogService& dialogs, QObject* parent = nullptr);

    // An absent owner keeps the one before.
    void Init(IGradeOwner* owner, GradingSystemEnum system, std::optional<int> current, bool withNoGrade,
              const QString& color);
    QCoro::Task<void> SetGrade(std::optional<int> grade);

    GradingSystemEnum GradingSystem() const { return m_system; }
    const QList<GradeToChooseViewModel*>& PossibleGrades() const { return m_grades; }
    int Columns() const { return ColumnsOf(m_system); }
    // 3 for the German school scales, 6 for the tertiary, 5 for the Austrian tendency and quarter
    // scales and percent, 4 for every other.
    static int ColumnsOf(GradingSystemEnum system);

private:
    QVariantList PossibleGradeObjects() const;

    IContentDialogService& m_dialogs;
    IGradeOwner* m_owner = nullptr;
    GradingSystemEnum m_system = GradingSystemEnum::Unknown;
    QList<GradeToChooseViewModel*> m_grades;
};

// Points for an item graded through a grading key, kept between 0 and the item's maximum.
class ChoosePointsViewModel : public QObject
{
    Q_OBJECT
    // The points in the program's language; a text that is no number is refused and the accept
    // command cannot run until the text is one again.
    Q_PROPERTY(QString pointsText READ PointsText WRITE SetPointsText NOTIFY pointsChanged)
    Q_PROPERTY(double points READ PointsValue NOTIFY pointsChanged)
    Q_PROPERTY(bool isValid READ IsValid NOTIFY pointsChanged)
    Q_PROPERTY(vellora::Command* acceptPointChangeCommand READ AcceptPointChangeCommand CONSTANT)

public:
    ChoosePointsViewModel(IGradeOwner* owner, const GradingCriteria& item,
                          const std::optional<GradingKey>& key, std::optional<float> points,
                          IContentDialogService& dialogs, QObject* parent = nullptr);

    float Points() const { return m_points; }
    double PointsValue() const { return m_points; }
    // None counts as 0; the value is clamped to 0..the item's maximum.
    void SetPoints(std::optional<float> points);
    QString PointsText() const;
    void SetPointsText(const QString& text);
    bool IsValid() const { return m_isValid; }
    int MaximumPoints() const { return m_maximum; }
    Command* AcceptPointChangeCommand() const { return m_accept; }

Q_SIGNALS:
    void pointsChanged();

private:
    QCoro::Task<void> Accept();

    IGradeOwner* m_owner;
    IContentDialogService& m_dialogs;
    int m_maximum = 0;
    float m_points = 0;
    bool m_isValid = true;
    QString m_invalidText;
    Command* m_accept = nullptr;
};

// One student's grade for one graded item as a lesson sees it: the grade text, the remark, the
// attendance marks and the chooser in which the teacher picks a grade or enters points, removes
// the grade, or steps to the previous or next student while grading a whole class.
class StudentInCourseAppointmentGradeViewModel : public QObject, public IGradeOwner
{
    Q_OBJECT
    Q_PROPERTY(QString displayTitle READ DisplayTitle CONSTANT)
    Q_PROPERTY(QString displayGrade READ DisplayGrade NOTIFY gradeChanged)
    Q_PROPERTY(QString studentDisplayName READ StudentDisplayName CONSTANT)
    Q_PROPERTY(QString studentInitials READ StudentInitials CONSTANT)
    Q_PROPERTY(bool hasBeenExamined READ HasBeenExamined NOTIFY gradeChanged)
    Q_PROPERTY(bool isExcused READ IsExcused NOTIFY attendanceChanged)
    Q_PROPERTY(bool isMissing READ IsMissing NOTIFY attendanceChanged)
    Q_PROPERTY(QString color READ Color CONSTANT)
    Q_PROPERTY(QString remarks READ Remarks WRITE SetRemarks NOTIFY remarksChanged)
    Q_PROPERTY(QString remarksIcon READ RemarksIcon NOTIFY remarksChanged)
    Q_PROPERTY(bool useGradingKey READ UseGradingKey CONSTANT)
    Q_PROPERTY(vellora::ChooseGradeViewModel* chooseGrade READ ChooseGrade NOTIFY gradeChanged)
    Q_PROPERTY(vellora::ChoosePointsViewModel* choosePoints READ ChoosePoints NOTIFY gradeChanged)
    Q_PROPERTY(bool allowNavigation READ AllowNavigation NOTIFY allowNavigationChanged)
    Q_PROPERTY(vellora::Command* removeGradeCommand READ RemoveGradeCommand CONSTANT)
    Q_PROPERTY(vellora::Command* gradePreviousStudentCommand READ GradePreviousStudentCommand CONSTANT)
    Q_PROPERTY(vellora::Command* gradeNextStudentCommand READ GradeNextStudentCommand CONSTANT)
    Q_PROPERTY(vellora::Command* chooseGradeCommand READ ChooseGradeCommand CONSTANT)
    Q_PROPERTY(vellora::Command* editRemarkCommand READ EditRemarkCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showCommand READ ShowCommand CONSTANT)
    Q_PROPERTY(vellora::StudentViewModel* studentVM READ StudentVM CONSTANT)
    Q_PROPERTY(bool isSelected READ IsSelected WRITE SetIsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(bool hasBeenExaminedAtAll READ HasBeenExaminedAtAll NOTIFY gradeChanged)
    Q_PROPERTY(QString gradeDateShortExaminationDateString READ GradeDateShortExaminationDateString NOTIFY
                   gradeChanged)

public:
    // How a chooser ended.
    enum Result
    {
        NoResult = 0,
        NextStudent = 1,
        PreviousStudent = 2,
        GradeSaved = 3,
    };

    explicit StudentInCourseAppointmentGradeViewModel(GradingServices services, QObject* parent = nullptr);
    ~StudentInCourseAppointmentGradeViewModel() override;

    void Init(const vellora::Course& course, const std::optional<vellora::Appointment>& appointment,
              const vellora::Student& student, const std::optional<vellora::Attendance>& attendance,
              const GradingCriteria& criteria, const std::optional<GradingRecord>& record,
              const CourseMembership& membership);

    // What Init takes over: read on a worker thread, so that the row itself is made on the thread
    // it lives on.
    struct Loaded
    {
        vellora::Student Student;
        std::optional<vellora::Attendance> Attendance;
        GradingCriteria Criteria;
        std::optional<GradingRecord> Record;
        CourseMembership Membership;
        std::optional<GradingKey> Key;
        std::optional<DateTime> ExaminedAt;
    };

    // What Update takes over: read on a worker thread, applied on the thread of the row.
    struct Refresh
    {
        std::optional<vellora::Appointment> Appointment;
        std::optional<vellora::Attendance> Attendance;
        std::optional<GradingCriteria> Criteria;
        std::optional<GradingRecord> Record;
        std::optional<GradingKey> Key;
        std::optional<DateTime> ExaminedAt;
    };
    // Reads the student's record of the item at the attendance, the item's key and where the
    // student was first graded for it; no item reads no record.
    using ExamReads = StoreReads<AppointmentReads, GradingReads, AttendanceReads>;
    static Refresh ReadRefresh(const ExamReads& data, const CourseMembership& membership,
                               const std::optional<vellora::Appointment>& appointment,
                               const std::optional<vellora::Attendance>& attendance,
                               const std::optional<GradingCriteria>& criteria);
    // Reads the item's key and where the student was first graded for it.
    static Loaded Read(const ExamReads& data, const vellora::Student& student,
                       const std::optional<vellora::Attendance>& attendance, const GradingCriteria& criteria,
                       const std::optional<GradingRecord>& record, const CourseMembership& membership);
    void Init(const vellora::Course& course, const std::optional<vellora::Appointment>& appointment,
              Loaded loaded);
    // Takes the read data over; UpdateUI announces it.
    void Update(Refresh refresh);
    void UpdateUI();
    // The record is gone (deleted elsewhere): the row shows no grade.
    void DropRecord();

    const std::optional<GradingRecord>& Record() const { return m_record; }
    const vellora::Student& GetStudent() const { return m_student; }
    const CourseMembership& Membership() const { return m_membership; }
    const std::optional<vellora::Attendance>& GetAttendance() const { return m_attendance; }
    const GradingCriteria& GetCriteria() const { return m_criteria; }
    // The student view model comes from the factory on first read; without one, from the services'.
    void SetStudentFactory(std::function<std::unique_ptr<StudentViewModel>()> create);
    StudentViewModel* StudentVM();
    bool IsSelected() const { return m_isSelected; }
    void SetIsSelected(bool selected);
    // Whether the student has a record of the item linked to a lesson, at this lesson or another.
    bool HasBeenExaminedAtAll() const { return m_examinedAt.has_value(); }
    // "Graded at Tue, 3. Nov" for that lesson; empty without one.
    QString GradeDateShortExaminationDateString() const;
    QString DisplayTitle() const { return m_criteria.title.value_or(QString()); }
    QString DisplayGrade() const;
    QString StudentDisplayName() const;
    QString StudentInitials() const;
    std::optional<int> Grade() const { return m_record ? m_record->grade : std::nullopt; }
    bool HasBeenExamined() const { return m_record.has_value(); }
    bool IsExcused() const;
    bool IsMissing() const;
    QString Color() const;
    QString Remarks() const { return m_remarks; }
    void SetRemarks(const QString& remarks);
    // The icon glyph of a remark, or of none.
    QString RemarksIcon() const;
    bool UseGradingKey() const { return m_criteria.gradingKeyFk.has_value(); }
    ChooseGradeViewModel* ChooseGrade();
    ChoosePointsViewModel* ChoosePoints();
    bool AllowNavigation() const { return m_allowNavigation; }
    void SetAllowNavigation(bool allow);
    int ChooseGradeResult() const { return m_result; }
    void SetChooseGradeResult(int result) { m_result = result; }
    bool HasGradeChanged() const { return m_hasGradeChanged; }
    void SetHasGradeChanged(bool changed) { m_hasGradeChanged = changed; }

    // Opens the chooser and answers how it ended; a second call while it is open returns at once.
    QCoro::Task<int> ExecuteChooseGradeCommandAsync();
    QCoro::Task<void> SetGrade(std::optional<int> grade) override;
    QCoro::Task<void> SetPoints(std::optional<float> points) override;
    // What Enter in the points box does: accept the points and go on with the next student.
    Q_INVOKABLE void returnPressed();

    Command* ChooseGradeCommand();
    Command* RemoveGradeCommand();
    Command* EditRemarkCommand();
    Command* GradePreviousStudentCommand();
    Command* GradeNextStudentCommand();
    // The student's grades within this row's course: a student in several courses opens in the one
    // the lesson belongs to, not in the one his own view model would choose.
    Command* ShowCommand();

Q_SIGNALS:
    void gradeChanged();
    void attendanceChanged();
    void remarksChanged();
    void allowNavigationChanged();
    void isSelectedChanged();

private:
    void UpdateGrade();
    void DropChoosers();
    void Step(int result);
    int AttendanceId() const;
    QCoro::Task<void> RemoveGrade();
    QCoro::Task<void> EditRemark();

    GradingServices m_services;
    vellora::Course m_course;
    std::optional<vellora::Appointment> m_appointment;
    vellora::Student m_student;
    std::optional<vellora::Attendance> m_attendance;
    GradingCriteria m_criteria;
    std::optional<GradingRecord> m_record;
    int m_membershipId = 0;
    CourseMembership m_membership;
    GradingSystemEnum m_system = GradingSystemEnum::Unknown;
    std::optional<GradingKey> m_key;
    QString m_remarks;
    bool m_allowNavigation = false;
    int m_result = NoResult;
    bool m_hasGradeChanged = false;
    bool m_isChooserOpen = false;
    bool m_isEditingRemark = false;
    ChooseGradeViewModel* m_chooseGrade = nullptr;
    ChoosePointsViewModel* m_choosePoints = nullptr;
    Command* m_chooseCommand = nullptr;
    Command* m_remove = nullptr;
    Command* m_editRemark = nullptr;
    Command* m_previous = nullptr;
    Command* m_next = nullptr;
    Command* m_show = nullptr;
    std::optional<DateTime> m_examinedAt;
    bool m_isSelected = false;
    std::function<std::unique_ptr<StudentViewModel>()> m_createStudent;
    std::unique_ptr<StudentViewModel> m_studentVM;
};

} // namespace vellora
