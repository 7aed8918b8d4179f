#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"
#include "viewmodels/common/menuentrycache.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"
#include "viewmodels/grading/coursedetailgradingtreeviewmodel.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"
#include "viewmodels/students/studentservices.h"

#include "common/datetime.h"
#include "contracts/icoursestore.h"
#include "contracts/storereads.h"

#include "models/course.h"
#include "models/student.h"
#include "models/studenthelper.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class AddLessonViewModel;
class CourseViewModel;
class AddStudentToCourseViewModel;
class StudentsPickerViewModel;

class Command;
class StudentInCourseViewModel;
class StudentPerformanceViewModel;
struct StudentAttendanceCounts;
class ICommandService;
class IContentDialogService;
class IEmailService;
class IMessageBoxService;
class INavigationService;
class IVelloraSettingsService;
class Messenger;

// What a course view model needs beyond the settings to read the store, change it and open
// dialogs and pages. Lists that only draw tiles go without.
struct CourseViewModelServices
{
    StoreReads<StudentReads, CourseReads, AppointmentReads, GradingReads, AttendanceReads> dataService;
    ICommandService& commandService;
    IContentDialogService& dialogService;
    IMessageBoxService& messageBoxService;
    IEmailService& emailService;
    INavigationService& navigationService;
    Messenger& messenger;
};

// The dialogs a course opens that belong to other features, each made fresh for one showing; a
// dialog without its factory is not offered (its command cannot execute).
struct CourseViewModelDialogs
{
    // The add-lesson dialog for the course, starting on the day.
    std::function<std::unique_ptr<AddLessonViewModel>(const Course&, DateTime)> addLesson;
    // The add-student dialog with the course chosen.
    std::function<std::unique_ptr<AddStudentToCourseViewModel>(const Course&)> addStudent;
    std::function<std::unique_ptr<StudentsPickerViewModel>()> studentsPicker;
    // The spreadsheet export of the course given, with its buttons' commands as the dialog's.
    std::function<std::unique_ptr<IDialogViewModel>(CourseViewModel& course)> exportToExcel;
};

// The grading tabs of a course page: its tree to edit and its keys, each made fresh for one course;
// and the students with their grades, owned by the parent given.
struct CourseGradingFactories
{
    std::function<std::unique_ptr<GradingTreeViewModel>()> gradingTree;
    std::function<std::unique_ptr<GradingKeysViewModel>()> gradingKeys;
    // The grading setup of a term in the course detail pane.
    std::function<std::unique_ptr<CourseDetailGradingTreeViewModel>()> detailGradingTree;
    std::function<StudentsPerformanceViewModel*(QObject* parent)> studentsPerformance;
};

