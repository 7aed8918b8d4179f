#pragma once

#include "viewmodels/common/ipage.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/grading/studentgradesviewmodels.h"
#include "viewmodels/students/studentviewmodel.h"

#include "contracts/navigationeventargs.h"
#include "models/course.h"
#include "models/student.h"

#include "contracts/storereads.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <optional>

namespace vellora {

class Command;
class CourseViewModel;
class ICommandService;
class ILogger;
class INavigationService;
class IRequestScopeFactory;
class Messenger;
class OptionsSettingsViewModel;
class StudentInCourseGradesViewModel;
class StudentInCourseViewModel;
class StudentViewModel;

// What the student page works with.
struct StudentPageServices
{
    StoreReads<StudentReads, CourseReads> data;
    ICommandService& commands;
    INavigationService& navigation;
    Messenger& messenger;
    IRequestScopeFactory& factory;
    ILogger* logger = nullptr;
    // The grade calculation choice of the grades tab; without it the tab offers none.
    OptionsSettingsViewModel* options = nullptr;
};

// The page of one student, as a rule within one course, in four tabs: grades, remarks, lessons and
// contact info. The parameter is the course id, "___" and the student id, optionally followed by
// "___" and a sub-page key; or the student id alone, which shows the student without a course (no
// grades or lessons tab). The navigation bar's arrows move to the course's previous and next
// student, its context button opens the course chooser; only the page in front answers them.
//
// The remark boxes edit drafts; a draft is stored when its box loses the focus, before another
// student is shown and when the page goes away, and only when it differs from the stored remark.
class StudentPageViewModel : public QObject, public IPage, public INavigationViewModel
{
    Q_OBJECT
    Q_PROPERTY(vellora::StudentViewModel* student READ Student NOTIFY studentChanged)
    Q_PROPERTY(vellora::StudentInCourseViewModel* studentInCourse READ StudentInCourse NOTIFY studentChanged)
    Q_PROPERTY(bool hasStudent READ HasStudent NOTIFY studentChanged)
    Q_PROPERTY(bool hasCourse READ HasCourse NOTIFY studentChanged)
    Q_PROPERTY(vellora::StudentInCourseGradesViewModel* grades READ Grades NOTIFY studentChanged)
    Q_PROPERTY(vellora::OptionsSettingsViewModel* options READ Options CONSTANT)
    Q_PROPERTY(int selectedTab READ SelectedTab WRITE SetSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QString remarkDraft READ RemarkDraft WRITE SetRemarkDraft NOTIFY remarkDraftChanged)
    Q_PROPERTY(QString courseRemarkDraft READ CourseRemarkDraft WRITE SetCourseRemarkDraft NOTIFY
                   courseRemarkDraftChanged)
    Q_PROPERTY(QString remarkError READ RemarkError NOTIFY remarkErrorChanged)
    Q_PROPERTY(
        bool isChoosingCourse READ IsChoosingCourse WRITE SetIsChoosingCourse NOTIFY isChoosingCourseChanged)
    Q_PROPERTY(QVariantList courses READ CourseObjects NOTIFY studentChanged)
    Q_PROPERTY(int courseIndex READ CourseIndex NOTIFY studentChanged)

public:
    static constexpr int GradesTab = 0;
    static constexpr int RemarksTab = 1;
    static constexpr int LessonsTab = 2;
    static constexpr int ContactInfoTab = 3;

    explicit StudentPageViewModel(StudentPageServices services, QObject* parent = nullptr);
    // Stores the remark drafts that differ from the stored remarks.
    ~StudentPageViewModel() override;

    // The parts of a parameter; raises FormatError for an id that is no 32-bit number.
    struct Parameter
    {
        std::optional<int> CourseId;
        int StudentId = 0;
    };
    static Parameter ParseParameter(const QString& text);

    QCoro::Task<void> Init(QVariant parameter) override;
    // Back on top: shows the student it showed, read anew; one who left the course, or was deleted,
    // closes the page.
    QCoro::Task<void> Reinit() override;

    StudentViewModel* Student() const { return m_student; }
    StudentInCourseViewModel* StudentInCourse() const;
    bool HasStudent() const { return m_student != nullptr; }
    bool HasCourse() const;
    int CourseId() const { return m_courseId; }

    // The grades of the student in the shown course, loaded on first read; none without a course.
    // They are read again whenever grades are to be recalculated.
    StudentInCourseGradesViewModel* Grades() const;
    OptionsSettingsViewModel* Options() const { return m_services.options; }

    int SelectedTab() const { return m_selectedTab; }
    void SetSelectedTab(int tab);

    QString RemarkDraft() const { return m_remarkDraft; }
    void SetRemarkDraft(const QString& text);
    QString CourseRemarkDraft() const { return m_courseRemarkDraft; }
    void SetCourseRemarkDraft(const QString& text);
    QString RemarkError() const { return m_remarkError; }
    // Each stores its draft when it differs from the stored remark; a failure is shown and the
    // draft kept for another try.
    Q_INVOKABLE void saveRemarks();
    Q_INVOKABLE void saveCourseRemark();
    Q_INVOKABLE void saveRemarksChanges();

    bool IsChoosingCourse() const { return m_isChoosingCourse; }
    void SetIsChoosingCourse(bool choosing);
    // The student's courses of the course chooser and the position of the shown one (-1: none).
    QVariantList CourseObjects() const;
    int CourseIndex() const;
    // The teacher picked this entry of the chooser: the student is shown in that course.
    Q_INVOKABLE void chooseCourse(int index);

    // The navigation bar's arrows.
    void ShowNext();
    void ShowPrevious();

    QString Title() const override;
    QString Subtitle() const override { return QString(); }
    QString Color() const override;
    QString Initials() const override;
    QVariant LoadImageSource() override;
    bool CanNavigateLateral() const override { return HasCourse(); }
    bool CanNavigateUp() const override { return HasCourse(); }
    bool CanSwitchContext() const override;
    void NavigateUp() override;

Q_SIGNALS:
    void studentChanged();
    void selectedTabChanged();
    void remarkDraftChanged();
    void courseRemarkDraftChanged();
    void remarkErrorChanged();
    void isChoosingCourseChanged();

private:
    bool IsInFront() const;
    // Shows the student, in the course when one is given; none shows no student.
    void Show(int studentId, std::optional<int> courseId);
    void SetStudent(StudentViewModel* student);
    void ShowNeighbour(int step);
    void SetRemarkError(const QString& error);
    void ResetDrafts();
    CourseViewModel* CurrentCourse();
    QCoro::Task<void> StoreRemark(StudentViewModel* student, QString text);
    QCoro::Task<void> StoreCourseRemark(StudentInCourseViewModel* student, QString text);
    // Awaits a remark being stored and shows a failure; a success clears the error only while the
    // page still shows that student.
    QCoro::Task<void> AwaitRemark(StudentViewModel* student, QCoro::Task<void> storing);

    StudentPageServices m_services;
    QVariant m_parameter;
    int m_courseId = -1;
    StudentViewModel* m_student = nullptr;
    CourseViewModel* m_course = nullptr;
    int m_selectedTab = GradesTab;
    QString m_remarkDraft;
    QString m_courseRemarkDraft;
    QString m_remarkError;
    bool m_isChoosingCourse = false;
    // Whether a view read the shown student's grades: only then are they read again.
    mutable bool m_gradesRead = false;
};

} // namespace vellora
