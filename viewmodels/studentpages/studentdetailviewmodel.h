#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/detailviewmodel.h"
#include "viewmodels/courses/courseselectionviewmodel.h"
#include "viewmodels/grading/studentdetailgradesviewmodel.h"
#include "viewmodels/students/studentavatarviewmodel.h"
#include "viewmodels/students/studentdetailcontactinfoviewmodel.h"
#include "viewmodels/students/studentservices.h"
#include "viewmodels/students/studentviewmodel.h"

#include "models/attendanceaggregates.h"
#include "models/course.h"
#include "models/courseaggregate.h"
#include "models/student.h"
#include "models/studentlessonaggregate.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class ContactPresetsViewModel;
class CourseSelectionViewModel;
class IAttendancesDataService;
class IEmailService;
class IMessageBoxService;
class IGradingDataService;
class OptionsSettingsViewModel;
class ICourseMembershipDataService;
class IContentDialogService;
class MenuItemViewModel;
class Messenger;
class StudentDetailGradeViewModel;
class StudentDetailGradesViewModel;
class StudentDetailContactInfoViewModel;
class StudentDetailRemarkStatusViewModel;
class StudentViewModel;

// What the student detail pane edits and reads beyond the student itself; without it the pane
// shows the student's picture, name and courses only.
struct StudentDetailServices
{
    Messenger* messenger = nullptr;
    IContentDialogService* dialogs = nullptr;
    ICourseMembershipDataService* memberships = nullptr;
    IAttendancesDataService* attendances = nullptr;
    // One reusable remark of a lesson row, not yet given its remark.
    std::function<StudentDetailRemarkStatusViewModel*(QObject* parent)> createRemarkStatus;
    // The grades of a term, not yet given the student and the term; none offers no grades.
    std::function<StudentDetailGradesViewModel*(QObject* parent)> createGrades;
    // Whose grading trees are read again after another calculation mode or a page above changed
    // grades.
    IGradingDataService* gradingData = nullptr;
    // The calculation mode choice of the grades; none offers no choice.
    OptionsSettingsViewModel* options = nullptr;
    // What an e-mail line of the contact tab opens and the names its dialogs offer; without the
    // mail services an e-mail line does nothing.
    IEmailService* email = nullptr;
    IMessageBoxService* messageBoxes = nullptr;
    ContactPresetsViewModel* contactPresets = nullptr;
    // The picture of the header with its photo menu and the name dialog; what it lacks is taken
    // from the student's services.
    StudentAvatarServices avatars;
};

// One shown line of a term's grade tree: the grade entry, how deep it lies, and whether its
// children are shown.
class StudentDetailGradeRowViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vellora::StudentDetailGradeViewModel* grade READ Grade CONSTANT)
    Q_PROPERTY(int level READ Level CONSTANT)
    Q_PROPERTY(bool hasChildren READ HasChildren CONSTANT)
    Q_PROPERTY(bool isExpanded READ IsExpanded CONSTANT)

public:
    // toggle shows or hides the children of the row's grade.
    StudentDetailGradeRowViewModel(StudentDetailGradeViewModel* grade, int level, bool expanded,
                                   std::function<void(StudentDetailGradeRowViewModel*)> toggle,
                                   QObject* parent);

    StudentDetailGradeViewModel* Grade() const { return m_grade; }
    int Level() const { return m_level; }
    bool HasChildren() const;
    bool IsExpanded() const { return m_expanded; }
    Q_INVOKABLE void toggle();

private:
    std::function<void(StudentDetailGradeRowViewModel*)> m_toggle;
    StudentDetailGradeViewModel* m_grade;
    int m_level;
    bool m_expanded;
};

// How often a student got one reusable remark in a term: its icon, or its title where it has none.
class StudentDetailAttendanceRemarkStatusSumViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(QString icon READ Icon CONSTANT)
    Q_PROPERTY(bool hasIcon READ HasIcon CONSTANT)
    Q_PROPERTY(int sum READ Sum CONSTANT)

public:
    StudentDetailAttendanceRemarkStatusSumViewModel(const StudentRemarkStatusAggregate& sum, QObject* parent);

    QString Title() const { return m_sum.RemarkStatus.title.value_or(QString()); }
    QString Icon() const { return m_sum.Icon.value_or(QString()); }
    bool HasIcon() const { return m_sum.HasIcon; }
    int Sum() const { return m_sum.Count; }

private:
    StudentRemarkStatusAggregate m_sum;
};

