#pragma once

#include "common/asynclock.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/commandfailurereporter.h"
#include "viewmodels/common/idialogviewmodel.h"
#include "viewmodels/common/ipage.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/home/agendaviewmodel.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentservices.h"
#include "viewmodels/sync/shellsyncsettingsviewmodel.h"

#include "contracts/navigationeventargs.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class DataService;
class IApplicationInfoService;
class IAutoSyncService;
class ICachingService;
class ICommandService;
class IContentDialogService;
class IDispatcherService;
class IFileOpenPickerService;
class ILogger;
class INavigationService;
class IStorageFileWrapper;
class IToastService;
class IVelloraSettingsService;
class Messenger;
class SyncState;
class Course;

// The services of the main view model, handed in by the composition root.
struct MainViewModelServices
{
    DataService& dataService;
    INavigationService& navigationService;
    IVelloraSettingsService& settingsService;
    IDispatcherService& dispatcherService;
    IApplicationInfoService& applicationInfoService;
    IContentDialogService& contentDialogService;
    ICachingService& cachingService;
    ICommandService& commandService;
    SyncState& syncState;
    IFileOpenPickerService& fileOpenPickerService;
    IToastService& toastService;
    Messenger& messenger;
    // What every student view model of the home list reads.
    StudentServices studentServices;
    // Absent until the automatic sync exists; the sync command then cannot run.
    IAutoSyncService* autoSyncService = nullptr;
    ILogger* logger = nullptr;
};

// Fresh view models of the dialogs that the shell opens, one per showing. Each factory returns a
// view model ready to show (initialised as the dialog needs); a dialog without a factory is not
// offered (its command cannot execute). The shell reaches their buttons through the dialog interface.
struct MainViewModelDialogs
{
    using Factory = std::function<std::unique_ptr<IDialogViewModel>()>;
    Factory addCourse;
    // With no course and no lesson chosen.
    Factory addGrade;
    Factory addAttendance;
    std::function<std::unique_ptr<IAddStudentDialogViewModel>()> addStudent;
    Factory feedback;
    Factory updateHistory;
    // Reads a CSV file of students, asks what it needs and imports.
    std::function<QCoro::Task<void>(std::unique_ptr<IStorageFileWrapper>)> importStudents;
};

// The view model of the shell: what the navigation bar shows for the current page, the navigation
// pane (open, pinned, the sync line), the page and add commands, the notices and the update history
// at start, and the course and student lists of the home page, whose navigation-bar view model it
// also is. One for the whole run; it works without a window.
class MainViewModel : public QObject, public INavigationViewModel, public IPage
{
    Q_OBJECT

    // The navigation bar, following the current page.
    Q_PROPERTY(QString navigationBarTitle READ NavigationBarTitle NOTIFY navigationBarChanged)
    Q_PROPERTY(QString navigationBarSubtitle READ NavigationBarSubtitle NOTIFY navigationBarChanged)
    Q_PROPERTY(QString navigationBarInitials READ NavigationBarInitials NOTIFY navigationBarChanged)
    Q_PROPERTY(QString navBarColor READ NavBarColor NOTIFY navigationBarChanged)
    Q_PROPERTY(bool canNavigateUp READ CanNavigateUpOfPage NOTIFY navigationBarChanged)
    Q_PROPERTY(bool canNavigateLateral READ CanNavigateLateralOfPage NOTIFY navigationBarChanged)
    Q_PROPERTY(bool canSwitchContext READ CanSwitchContextOfPage NOTIFY navigationBarChanged)
    Q_PROPERTY(bool canNavigateBack READ CanNavigateBack NOTIFY navigationBarChanged)
    Q_PROPERTY(QVariant navigationBarImage READ NavigationBarImage NOTIFY navigationBarImageChanged)
    Q_PROPERTY(QList<QObject*> menuItems READ MenuItems NOTIFY navigationBarChanged)