// One course (one term of a class) as every page that lists, shows or chooses courses sees it: its
// texts and colour, its period and terms, whether lists show it, its students in the chosen order
// and the commands that change it. The creator sets the course and then calls UpdateVisibility.
class CourseViewModel : public QObject, public IHasMenuItems
{
    Q_OBJECT
    Q_PROPERTY(int courseId READ CourseId NOTIFY courseChanged)
    Q_PROPERTY(QString title READ Title NOTIFY courseChanged)
    Q_PROPERTY(QString subtitle READ Subtitle NOTIFY courseChanged)
    Q_PROPERTY(QString courseColor READ CourseColor NOTIFY courseChanged)
    Q_PROPERTY(bool isHidden READ IsHidden NOTIFY courseChanged)
    Q_PROPERTY(bool isVisibleInUI READ IsVisibleInUI NOTIFY isVisibleInUIChanged)
    Q_PROPERTY(QString displayTitle READ DisplayTitle NOTIFY courseChanged)
    Q_PROPERTY(QString displayId READ DisplayId NOTIFY courseChanged)
    Q_PROPERTY(QString displayLongTitle READ DisplayLongTitle NOTIFY courseChanged)
    Q_PROPERTY(QString color READ Color NOTIFY courseChanged)
    Q_PROPERTY(QString textColor READ TextColor NOTIFY courseChanged)
    Q_PROPERTY(double opacity READ Opacity NOTIFY courseChanged)
    Q_PROPERTY(QString showHideText READ ShowHideText NOTIFY courseChanged)
    Q_PROPERTY(QString displayPeriod READ DisplayPeriod NOTIFY courseChanged)
    Q_PROPERTY(QString displayTermTitle READ DisplayTermTitle NOTIFY courseChanged)
    Q_PROPERTY(QString displayCourseTermTitle READ DisplayCourseTermTitle NOTIFY courseChanged)
    Q_PROPERTY(bool hasMultipleTerms READ HasMultipleTerms NOTIFY courseChanged)
    Q_PROPERTY(bool hasStudents READ HasStudents NOTIFY studentsChanged)
    Q_PROPERTY(QString deleteMessage READ DeleteMessage NOTIFY courseChanged)
    Q_PROPERTY(bool deleteAllStudents READ DeleteAllStudents WRITE SetDeleteAllStudents NOTIFY
                   deleteAllStudentsChanged)
    Q_PROPERTY(QStringList studentNames READ StudentNames NOTIFY studentsChanged)
    // Empty until the count is known: the first read starts it off the GUI thread.
    Q_PROPERTY(QString displayStudentsCount READ DisplayStudentsCount NOTIFY studentCountChanged)
    Q_PROPERTY(QString displayStudentsCountLong READ DisplayStudentsCountLong NOTIFY studentCountChanged)
    Q_PROPERTY(QVariantList menuItems READ MenuItemList NOTIFY courseChanged)
    Q_PROPERTY(vellora::Command* showCommand READ ShowCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showHideCommand READ ShowHideCommand CONSTANT)
    Q_PROPERTY(vellora::Command* editCourseCommand READ EditCourseCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showDeleteFlyoutCommand READ ShowDeleteFlyoutCommand CONSTANT)
    Q_PROPERTY(vellora::Command* deleteCommand READ DeleteCommand CONSTANT)
    Q_PROPERTY(vellora::Command* sendMailToAllStudentsCommand READ SendMailToAllStudentsCommand CONSTANT)
    Q_PROPERTY(vellora::Command* exportToExcelCommand READ ExportToExcelCommand CONSTANT)
    // Its students with their attendance, read by the course detail pane.
    Q_PROPERTY(QVariantList studentRows READ StudentRowObjects NOTIFY studentRowsChanged)
    Q_PROPERTY(bool hasStudentRows READ HasStudentRows NOTIFY studentRowsChanged)
    Q_PROPERTY(vellora::Command* addStudentCommand READ AddStudentCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showImportStudentDialogCommand READ ShowImportStudentDialogCommand CONSTANT)
    Q_PROPERTY(vellora::Command* continueCourseCommand READ ContinueCourseCommand CONSTANT)
    Q_PROPERTY(vellora::Command* chooseTermCommand READ ChooseTermCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showDeleteTermFlyoutCommand READ ShowDeleteTermFlyoutCommand CONSTANT)
    // Each takes the student shown (a StudentViewModel).
    Q_PROPERTY(vellora::Command* showNextStudentCommand READ ShowNextStudentCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showPreviousStudentCommand READ ShowPreviousStudentCommand CONSTANT)
    // The course's grading keys, for the course page and the course detail pane; none without
    // their factory.
    Q_PROPERTY(vellora::GradingKeysViewModel* gradingKeys READ GradingKeys NOTIFY gradingKeysChanged)

public:
    // A tile: texts, colour and visibility only; the commands cannot execute.
    explicit CourseViewModel(IVelloraSettingsService& settings, QObject* parent = nullptr);
    CourseViewModel(IVelloraSettingsService& settings, const CourseViewModelServices& services,
                    QObject* parent = nullptr);
    ~CourseViewModel() override;

    const vellora::Course& Course() const { return m_course; }
    void SetCourse(const vellora::Course& course);
    // The store a tile reads its period and term texts from (a course with services reads its own).
    void SetTermTextSource(const ICourseStore& data) { m_termTexts = &data; }

    int CourseId() const { return m_course.id; }
    QString Title() const { return m_course.title.value_or(QString()); }
    QString Subtitle() const { return m_course.courseId.value_or(QString()); }
    QString CourseColor() const { return m_course.courseColor.value_or(QString()); }
    bool IsHidden() const { return m_course.isHidden; }
    bool IsVisibleInUI() const { return m_isVisibleInUI; }

    // Virtual so that a placeholder entry of a course choice shows its own text.
    virtual QString DisplayTitle() const { return Title(); }
    QString DisplayId() const { return Subtitle(); }
    // "Title - Code", the title alone without a code, "Unknown" with neither.
    virtual QString DisplayLongTitle() const;
    // The stored colour, white when none is stored.
    virtual QString Color() const;
    // Black or white, whichever reads on Color.
    QString TextColor() const;
    double Opacity() const { return m_course.isHidden ? 0.5 : 1.0; }
    QString ShowHideText() const;
    // The first and last day of the term joined by " - ", one of them alone, or empty.
    QString DisplayPeriod() const;
    // "Running course" for the last term of a class, else its period.
    QString DisplayTermTitle() const;
    QString DisplayCourseTermTitle() const;
    bool HasMultipleTerms() const;
    bool HasStudents() const;
    QString DeleteMessage() const;
    bool DeleteAllStudents() const { return m_deleteAllStudents; }
    void SetDeleteAllStudents(bool deleteAllStudents);