// A student's absences, lateness, missing homework and material in one term, and how often each
// reusable remark was given.
class StudentDetailAttendanceSumViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int missingNoExcuseCount READ MissingNoExcuseCount NOTIFY sumsChanged)
    Q_PROPERTY(int missingWithExcuseCount READ MissingWithExcuseCount NOTIFY sumsChanged)
    Q_PROPERTY(int lateCount READ LateCount NOTIFY sumsChanged)
    Q_PROPERTY(int lateExcusedCount READ LateExcusedCount NOTIFY sumsChanged)
    Q_PROPERTY(int noMaterialCount READ NoMaterialCount NOTIFY sumsChanged)
    Q_PROPERTY(int noHomeworkCount READ NoHomeworkCount NOTIFY sumsChanged)
    Q_PROPERTY(QVariantList remarkStatuusSums READ RemarkStatuusSumObjects NOTIFY sumsChanged)

public:
    explicit StudentDetailAttendanceSumViewModel(QObject* parent = nullptr);

    // Raises ArgumentError ("studentAttendanceSum") without sums.
    void Init(std::shared_ptr<const StudentAttendanceSumAggregate> sums);

    int MissingNoExcuseCount() const { return m_sums ? m_sums->MissingNoExcuseCount : 0; }
    int MissingWithExcuseCount() const { return m_sums ? m_sums->MissingWithExcuseCount : 0; }
    int LateCount() const { return m_sums ? m_sums->LateCount : 0; }
    int LateExcusedCount() const { return m_sums ? m_sums->LateExcusedCount : 0; }
    int NoMaterialCount() const { return m_sums ? m_sums->NoMaterialCount : 0; }
    int NoHomeworkCount() const { return m_sums ? m_sums->NoHomeworkCount : 0; }
    const QList<StudentDetailAttendanceRemarkStatusSumViewModel*>& RemarkStatuusSums() const
    {
        return m_remarkSums;
    }

Q_SIGNALS:
    void sumsChanged();

private:
    QVariantList RemarkStatuusSumObjects() const;

    std::shared_ptr<const StudentAttendanceSumAggregate> m_sums;
    QList<StudentDetailAttendanceRemarkStatusSumViewModel*> m_remarkSums;
};

// One noteworthy lesson of a student: day, time, topic, the attendance's marks and reusable
// remarks; it opens the lesson.
class StudentDetailLessonViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayDate READ DisplayDate CONSTANT)
    Q_PROPERTY(QString displayTime READ DisplayTime CONSTANT)
    // Day and time as one text, the row's accessible name.
    Q_PROPERTY(QString displayDateTime READ DisplayDateTime CONSTANT)
    Q_PROPERTY(QString displayTitle READ DisplayTitle CONSTANT)
    Q_PROPERTY(QString courseColor READ CourseColor CONSTANT)
    // The day's colour: the course's, darkened until it reads on the card.
    Q_PROPERTY(QString dateColor READ DateColor CONSTANT)
    Q_PROPERTY(QString remark READ Remark CONSTANT)
    Q_PROPERTY(bool hasRemark READ HasRemark CONSTANT)
    Q_PROPERTY(bool isLate READ IsLate CONSTANT)
    Q_PROPERTY(bool isLateExcused READ IsLateExcused CONSTANT)
    Q_PROPERTY(bool isMissingWithoutExcuse READ IsMissingWithoutExcuse CONSTANT)
    Q_PROPERTY(bool isExcused READ IsExcused CONSTANT)
    Q_PROPERTY(bool isHomeworkMissing READ IsHomeworkMissing CONSTANT)
    Q_PROPERTY(bool isMaterialMissing READ IsMaterialMissing CONSTANT)
    // The marks that apply, in the order the row shows them; a row makes an icon only for these.
    Q_PROPERTY(QList<int> attendanceMarks READ AttendanceMarks CONSTANT)
    Q_PROPERTY(QVariantList remarkStatuus READ RemarkStatuusObjects CONSTANT)
    Q_PROPERTY(vellora::Command* openLessonCommand READ OpenLessonCommand CONSTANT)