    // The pane and the title.
    Q_PROPERTY(bool isPaneOpen READ IsPaneOpen WRITE SetIsPaneOpen NOTIFY isPaneOpenChanged)
    Q_PROPERTY(bool isNavigationPanePinned READ IsNavigationPanePinned WRITE SetIsNavigationPanePinned NOTIFY
                   isNavigationPanePinnedChanged)
    Q_PROPERTY(bool showHideOverlayButton READ ShowHideOverlayButton NOTIFY isNavigationPanePinnedChanged)
    Q_PROPERTY(QString applicationTitle READ ApplicationTitle CONSTANT)

    // The sync line of the pane.
    Q_PROPERTY(bool isSyncInProgress READ IsSyncInProgress NOTIFY syncStatusChanged)
    Q_PROPERTY(bool isAutoSyncActive READ IsAutoSyncActive NOTIFY syncStatusChanged)
    Q_PROPERTY(QString syncStatusText READ SyncStatusText NOTIFY syncStatusChanged)
    Q_PROPERTY(QString syncStatusTextColor READ SyncStatusTextColor NOTIFY syncStatusChanged)
    Q_PROPERTY(QString lastSyncText READ LastSyncText NOTIFY syncStatusChanged)

    // The course tiles of the home page.
    Q_PROPERTY(vellora::CourseListModel* courses READ Courses CONSTANT)
    Q_PROPERTY(bool hasCourses READ HasCourses NOTIFY coursesChanged)
    Q_PROPERTY(bool hasActiveCourses READ HasActiveCourses NOTIFY coursesChanged)
    Q_PROPERTY(bool hasHiddenCourses READ HasHiddenCourses NOTIFY coursesChanged)
    Q_PROPERTY(QVariant showHiddenCourses READ ShowHiddenCoursesValue WRITE SetShowHiddenCoursesValue NOTIFY
                   showHiddenCoursesChanged)

    // The agenda of the home page; none until the composition root hands it in.
    Q_PROPERTY(vellora::AgendaViewModel* agenda READ Agenda NOTIFY agendaChanged)

    // The student list of the home page.
    Q_PROPERTY(vellora::StudentListModel* students READ Students CONSTANT)
    Q_PROPERTY(bool hasStudents READ HasStudents NOTIFY hasStudentsChanged)
    Q_PROPERTY(QString studentQueryText READ StudentQueryText WRITE SetStudentQueryText NOTIFY
                   studentQueryTextChanged)
    Q_PROPERTY(bool studentQueryFilterForActiveCourses READ StudentQueryFilterForActiveCourses WRITE
                   SetStudentQueryFilterForActiveCourses NOTIFY studentQueryFilterForActiveCoursesChanged)
    Q_PROPERTY(bool showStudentsFilterOptions READ ShowStudentsFilterOptions WRITE
                   SetShowStudentsFilterOptions NOTIFY showStudentsFilterOptionsChanged)
    Q_PROPERTY(int selectedStudentsCount READ SelectedStudentsCount NOTIFY selectedStudentsCountChanged)
    Q_PROPERTY(QString deleteStudentsMessage READ DeleteStudentsMessage NOTIFY selectedStudentsCountChanged)

    // The add dialogs that are open.
    Q_PROPERTY(bool isGrading READ IsGrading NOTIFY isGradingChanged)
    Q_PROPERTY(bool isAddingAttendance READ IsAddingAttendance NOTIFY isAddingAttendanceChanged)