    // The course's students in the order of the settings SortByFirstName, SortByIdFirst and
    // GenderSortingStrategy, each as a member of this course. Read and sorted on a worker by
    // LoadStudents, which the first read starts (the list is empty until then); kept until the
    // course or the order changes, and changed in place as students join or leave it.
    const QList<StudentInCourseViewModel*>& Students() const;
    bool IsStudentsLoaded() const { return m_studentsLoaded; }
    bool IsStudentRowsLoaded() const { return m_rowsLoaded; }
    // Nothing when the students are loaded; a load under way is waited for, and one that a change
    // of the students overtook reads them again.
    QCoro::Task<void> LoadStudents();
    QStringList StudentNames() const;
    // "(12)" and "Students: 12" once the count is known, empty before; a read while it is unknown
    // starts LoadStudentCount.
    QString DisplayStudentsCount() const;
    QString DisplayStudentsCountLong() const;
    // Counts the course's members on a worker thread, without building Students, and keeps the
    // count until the students change (the last one stays shown until the next is known); a count
    // known or under way is not started again.
    QCoro::Task<void> LoadStudentCount();
    std::optional<int> StudentCount() const { return m_studentCount; }

    // Shown unless the course is hidden while the setting HideCourses is on.
    Q_INVOKABLE void UpdateVisibility();

    void SetDialogs(CourseViewModelDialogs dialogs);
    const CourseViewModelDialogs& Dialogs() const { return m_dialogs; }
    // What the student rows read (pictures, settings, opening a student).
    void SetStudentServices(const StudentServices& services) { m_studentServices = services; }
    // None for a tile.
    const std::optional<CourseViewModelServices>& Services() const { return m_services; }

    // ---- Students ----
    // One row per student of the course in the settings' order, with the attendance counts;
    // built anew when reload is set or no rows exist yet.
    QCoro::Task<void> LoadStudentRows(bool reload);
    const QList<StudentPerformanceViewModel*>& StudentRows() const { return m_studentRows; }
    bool HasStudentRows() const { return !m_rowsLoaded || !m_studentRows.isEmpty(); }

    // The tile's menu: show; edit, show or hide; delete.
    QList<MenuItemViewModel*> MenuItems(QObject* owner);
    QList<MenuItemViewModel*> GetMenuItems(QObject* owner) override;

    Command* ShowCommand() const { return m_show; }
    Command* ShowHideCommand() const { return m_showHide; }
    Command* EditCourseCommand() const { return m_editCourse; }
    Command* ShowDeleteFlyoutCommand() const { return m_showDeleteFlyout; }
    Command* DeleteCommand() const { return m_delete; }
    Command* SendMailToAllStudentsCommand() const { return m_sendMail; }
    // Opens the spreadsheet export of the course; executable with the export's factory only.
    Command* ExportToExcelCommand() const { return m_exportToExcel; }
    Command* AddStudentCommand() const { return m_addStudent; }
    Command* ShowImportStudentDialogCommand() const { return m_importStudents; }
    // Executable for the last term of a class that has at least one lesson series.
    Command* ContinueCourseCommand() const { return m_continueCourse; }
    // Executable when the class has more than one term.
    Command* ChooseTermCommand() const { return m_chooseTerm; }
    // Executable for the last term of a class of several terms.
    Command* ShowDeleteTermFlyoutCommand() const { return m_deleteTerm; }
    // The student after or before the given one: the student page is told to show it
    // (SelectStudentMessage). Students are found by student id in Students; one that is not in
    // the list counts as before the first, so next shows the first and previous shows nothing.
    Command* ShowNextStudentCommand() const { return m_nextStudent; }
    Command* ShowPreviousStudentCommand() const { return m_previousStudent; }
    // Whether the commands can run for this parameter.
    Q_INVOKABLE bool canShowNextStudent(const QVariant& student) const;
    Q_INVOKABLE bool canShowPreviousStudent(const QVariant& student) const;

    // ---- Grading: the factories of the course page's tabs and of the detail pane's tree ----
    void SetGradingFactories(CourseGradingFactories factories) { m_gradingFactories = std::move(factories); }
    const CourseGradingFactories& GradingFactories() const { return m_gradingFactories; }
    // Made on first use for the course and kept.
    GradingKeysViewModel* GradingKeys();