public:
    enum AttendanceMark
    {
        Late,
        LateExcused,
        MissingWithoutExcuse,
        Excused,
        HomeworkMissing,
        MaterialMissing,
    };
    Q_ENUM(AttendanceMark)

    StudentDetailLessonViewModel(const StudentServices& services, const StudentDetailServices& detail,
                                 QObject* parent = nullptr);

    // dateColor: the course's colour as the day's text colour, worked out once for the term's
    // lessons; empty works it out for this lesson.
    void Init(const vellora::Course& term, const StudentLessonAggregate& lesson, QString dateColor = {});

    QString DisplayDate() const;
    // Start and end as two-digit hours and minutes: "08:05 - 08:50".
    QString DisplayTime() const;
    QString DisplayDateTime() const { return DisplayDate() + QLatin1Char(' ') + DisplayTime(); }
    QString DisplayTitle() const { return m_lesson.Appointment.descriptionShort.value_or(QString()); }
    QString CourseColor() const { return m_term.courseColor.value_or(QString()); }
    QString DateColor() const { return m_dateColor; }
    // The attendance's remark and the titles of its reusable remarks without icon.
    QString Remark() const { return m_lesson.RemarkText; }
    // A reusable remark without icon shows nowhere else, so it counts as a remark too.
    bool HasRemark() const { return !m_lesson.RemarkText.isEmpty(); }
    bool IsLate() const { return m_lesson.IsLate(); }
    bool IsLateExcused() const { return m_lesson.IsLateExcused(); }
    bool IsMissingWithoutExcuse() const { return m_lesson.IsMissingWithoutExcuse(); }
    bool IsExcused() const { return m_lesson.IsExcused(); }
    bool IsHomeworkMissing() const { return m_lesson.Attendance.homeworkMissing; }
    bool IsMaterialMissing() const { return m_lesson.Attendance.materialsMissing; }
    QList<int> AttendanceMarks() const;
    const QList<StudentDetailRemarkStatusViewModel*>& RemarkStatuus() const { return m_remarkStatuus; }

    // Opens the lesson page on this lesson of the term ("term id___lesson id").
    QCoro::Task<void> OpenLesson();
    Command* OpenLessonCommand();

private:
    QVariantList RemarkStatuusObjects() const;

    StudentServices m_services;
    StudentDetailServices m_detail;
    vellora::Course m_term;
    StudentLessonAggregate m_lesson;
    QString m_dateColor;
    QList<StudentDetailRemarkStatusViewModel*> m_remarkStatuus;
    Command* m_open = nullptr;
};

// The noteworthy lessons of a student in one term (a remark or any attendance but present),
// earliest first.
class StudentDetailLessonsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList lessons READ LessonObjects NOTIFY lessonsChanged)

public:
    StudentDetailLessonsViewModel(const StudentServices& services, const StudentDetailServices& detail,
                                  const StudentCourseAggregate& studentCourse, const vellora::Course& term,
                                  QObject* parent = nullptr);

    void LoadLessons();
    const QList<StudentDetailLessonViewModel*>& Lessons() const { return m_lessons; }

Q_SIGNALS:
    void lessonsChanged();

private:
    QVariantList LessonObjects() const;

    StudentServices m_services;
    StudentDetailServices m_detail;
    StudentCourseAggregate m_studentCourse;
    vellora::Course m_term;
    QList<StudentDetailLessonViewModel*> m_lessons;
};

// One term of the student's chosen course: its title and menu, the student's remark in the
// course, attendance sums, grades and noteworthy lessons.
class StudentDetailTermViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(QString remarks READ Remarks NOTIFY remarksChanged)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(vellora::StudentDetailGradesViewModel* grades READ Grades CONSTANT)
    Q_PROPERTY(vellora::StudentDetailAttendanceSumViewModel* attendanceSum READ AttendanceSum CONSTANT)
    Q_PROPERTY(vellora::StudentDetailLessonsViewModel* lessons READ Lessons CONSTANT)
    Q_PROPERTY(vellora::Command* editRemarksCommand READ EditRemarksCommand CONSTANT)
    Q_PROPERTY(vellora::Command* removeStudentFromCourseCommand READ RemoveStudentFromCourseCommand CONSTANT)
    // The grade tree's shown lines, from the final grade down; a category's children follow it
    // while it is expanded (at first those whose children are categories).
    Q_PROPERTY(QVariantList gradeRows READ GradeRowObjects NOTIFY gradeRowsChanged)
    Q_PROPERTY(vellora::OptionsSettingsViewModel* options READ Options CONSTANT)
    // Why the grades or the lessons could not be read; empty when they were.
    Q_PROPERTY(QString gradesError READ GradesError NOTIFY gradesErrorChanged)
    Q_PROPERTY(QString lessonsError READ LessonsError NOTIFY lessonsErrorChanged)