    Q_PROPERTY(vellora::Command* showHomeCommand READ ShowHomeCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showScheduleCommand READ ShowScheduleCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showStudentsCommand READ ShowStudentsCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showNewCoursesCommand READ ShowNewCoursesCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showChecklistsCommand READ ShowChecklistsCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showPreferencesCommand READ ShowPreferencesCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showFeedbackCommand READ ShowFeedbackCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showUpdateHistoryCommand READ ShowUpdateHistoryCommand CONSTANT)
    Q_PROPERTY(vellora::Command* navigateBackCommand READ NavigateBackCommand CONSTANT)
    Q_PROPERTY(vellora::Command* navigateUpCommand READ NavigateUpCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showPaneCommand READ ShowPaneCommand CONSTANT)
    Q_PROPERTY(vellora::Command* nextItemCommand READ NextItemCommand CONSTANT)
    Q_PROPERTY(vellora::Command* previousItemCommand READ PreviousItemCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showSwitchContextUiCommand READ ShowSwitchContextUiCommand CONSTANT)
    Q_PROPERTY(vellora::Command* startAutoSyncCommand READ StartAutoSyncCommand CONSTANT)
    // The menu of the pane's Sync button; null where the program has no sync.
    Q_PROPERTY(vellora::ShellSyncSettingsViewModel* shellSyncSettings READ ShellSyncSettings CONSTANT)
    Q_PROPERTY(vellora::Command* addCourseCommand READ AddCourseCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addGradeCommand READ AddGradeCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addAttendanceCommand READ AddAttendanceCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addStudentCommand READ AddStudentCommand CONSTANT)
    Q_PROPERTY(vellora::Command* importStudentsFromCsvCommand READ ImportStudentsFromCsvCommand CONSTANT)
    Q_PROPERTY(vellora::Command* deleteSelectedStudentsCommand READ DeleteSelectedStudentsCommand CONSTANT)

public:
    MainViewModel(MainViewModelServices services, MainViewModelDialogs dialogs, QObject* parent = nullptr);
    ~MainViewModel() override;

    // The home page's view model: opening the page changes nothing (its lists load when shown);
    // coming back to it reads the agenda and the students again, so what the page above changed
    // shows.
    QCoro::Task<void> Init(QVariant) override { co_return; }
    QCoro::Task<void> Reinit() override;

    // What the navigation bar shows while the home page is on top.
    QString Title() const override;
    QString Subtitle() const override { return QString(); }
    QString Color() const override { return QStringLiteral("#3B3B3B"); }
    QString Initials() const override { return QString(); }

    QString NavigationBarTitle() const;
    QString NavigationBarSubtitle() const;
    QString NavigationBarInitials() const;
    QString NavBarColor() const;
    bool CanNavigateUpOfPage() const;
    bool CanNavigateLateralOfPage() const;
    bool CanSwitchContextOfPage() const;
    bool CanNavigateBack() const;
    QVariant NavigationBarImage() const { return m_navigationBarImage; }
    // The menu of the current page when it offers one, made anew at every navigation.
    QList<QObject*> MenuItems() const { return m_menuItems; }

    bool IsPaneOpen() const { return m_isPaneOpen; }
    void SetIsPaneOpen(bool open);
    bool IsNavigationPanePinned() const;
    // Stores the setting and tells the main view; the same value does nothing.
    void SetIsNavigationPanePinned(bool pinned);
    bool ShowHideOverlayButton() const { return !IsNavigationPanePinned(); }
    // The program's name without the word "Beta".
    QString ApplicationTitle() const;

    bool IsSyncInProgress() const;
    // Automatic sync is switched on and the sync provider is signed in.
    bool IsAutoSyncActive() const;
    QString SyncStatusText() const;
    QString SyncStatusTextColor() const;
    QString LastSyncText() const;

    CourseListModel* Courses() const { return m_courses; }
    bool HasCourses() const;
    bool HasActiveCourses() const;
    bool HasHiddenCourses() const;
    bool ShowHiddenCourses() const;
    // None counts as false: hidden courses are then hidden.
    void SetShowHiddenCourses(std::optional<bool> show);
    QVariant ShowHiddenCoursesValue() const { return ShowHiddenCourses(); }
    void SetShowHiddenCoursesValue(const QVariant& show);