    // The addresses a mail to the course goes to: each student's first mail address, trimmed, in
    // the students' order, each address once; of the students loaded.
    QStringList MailRecipients() const;

Q_SIGNALS:
    void courseChanged();
    void isVisibleInUIChanged();
    void deleteAllStudentsChanged();
    void studentsChanged();
    // A load of the students ended, whether or not it read them.
    void studentsLoadEnded();
    void studentCountChanged();
    void studentRowsChanged();
    void gradingKeysChanged();

private:
    void CreateCommands();
    void RegisterMessages();
    void DropStudents();
    // Tells the views that the students changed: the count follows the loaded list, or is read
    // anew without it.
    void AnnounceStudents();
    // The count texts are read anew after a change of the students.
    void DropStudentCount();
    StudentInCourseViewModel* MakeStudentInCourse(const Student& student);
    StudentComparer StudentOrder() const;
    void StartStudentsLoad() const;
    void StartStudentCount() const;
    QList<QObject*> MenuItemObjects();
    // The same for QML, which reads a list of objects as a variant list.
    QVariantList MenuItemList();
    QVariantList StudentRowObjects() const;
    void RefreshTermCommands();
    void OnStudentChanged(const Student& student, int kind);
    void OnStudentsAdded(const QList<Student>& students);
    // The row takes the counts given, or counts the student's own attendances.
    StudentPerformanceViewModel* MakeStudentRow(const Student& student,
                                                const StudentAttendanceCounts* counts = nullptr);

    QCoro::Task<void> ToggleIsHidden();
    QCoro::Task<void> ShowDeleteFlyout();
    QCoro::Task<void> Delete();
    QCoro::Task<void> EditCourse();
    QCoro::Task<void> SendMailToAllStudents();
    QCoro::Task<void> ExportToExcel();
    QCoro::Task<void> AddStudent();
    QCoro::Task<void> ImportStudents();
    QCoro::Task<void> ContinueCourse();
    QCoro::Task<void> ChooseTerm();
    QCoro::Task<void> DeleteTerm();
    // The position of the parameter's student in the list; -1 when it is not there, none without
    // a student.
    std::optional<qsizetype> StudentPosition(const QVariant& student) const;
    void ShowNeighbourStudent(const QVariant& student, int step);

    IVelloraSettingsService& m_settings;
    std::optional<CourseViewModelServices> m_services;
    const ICourseStore* m_termTexts = nullptr;
    vellora::Course m_course;
    bool m_isVisibleInUI = true;
    bool m_deleteAllStudents = false;
    QList<StudentInCourseViewModel*> m_students;
    bool m_studentsLoaded = false;
    bool m_isLoadingStudents = false;
    // Raised by every change of the students, so that a load started before one reads again.
    int m_studentsGeneration = 0;
    std::optional<int> m_studentCount;
    bool m_isCountStale = false;
    bool m_isCounting = false;
    // Raised by every change of the students, so that a count started before one is not kept.
    int m_countGeneration = 0;

    Command* m_show = nullptr;
    Command* m_showHide = nullptr;
    Command* m_editCourse = nullptr;
    Command* m_showDeleteFlyout = nullptr;
    Command* m_delete = nullptr;
    Command* m_sendMail = nullptr;
    Command* m_exportToExcel = nullptr;
    Command* m_addStudent = nullptr;
    Command* m_importStudents = nullptr;
    Command* m_continueCourse = nullptr;
    Command* m_chooseTerm = nullptr;
    Command* m_deleteTerm = nullptr;
    Command* m_nextStudent = nullptr;
    Command* m_previousStudent = nullptr;
    MenuEntryCache m_menuEntries{this};
    bool m_isPickerOpen = false;

    CourseViewModelDialogs m_dialogs;
    StudentServices m_studentServices;
    QList<StudentPerformanceViewModel*> m_studentRows;
    bool m_rowsLoaded = false;

    CourseGradingFactories m_gradingFactories;
    GradingKeysViewModel* m_gradingKeys = nullptr;
};

// A no-course entry of a course choice ("All courses/classes", "General todo"): a course view
// model without course that shows the text its creator gives it.
class DummySelectionItemViewModel : public vellora::CourseViewModel
{
    Q_OBJECT

public:
    DummySelectionItemViewModel(IVelloraSettingsService& settings, QString text, QObject* parent = nullptr)
        : CourseViewModel(settings, parent)
        , m_text(std::move(text))
    {}

    QString DisplayTitle() const override { return m_text; }
    QString DisplayLongTitle() const override { return m_text; }
    QString Color() const override { return QStringLiteral("#000000"); }

private:
    QString m_text;
};

} // namespace vellora