public:
    StudentDetailTermViewModel(const StudentServices& services, const StudentDetailServices& detail,
                               QObject* parent = nullptr);

    void Init(const StudentCourseAggregate& studentCourse, const vellora::Course& term);

    const vellora::Course& Course() const { return m_term; }
    QString Title() const { return m_title; }
    QString Remarks() const { return m_remarks; }
    // "Remove from course/class", made on first read and kept.
    const QList<MenuItemViewModel*>& MenuItems();
    // Made and loaded on first read and kept; none without its services.
    StudentDetailGradesViewModel* Grades();
    StudentDetailAttendanceSumViewModel* AttendanceSum();
    StudentDetailLessonsViewModel* Lessons();

    const QList<StudentDetailGradeRowViewModel*>& GradeRows();
    // Shows or hides the children of the row's grade.
    Q_INVOKABLE void toggleExpanded(QObject* row);
    // Where the term keeps the open and closed categories (by grading criterion); the pane hands
    // in one for all its terms. Set before the rows are first read.
    void KeepExpandedIn(std::shared_ptr<QHash<int, bool>> expanded) { m_expanded = std::move(expanded); }
    OptionsSettingsViewModel* Options() const { return m_detail.options; }
    // The calculation mode may have changed: the grades are read again under it, unless they were
    // read under it already.
    Q_INVOKABLE void gradeCalculationChosen();
    QString GradesError() const { return m_gradesError; }
    QString LessonsError() const { return m_lessonsError; }

    // Asks for the student's remark in this term and stores it.
    QCoro::Task<void> EditRemarks();
    // Asks, takes the student out of this term and has the student lists read again.
    QCoro::Task<void> RemoveStudentFromCourse();
    Command* EditRemarksCommand();
    Command* RemoveStudentFromCourseCommand();

Q_SIGNALS:
    void remarksChanged();
    void gradeRowsChanged();
    void gradesErrorChanged();
    void lessonsErrorChanged();

private:
    QVariantList MenuItemObjects();
    QVariantList GradeRowObjects();
    void ReadRemarks();
    // Reads the grades and drops the shown lines; the caller announces them.
    void LoadGrades();
    void AddGradeRows(StudentDetailGradeViewModel* grade, int level,
                      QList<StudentDetailGradeRowViewModel*>& rows);

    StudentServices m_services;
    StudentDetailServices m_detail;
    StudentCourseAggregate m_studentCourse;
    vellora::Course m_term;
    QString m_title;
    QString m_remarks;
    std::optional<QList<MenuItemViewModel*>> m_menuItems;
    StudentDetailGradesViewModel* m_grades = nullptr;
    StudentDetailAttendanceSumViewModel* m_attendanceSum = nullptr;
    StudentDetailLessonsViewModel* m_lessons = nullptr;
    std::optional<QList<StudentDetailGradeRowViewModel*>> m_gradeRows;
    // The expanded state the teacher chose, by grading criterion, kept when the tree is read again.
    std::shared_ptr<QHash<int, bool>> m_expanded = std::make_shared<QHash<int, bool>>();
    QString m_gradesError;
    QString m_lessonsError;
    Command* m_editRemarks = nullptr;
    Command* m_remove = nullptr;
};

// The head of the student detail: the picture with its photo menu, the name with its dialog, and
// the choice among the student's courses.
class StudentDetailHeaderViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vellora::CourseSelectionViewModel* courseSelection READ CourseSelection CONSTANT)
    Q_PROPERTY(vellora::StudentAvatarViewModel* avatar READ Avatar CONSTANT)

public:
    StudentDetailHeaderViewModel(Messenger* messenger, const StudentCourseAggregate& studentCourse,
                                 StudentAvatarServices avatars, QObject* parent = nullptr);

    // Made on first read and kept.
    CourseSelectionViewModel* CourseSelection();
    // Made on first read and kept.
    StudentAvatarViewModel* Avatar();

private:
    Messenger* m_messenger;
    StudentCourseAggregate m_studentCourse;
    StudentAvatarServices m_avatars;
    CourseSelectionViewModel* m_courseSelection = nullptr;
    StudentAvatarViewModel* m_avatar = nullptr;
};