    AgendaViewModel* Agenda() const { return m_agenda; }
    // Made at the first read: the sync settings behind it need the sync services.
    ShellSyncSettingsViewModel* ShellSyncSettings();
    void SetShellSyncSettings(std::function<ShellSyncSettingsViewModel*()> make)
    {
        m_makeShellSyncSettings = std::move(make);
    }
    // The agenda needs the add commands of this view model, so it is made after it and handed in.
    void SetAgenda(AgendaViewModel* agenda);

    StudentListModel* Students() const { return m_students; }
    // For the student list's view when it is shown: builds the list unless it was built before.
    Q_INVOKABLE void loadStudents() { ReloadStudents(false); }
    // The last list built had a student; true before the first.
    bool HasStudents() const { return m_hasStudents; }
    QString StudentQueryText() const { return m_studentQueryText; }
    // A different text filters the list anew.
    void SetStudentQueryText(const QString& text);
    bool StudentQueryFilterForActiveCourses() const { return m_studentQueryFilterForActiveCourses; }
    void SetStudentQueryFilterForActiveCourses(bool filter);
    bool ShowStudentsFilterOptions() const { return m_showStudentsFilterOptions; }
    // Closing the filter panel clears the query.
    void SetShowStudentsFilterOptions(bool show);
    int SelectedStudentsCount() const;
    QString DeleteStudentsMessage() const;
    // The ids of the ticked students, in list order.
    QList<int> SelectedStudentIds() const;
    // Builds the student list when forced or never built; one build at a time, in the order asked.
    QCoro::Task<void> LoadStudents(bool force);

    bool IsGrading() const { return m_isGrading; }
    bool IsAddingAttendance() const { return m_isAddingAttendance; }

    Command* ShowHomeCommand() const { return m_showHome; }
    Command* ShowScheduleCommand() const { return m_showSchedule; }
    Command* ShowStudentsCommand() const { return m_showStudents; }
    Command* ShowNewCoursesCommand() const { return m_showNewCourses; }
    Command* ShowChecklistsCommand() const { return m_showChecklists; }
    Command* ShowPreferencesCommand() const { return m_showPreferences; }
    Command* ShowFeedbackCommand() const { return m_showFeedback; }
    Command* ShowUpdateHistoryCommand() const { return m_showUpdateHistory; }
    Command* NavigateBackCommand() const { return m_navigateBack; }
    Command* NavigateUpCommand() const { return m_navigateUp; }
    Command* ShowPaneCommand() const { return m_showPane; }
    Command* NextItemCommand() const { return m_nextItem; }
    Command* PreviousItemCommand() const { return m_previousItem; }
    Command* ShowSwitchContextUiCommand() const { return m_showSwitchContextUi; }
    Command* StartAutoSyncCommand() const { return m_startAutoSync; }
    Command* AddCourseCommand() const { return m_addCourse; }
    Command* AddGradeCommand() const { return m_addGrade; }
    Command* AddAttendanceCommand() const { return m_addAttendance; }
    Command* AddStudentCommand() const { return m_addStudent; }
    Command* ImportStudentsFromCsvCommand() const { return m_importStudentsFromCsv; }
    Command* DeleteSelectedStudentsCommand() const { return m_deleteSelectedStudents; }

    // Posts a refresh of the page's title, subtitle and picture; returns at once.
    void UpdateTitles();
    // The sync line follows the settings and the sync state again.
    Q_INVOKABLE void UpdateAutoSyncProperties();

