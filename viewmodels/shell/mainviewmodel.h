#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/commandfailurereporter.h"
#include "viewmodels/common/idialogviewmodel.h"
#include "viewmodels/common/ipage.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/home/agendaviewmodel.h"
#include "viewmodels/home/homecourses.h"
#include "viewmodels/home/homestudents.h"
#include "viewmodels/shell/addcommands.h"
#include "viewmodels/shell/navigationbar.h"
#include "viewmodels/shell/navigationpane.h"
#include "viewmodels/shell/panedialogs.h"
#include "viewmodels/shell/syncstatusline.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentservices.h"
#include "viewmodels/sync/shellsyncsettingsviewmodel.h"

#include "contracts/navigationeventargs.h"
#include "contracts/storereads.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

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

// The services of the main view model, handed in by the composition root.
struct MainViewModelServices
{
    StoreReads<StudentReads, CourseReads, AttendanceReads> dataService;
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

// The view model of the shell and of the home page, which the main view, the navigation bar and
// the home page bind: it holds a part for each concern (the navigation bar, the pane and its
// dialogs, the sync line, the home page's courses and students, the add commands) and hands each
// property and command on to its part. One for the whole run; it works without a window.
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

    // The home page's view model: opening the page announces `opened`, for a view kept from an
    // earlier visit to read the agenda and stand as a new one opens (its lists load when shown);
    // coming back to it reads the agenda and the students again, so what the page above changed
    // shows.
    QCoro::Task<void> Init(QVariant) override;
    QCoro::Task<void> Reinit() override;

    // What the navigation bar shows while the home page is on top.
    QString Title() const override;
    QString Subtitle() const override { return QString(); }
    QString Color() const override { return QStringLiteral("#3B3B3B"); }
    QString Initials() const override { return QString(); }

    QString NavigationBarTitle() const { return m_bar.Title(); }
    QString NavigationBarSubtitle() const { return m_bar.Subtitle(); }
    QString NavigationBarInitials() const { return m_bar.Initials(); }
    QString NavBarColor() const { return m_bar.Color(); }
    bool CanNavigateUpOfPage() const { return m_bar.CanNavigateUp(); }
    bool CanNavigateLateralOfPage() const { return m_bar.CanNavigateLateral(); }
    bool CanSwitchContextOfPage() const { return m_bar.CanSwitchContext(); }
    bool CanNavigateBack() const { return m_bar.CanNavigateBack(); }
    QVariant NavigationBarImage() const { return m_bar.Image(); }
    QList<QObject*> MenuItems() const { return m_bar.MenuItems(); }

    bool IsPaneOpen() const { return m_pane.IsOpen(); }
    void SetIsPaneOpen(bool open) { m_pane.SetIsOpen(open); }
    bool IsNavigationPanePinned() const { return m_pane.IsPinned(); }
    void SetIsNavigationPanePinned(bool pinned) { m_pane.SetIsPinned(pinned); }
    bool ShowHideOverlayButton() const { return m_pane.ShowHideOverlayButton(); }
    QString ApplicationTitle() const { return m_pane.ApplicationTitle(); }

    bool IsSyncInProgress() const { return m_syncLine.IsSyncInProgress(); }
    bool IsAutoSyncActive() const { return m_syncLine.IsAutoSyncActive(); }
    QString SyncStatusText() const { return m_syncLine.Text(); }
    QString SyncStatusTextColor() const { return m_syncLine.TextColor(); }
    QString LastSyncText() const { return m_syncLine.LastSyncText(); }

    CourseListModel* Courses() const { return m_courses.List(); }
    bool HasCourses() const { return m_courses.HasCourses(); }
    bool HasActiveCourses() const { return m_courses.HasActiveCourses(); }
    bool HasHiddenCourses() const { return m_courses.HasHiddenCourses(); }
    bool ShowHiddenCourses() const { return m_courses.ShowHiddenCourses(); }
    void SetShowHiddenCourses(std::optional<bool> show) { m_courses.SetShowHiddenCourses(show); }
    QVariant ShowHiddenCoursesValue() const { return ShowHiddenCourses(); }
    // A null value is none.
    void SetShowHiddenCoursesValue(const QVariant& show);

    AgendaViewModel* Agenda() const { return m_agenda; }
    // The agenda needs the add commands of this view model, so it is made after it and handed in.
    void SetAgenda(AgendaViewModel* agenda);
    // Awaited before an add dialog is made (see AddCommands::SetReadiness).
    void SetDialogReadiness(std::function<QCoro::Task<void>()> ready)
    {
        m_add.SetReadiness(std::move(ready));
    }
    // Made at the first read: the sync settings behind it need the sync services.
    ShellSyncSettingsViewModel* ShellSyncSettings();
    void SetShellSyncSettings(std::function<ShellSyncSettingsViewModel*()> make)
    {
        m_makeShellSyncSettings = std::move(make);
    }