// The pane beside the student list: the selected student's picture, name, courses and general
// remark, and the terms of the chosen course. At first the term the student is in now (or his
// first term of the course) is shown; a command adds his other terms of the course.
class StudentDetailViewModel : public DetailViewModel
{
    Q_OBJECT
    Q_PROPERTY(vellora::StudentViewModel* student READ Student CONSTANT)
    // The student's courses (CourseViewModel), in their colours.
    Q_PROPERTY(QVariantList courses READ CourseObjects CONSTANT)
    Q_PROPERTY(vellora::StudentDetailHeaderViewModel* header READ Header CONSTANT)
    Q_PROPERTY(QVariantList terms READ TermObjects NOTIFY termsChanged)
    Q_PROPERTY(bool hasUnloadedTerms READ HasUnloadedTerms NOTIFY hasUnloadedTermsChanged)
    Q_PROPERTY(QString studentRemarks READ StudentRemarks NOTIFY studentRemarksChanged)
    // Whether the pane can edit (remarks, terms); a pane without its services only shows.
    Q_PROPERTY(bool canEdit READ CanEdit CONSTANT)
    Q_PROPERTY(vellora::Command* loadAllTermsCommand READ LoadAllTermsCommand CONSTANT)
    Q_PROPERTY(vellora::Command* editStudentRemarksCommand READ EditStudentRemarksCommand CONSTANT)
    // The contact tab; none on a pane that cannot edit.
    Q_PROPERTY(vellora::StudentDetailContactInfoViewModel* contactInfo READ ContactInfo CONSTANT)

public:
    StudentDetailViewModel(const StudentServices& services, const vellora::Student& student,
                           QObject* parent = nullptr);
    StudentDetailViewModel(const StudentServices& services, StudentDetailServices detail,
                           const vellora::Student& student, QObject* parent = nullptr);
    ~StudentDetailViewModel() override;

    StudentViewModel* Student() const { return m_student; }
    QVariantList CourseObjects() const;
    bool CanEdit() const { return m_detail.dialogs != nullptr && m_detail.messenger != nullptr; }

    // Takes the student with his course chains and shows the first chain. Raises ArgumentError
    // ("studentCourse") for an aggregate without a student.
    void Init(const StudentCourseAggregate& studentCourse);
    const StudentCourseAggregate& StudentCourse() const { return m_studentCourse; }
    // Shows the chain: the running term when the student is in it, else his first term of it.
    void SelectCourse(std::shared_ptr<const CourseAggregate> entry);
    const CourseAggregate* SelectedCourse() const { return m_selectedCourse.get(); }
    // Shows the chain whose running course has this id, its terms made anew; a course of none of
    // the student's chains changes nothing.
    void ShowCourse(int courseId);
    const std::optional<vellora::Course>& ShownTerm() const { return m_shownTerm; }
    // Another of the student's terms of the chain can be added.
    bool HasUnloadedTerms() const { return m_hasUnloadedTerms; }
    StudentDetailHeaderViewModel* Header();
    // The shown term first, then those LoadAllTerms added; made on first read.
    const QList<StudentDetailTermViewModel*>& Terms();
    // Appends the student's other terms of the chain in the chain's order, each once.
    void LoadAllTerms();
    QString StudentRemarks() const;
    // Asks for the student's general remark and stores it.
    QCoro::Task<void> EditStudentRemarks();
    Command* LoadAllTermsCommand();
    Command* EditStudentRemarksCommand();
    // Made on first read and kept; none when the pane cannot edit.
    StudentDetailContactInfoViewModel* ContactInfo();
    // Where the pane keeps the categories opened and closed in its terms, by grading criterion:
    // the list hands in the one of the student, so that a pane made anew for him (after an edit,
    // a deleted grade, a page above that changed grades) opens them as the one before. Called
    // before its terms are first read.
    void KeepExpandedGradesIn(std::shared_ptr<QHash<int, bool>> expanded)
    {
        m_expandedGrades = std::move(expanded);
    }

Q_SIGNALS:
    void termsChanged();
    void hasUnloadedTermsChanged();
    void studentRemarksChanged();

private:
    QVariantList TermObjects();
    void SetHasUnloadedTerms(bool value);
    StudentDetailTermViewModel* MakeTerm(const vellora::Course& term);

    StudentServices m_services;
    StudentDetailServices m_detail;
    StudentViewModel* m_student;
    StudentCourseAggregate m_studentCourse;
    std::shared_ptr<const CourseAggregate> m_selectedCourse;
    std::optional<vellora::Course> m_shownTerm;
    bool m_hasUnloadedTerms = false;
    std::optional<QList<StudentDetailTermViewModel*>> m_terms;
    // The categories opened and closed in any of the terms, by grading criterion.
    std::shared_ptr<QHash<int, bool>> m_expandedGrades = std::make_shared<QHash<int, bool>>();
    StudentDetailHeaderViewModel* m_header = nullptr;
    StudentDetailContactInfoViewModel* m_contactInfo = nullptr;
    Command* m_loadAllTerms = nullptr;
    Command* m_editStudentRemarks = nullptr;
};

} // namespace vellora