    // At start, once the main view is shown: the notices about students.
    QCoro::Task<void> CheckForStartupNotifications();
    // At start: the release notes, once after the program was updated. The version counts as seen
    // only when the notes showed or were not due, so notes that could not show come again.
    QCoro::Task<void> CheckForUpdateHistory();
    QCoro::Task<void> ShowFeedbackDialog();
    QCoro::Task<void> ShowUpdateHistory();

Q_SIGNALS:
    void navigationBarChanged();
    void navigationBarImageChanged();
    void isPaneOpenChanged();
    void isNavigationPanePinnedChanged();
    void syncStatusChanged();
    void coursesChanged();
    void agendaChanged();
    void showHiddenCoursesChanged();
    void hasStudentsChanged();
    void studentQueryTextChanged();
    void studentQueryFilterForActiveCoursesChanged();
    void showStudentsFilterOptionsChanged();
    void selectedStudentsCountChanged();
    void isGradingChanged();
    void isAddingAttendanceChanged();

private:
    // True when the notes were shown: there is a dialog for them and no other dialog is open.
    QCoro::Task<bool> TryShowUpdateHistory();
    INavigationViewModel* CurrentPage() const;
    void OnNavigation();
    void RefreshTitles();
    void RefreshMenu();
    void OnSyncStatus();
    void OnSignInStatus(int loginCause);
    void OnSyncFinished();

    void BuildCourses();
    void OnCourseAdded(const Course& course);
    void OnCourseDeleted(const Course& course);
    void OnShowHideCourse(const Course& course);
    void CourseKindsChanged();

    // Rebuilds the student list without waiting; a failed build is logged.
    void ReloadStudents(bool force);
    QCoro::Task<void> ReloadStudentsLogged(bool force);
    QCoro::Task<void> DeleteSelectedStudents();

    void SetIsGrading(bool grading);
    void SetIsAddingAttendance(bool adding);
    QCoro::Task<void> AddCourse();
    QCoro::Task<void> AddGrade();
    QCoro::Task<void> AddAttendance();
    QCoro::Task<void> AddStudent();
    QCoro::Task<void> ImportStudentsFromCsv();

    void CreateCommands();
    void RegisterMessages();

    // Tells the teacher, and the log, of a command that failed where nothing else shows it.
    class FailureReporter final : public ICommandFailureReporter
    {
    public:
        explicit FailureReporter(const MainViewModelServices& services);
        ~FailureReporter() override;
        void CommandFailed(const QString& message) override;

    private:
        const MainViewModelServices& m_services;
    };

    MainViewModelServices m_services;
    MainViewModelDialogs m_dialogs;
    FailureReporter m_failureReporter{m_services};
    CourseListModel* m_courses;
    QPointer<AgendaViewModel> m_agenda;
    std::function<ShellSyncSettingsViewModel*()> m_makeShellSyncSettings;
    ShellSyncSettingsViewModel* m_shellSyncSettings = nullptr;
    StudentListModel* m_students;
    AsyncLock m_studentsLock;
    bool m_studentsBuilt = false;
    bool m_hasStudents = true;
    QString m_studentQueryText;
    bool m_studentQueryFilterForActiveCourses = true;
    bool m_showStudentsFilterOptions = false;
    QVariant m_navigationBarImage;
    // Parent of the current menu's entries, replaced with the menu.
    QObject* m_menuOwner = nullptr;
    QList<QObject*> m_menuItems;
    bool m_isPaneOpen = false;
    bool m_isGrading = false;
    bool m_isAddingAttendance = false;
    bool m_isAddingCourse = false;

    Command* m_showHome = nullptr;
    Command* m_showSchedule = nullptr;
    Command* m_showStudents = nullptr;
    Command* m_showNewCourses = nullptr;
    Command* m_showChecklists = nullptr;
    Command* m_showPreferences = nullptr;
    Command* m_showFeedback = nullptr;
    Command* m_showUpdateHistory = nullptr;
    Command* m_navigateBack = nullptr;
    Command* m_navigateUp = nullptr;
    Command* m_showPane = nullptr;
    Command* m_nextItem = nullptr;
    Command* m_previousItem = nullptr;
    Command* m_showSwitchContextUi = nullptr;
    Command* m_startAutoSync = nullptr;
    Command* m_addCourse = nullptr;
    Command* m_addGrade = nullptr;
    Command* m_addAttendance = nullptr;
    Command* m_addStudent = nullptr;
    Command* m_importStudentsFromCsv = nullptr;
    Command* m_deleteSelectedStudents = nullptr;
};

} // namespace vellora