    StudentListModel* Students() const { return m_students.List(); }
    // For the student list's view when it is shown: builds the list unless it was built before.
    Q_INVOKABLE void loadStudents() { m_students.Reload(false); }
    bool HasStudents() const { return m_students.HasStudents(); }
    QString StudentQueryText() const { return m_students.QueryText(); }
    void SetStudentQueryText(const QString& text) { m_students.SetQueryText(text); }
    bool StudentQueryFilterForActiveCourses() const { return m_students.FilterForActiveCourses(); }
    void SetStudentQueryFilterForActiveCourses(bool filter) { m_students.SetFilterForActiveCourses(filter); }
    bool ShowStudentsFilterOptions() const { return m_students.ShowFilterOptions(); }
    void SetShowStudentsFilterOptions(bool show) { m_students.SetShowFilterOptions(show); }
    int SelectedStudentsCount() const { return m_students.SelectedCount(); }
    QString DeleteStudentsMessage() const { return m_students.DeleteMessage(); }
    QList<int> SelectedStudentIds() const { return m_students.SelectedIds(); }
    QCoro::Task<void> LoadStudents(bool force) { return m_students.Load(force); }

    bool IsGrading() const { return m_add.IsGrading(); }
    bool IsAddingAttendance() const { return m_add.IsAddingAttendance(); }

    Command* ShowHomeCommand() const { return m_pane.ShowHomeCommand(); }
    Command* ShowScheduleCommand() const { return m_pane.ShowScheduleCommand(); }
    Command* ShowStudentsCommand() const { return m_pane.ShowStudentsCommand(); }
    Command* ShowNewCoursesCommand() const { return m_pane.ShowNewCoursesCommand(); }
    Command* ShowChecklistsCommand() const { return m_pane.ShowChecklistsCommand(); }
    Command* ShowPreferencesCommand() const { return m_pane.ShowPreferencesCommand(); }
    Command* ShowFeedbackCommand() const { return m_paneDialogs.ShowFeedbackCommand(); }
    Command* ShowUpdateHistoryCommand() const { return m_paneDialogs.ShowUpdateHistoryCommand(); }
    Command* NavigateBackCommand() const { return m_bar.NavigateBackCommand(); }
    Command* NavigateUpCommand() const { return m_bar.NavigateUpCommand(); }
    Command* ShowPaneCommand() const { return m_pane.ShowPaneCommand(); }
    Command* NextItemCommand() const { return m_bar.NextItemCommand(); }
    Command* PreviousItemCommand() const { return m_bar.PreviousItemCommand(); }
    Command* ShowSwitchContextUiCommand() const { return m_bar.ShowSwitchContextUiCommand(); }
    Command* StartAutoSyncCommand() const { return m_syncLine.StartAutoSyncCommand(); }
    Command* AddCourseCommand() const { return m_add.AddCourseCommand(); }
    Command* AddGradeCommand() const { return m_add.AddGradeCommand(); }
    Command* AddAttendanceCommand() const { return m_add.AddAttendanceCommand(); }
    Command* AddStudentCommand() const { return m_add.AddStudentCommand(); }
    Command* ImportStudentsFromCsvCommand() const { return m_students.ImportFromCsvCommand(); }
    Command* DeleteSelectedStudentsCommand() const { return m_students.DeleteSelectedCommand(); }

    // Posts a refresh of the page's title, subtitle and picture; returns at once.
    void UpdateTitles() { m_bar.UpdateTitles(); }
    // Reads the course tiles anew: the shell makes the view model, and with it the main view, while
    // the database still loads, when it read none or only some of them.
    void ReadCourses() { m_courses.Build(); }
    // The sync line follows the settings and the sync state again.
    Q_INVOKABLE void UpdateAutoSyncProperties() { m_syncLine.Update(); }

    // At start, once the main view is shown: the notices about students.
    QCoro::Task<void> CheckForStartupNotifications();
    QCoro::Task<void> CheckForUpdateHistory() { return m_paneDialogs.CheckForUpdateHistory(); }
    QCoro::Task<void> ShowFeedbackDialog() { return m_paneDialogs.ShowFeedbackDialog(); }
    QCoro::Task<void> ShowUpdateHistory() { return m_paneDialogs.ShowUpdateHistory(); }

Q_SIGNALS:
    void navigationBarChanged();
    void navigationBarImageChanged();
    void isPaneOpenChanged();
    void isNavigationPanePinnedChanged();
    void syncStatusChanged();
    void coursesChanged();
    void agendaChanged();
    // The home page opened (not come back to from a page over it), its lists being read: a view
    // kept from an earlier visit goes back to its start.
    void opened();
    void showHiddenCoursesChanged();
    void hasStudentsChanged();
    void studentQueryTextChanged();
    void studentQueryFilterForActiveCoursesChanged();
    void showStudentsFilterOptionsChanged();
    void selectedStudentsCountChanged();
    void isGradingChanged();
    void isAddingAttendanceChanged();

private:
    void ForwardChanges();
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
    FailureReporter m_failureReporter{m_services};
    NavigationBar m_bar;
    NavigationPane m_pane;
    SyncStatusLine m_syncLine;
    HomeCourses m_courses;
    HomeStudents m_students;
    AddCommands m_add;
    PaneDialogs m_paneDialogs;
    QPointer<AgendaViewModel> m_agenda;
    std::function<ShellSyncSettingsViewModel*()> m_makeShellSyncSettings;
    ShellSyncSettingsViewModel* m_shellSyncSettings = nullptr;
};

} // namespace vellora
