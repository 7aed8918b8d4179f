#include "viewmodels/shell/mainviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/commands.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/courses/coursemessages.h"
#include "viewmodels/shell/programversion.h"
#include "viewmodels/shell/shellmessages.h"
#include "viewmodels/shell/syncstatusline.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentmessages.h"

#include "contracts/iapplicationinfoservice.h"
#include "contracts/iautosyncservice.h"
#include "contracts/idispatcherservice.h"
#include "contracts/ifileopenpickerservice.h"
#include "contracts/ilogger.h"
#include "contracts/inavigationservice.h"
#include "contracts/itoastservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "core/dataservice.h"
#include "core/syncstate.h"
#include "localization/resources.h"

#include <QPointer>

namespace vellora {

MainViewModel::MainViewModel(MainViewModelServices services, MainViewModelDialogs dialogs, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_dialogs(std::move(dialogs))
    , m_courses(new CourseListModel(services.settingsService, this))
    , m_students(new StudentListModel(services.studentServices, this))
{
    // A tick in the list, or a new list, changes what the delete command would remove.
    const auto selectionChanged = [this] {
        Q_EMIT selectedStudentsCountChanged();
        m_deleteSelectedStudents->raiseCanExecuteChanged();
    };
    connect(m_students, &StudentListModel::modelReset, this, selectionChanged);
    connect(m_students, &StudentListModel::dataChanged, this,
            [selectionChanged](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (roles.contains(StudentListModel::IsSelectedRole)) {
                    selectionChanged();
                }
            });
    CreateCommands();
    m_services.navigationService.OnNavigation(this, [this](const NavigationEventArgs&) { OnNavigation(); });
    RegisterMessages();
    BuildCourses();
}

MainViewModel::~MainViewModel()
{
    m_services.messenger.UnregisterAll(this);
}

MainViewModel::FailureReporter::FailureReporter(const MainViewModelServices& services)
    : m_services(services)
{
    SetCommandFailureReporter(this);
}

MainViewModel::FailureReporter::~FailureReporter()
{
    if (CommandFailureReporter() == this) {
        SetCommandFailureReporter(nullptr);
    }
}

void MainViewModel::FailureReporter::CommandFailed(const QString& message)
{
    if (m_services.logger != nullptr) {
        m_services.logger->Error(u"A command failed: {Message}", message);
    }
    m_services.toastService.Show(message, ToastDuration::Long);
}

void MainViewModel::CreateCommands()
{
    // A page the program does not have yet leaves its button disabled rather than failing.
    const auto navigateTo = [this](const QString& key) {
        return new Command([this, key]() { return m_services.navigationService.NavigateTo(key); },
                           [this, key] { return m_services.navigationService.HasPage(key); }, this);
    };
    m_showHome = navigateTo(QStringLiteral("Views.HomeView"));
    m_showSchedule = navigateTo(QStringLiteral("Views.ScheduleView"));
    m_showStudents = navigateTo(QStringLiteral("Views.NewStudentsPage"));
    m_showNewCourses = navigateTo(QStringLiteral("Views.NewCoursesPage"));
    // The course a menu passes along is not needed: the checklists page shows every course.
    m_showChecklists = navigateTo(QStringLiteral("Views.ChecklistsView"));
    m_showPreferences = navigateTo(QStringLiteral("Views.SettingsView"));
    m_showFeedback = new Command([this]() { return ShowFeedbackDialog(); },
                                 [this] { return bool(m_dialogs.feedback); }, this);
    m_showUpdateHistory = new Command([this]() { return ShowUpdateHistory(); },
                                      [this] { return bool(m_dialogs.updateHistory); }, this);
    m_navigateBack = new Command([this]() { return m_services.navigationService.GoBack(); }, {}, this);
    m_navigateUp = new Command(
        [this]() {
            if (INavigationViewModel* page = CurrentPage()) {
                page->NavigateUp();
            }
        },
        {}, this);
    m_showPane = new Command(
        [this]() {
            m_services.messenger.Send(DeactivateNativeTextBoxesMessage{});
            SetIsPaneOpen(true);
        },
        {}, this);
    m_nextItem = new Command(
        [this]() {
            m_services.messenger.Send(NextItemMessage{});
            Q_EMIT navigationBarChanged();
            UpdateTitles();
        },
        {}, this);
    m_previousItem = new Command(
        [this]() {
            m_services.messenger.Send(PreviousItemMessage{});
            Q_EMIT navigationBarChanged();
            UpdateTitles();
        },
        {}, this);
    m_showSwitchContextUi = new Command(
        [this](QVariant anchor) { m_services.messenger.Send(ShowSwitchContextUiMessage{std::move(anchor)}); },
        {}, this);
    m_startAutoSync = new Command(
        [this]() { return m_services.autoSyncService->ForceAutoSync(); },
        [this] { return m_services.autoSyncService != nullptr && !m_services.syncState.IsSyncInProgress(); },
        this);
    m_addCourse = new Command([this]() { return AddCourse(); },
                              [this] { return !m_isAddingCourse && bool(m_dialogs.addCourse); }, this);
    m_addGrade =
        new Command([this]() { return AddGrade(); },
                    [this] { return !m_isGrading && HasActiveCourses() && bool(m_dialogs.addGrade); }, this);
    m_addAttendance = new Command(
        [this]() { return AddAttendance(); },
        [this] { return !m_isAddingAttendance && HasActiveCourses() && bool(m_dialogs.addAttendance); },
        this);
    m_addStudent =
        new Command([this]() { return AddStudent(); }, [this] { return bool(m_dialogs.addStudent); }, this);
    m_importStudentsFromCsv = new Command([this]() { return ImportStudentsFromCsv(); },
                                          [this] { return bool(m_dialogs.importStudents); }, this);
    m_deleteSelectedStudents = new Command([this]() { return DeleteSelectedStudents(); },
                                           [this] { return SelectedStudentsCount() > 0; }, this);
}

void MainViewModel::RegisterMessages()
{
    Messenger& messenger = m_services.messenger;
    messenger.Register<CourseAddedMessage>(this,
                                           [this](const CourseAddedMessage& m) { OnCourseAdded(m.Course); });
    messenger.Register<Course>(
        this, [this](const Course& course) { OnCourseDeleted(course); }, CourseDeletedToken);
    messenger.Register<ResetCourseMessage>(this, [this](const ResetCourseMessage&) {
        BuildCourses();
        // A renamed or recoloured course shows so in the bar of its page.
        UpdateTitles();
    });
    messenger.Register<TermsChangedMessage>(this, [this](const TermsChangedMessage&) { BuildCourses(); });
    messenger.Register<NavigationBarChangedMessage>(
        this, [this](const NavigationBarChangedMessage&) { UpdateTitles(); });
    messenger.Register<ShowHideCourseMessage>(
        this, [this](const ShowHideCourseMessage& m) { OnShowHideCourse(m.Course); });
    // The home page's student list is the only one that shows every student: it follows each change
    // at once, so a student added in a dialog is listed without a restart.
    messenger.Register<StudentChangedMessage>(this, [this](const StudentChangedMessage&) {
        ReloadStudents(true);
        UpdateTitles();
    });
    messenger.Register<ReloadStudentMasterDetailMessage>(
        this, [this](const ReloadStudentMasterDetailMessage&) { ReloadStudents(true); });

    // The sync services announce from background work as well: the handlers hand over to the GUI thread.
    SyncState& syncState = m_services.syncState;
    connect(&syncState, &SyncState::UpdateSyncStatus, this, &MainViewModel::OnSyncStatus,
            Qt::DirectConnection);
    connect(&syncState, &SyncState::UpdateSignInStatus, this, &MainViewModel::OnSignInStatus,
            Qt::DirectConnection);
    connect(&syncState, &SyncState::SyncFinished, this, &MainViewModel::OnSyncFinished, Qt::DirectConnection);
}

// ---- The navigation bar -------------------------------------------------------------------------

QString MainViewModel::Title() const
{
    return Resources::Home();
}

INavigationViewModel* MainViewModel::CurrentPage() const
{
    return dynamic_cast<INavigationViewModel*>(m_services.navigationService.CurrentViewModel());
}

QString MainViewModel::NavigationBarTitle() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr ? page->Title() : QString();
}

QString MainViewModel::NavigationBarSubtitle() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr ? page->Subtitle() : QString();
}

QString MainViewModel::NavigationBarInitials() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr ? page->Initials() : QString();
}

QString MainViewModel::NavBarColor() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr ? page->Color() : QString();
}

bool MainViewModel::CanNavigateUpOfPage() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr && page->CanNavigateUp();
}

bool MainViewModel::CanNavigateLateralOfPage() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr && page->CanNavigateLateral();
}

bool MainViewModel::CanSwitchContextOfPage() const
{
    const INavigationViewModel* page = CurrentPage();
    return page != nullptr && page->CanSwitchContext();
}

bool MainViewModel::CanNavigateBack() const
{
    const std::optional<int> count = m_services.navigationService.NavigationStackCount();
    return count.has_value() && *count > 1;
}

void MainViewModel::OnNavigation()
{
    QPointer<MainViewModel> self(this);
    m_services.dispatcherService.BeginInvoke([self] {
        if (!self) {
            return;
        }
        // The floating pane closes when the user goes to another page; a pinned one stays.
        if (!self->IsNavigationPanePinned() && self->m_isPaneOpen) {
            self->SetIsPaneOpen(false);
        }
        self->RefreshMenu();
        Q_EMIT self->navigationBarChanged();
        Q_EMIT self->isNavigationPanePinnedChanged();
        self->RefreshTitles();
    });
}

void MainViewModel::UpdateTitles()
{
    QPointer<MainViewModel> self(this);
    m_services.dispatcherService.BeginInvoke([self] {
        if (self) {
            Q_EMIT self->navigationBarChanged();
            self->RefreshTitles();
        }
    });
}

void MainViewModel::RefreshMenu()
{
    if (m_menuOwner != nullptr) {
        // Views may still hold the old entries until they read the new menu.
        m_menuOwner->deleteLater();
    }
    m_menuOwner = new QObject(this);
    m_menuItems.clear();
    if (auto* page = dynamic_cast<IHasMenuItems*>(m_services.navigationService.CurrentViewModel())) {
        for (MenuItemViewModel* item : page->GetMenuItems(m_menuOwner)) {
            m_menuItems.append(item);
        }
    }
}

void MainViewModel::RefreshTitles()
{
    INavigationViewModel* page = CurrentPage();
    m_navigationBarImage = page != nullptr ? page->LoadImageSource() : QVariant();
    Q_EMIT navigationBarImageChanged();
}

// ---- The pane -----------------------------------------------------------------------------------

void MainViewModel::SetIsPaneOpen(bool open)
{
    if (m_isPaneOpen == open) {
        return;
    }
    m_isPaneOpen = open;
    Q_EMIT isPaneOpenChanged();
}

bool MainViewModel::IsNavigationPanePinned() const
{
    return m_services.settingsService.IsNavigationPanePinned();
}

void MainViewModel::SetIsNavigationPanePinned(bool pinned)
{
    if (pinned == IsNavigationPanePinned()) {
        return;
    }
    m_services.settingsService.SetIsNavigationPanePinned(pinned);
    Q_EMIT isNavigationPanePinnedChanged();
    m_services.messenger.Send(PinStateChangedMessage{});
}

QString MainViewModel::ApplicationTitle() const
{
    return m_services.applicationInfoService.GetAppName().remove(QStringLiteral("Beta"));
}

// ---- The sync line ------------------------------------------------------------------------------

bool MainViewModel::IsSyncInProgress() const
{
    return m_services.syncState.IsSyncInProgress();
}

bool MainViewModel::IsAutoSyncActive() const
{
    return m_services.settingsService.IsAutoSyncActive() && m_services.syncState.IsSignedIn();
}

QString MainViewModel::SyncStatusText() const
{
    return SyncStatusLine::Text(IsSyncInProgress(), m_services.settingsService);
}

QString MainViewModel::SyncStatusTextColor() const
{
    return SyncStatusLine::TextColor(m_services.settingsService);
}

QString MainViewModel::LastSyncText() const
{
    return SyncStatusLine::LastSyncText(m_services.settingsService);
}

void MainViewModel::UpdateAutoSyncProperties()
{
    Q_EMIT syncStatusChanged();
    m_startAutoSync->raiseCanExecuteChanged();
}

void MainViewModel::OnSyncStatus()
{
    QPointer<MainViewModel> self(this);
    m_services.dispatcherService.BeginInvoke([self] {
        if (self) {
            self->UpdateAutoSyncProperties();
        }
    });
}

void MainViewModel::OnSignInStatus(int loginCause)
{
    // Only the sync provider's sign-in decides whether automatic sync is active.
    if (loginCause == static_cast<int>(LoginCause::Sync)) {
        UpdateAutoSyncProperties();
    }
}

void MainViewModel::OnSyncFinished()
{
    QPointer<MainViewModel> self(this);
    m_services.dispatcherService.BeginInvoke([self] {
        if (self) {
            self->BuildCourses();
            self->ReloadStudents(true);
        }
    });
}

// ---- The course tiles ---------------------------------------------------------------------------

bool MainViewModel::HasCourses() const
{
    return m_courses->rowCount() > 0;
}

bool MainViewModel::HasActiveCourses() const
{
    return m_courses->HasActiveCourses();
}

bool MainViewModel::HasHiddenCourses() const
{
    return m_courses->HasHiddenCourses();
}

bool MainViewModel::ShowHiddenCourses() const
{
    return !m_services.settingsService.HideCourses();
}

void MainViewModel::SetShowHiddenCourses(std::optional<bool> show)
{
    if (show.has_value() && *show == ShowHiddenCourses()) {
        return;
    }
    m_services.settingsService.SetHideCourses(!show.value_or(false));
    Q_EMIT showHiddenCoursesChanged();
    m_courses->UpdateVisibility();
    Q_EMIT coursesChanged();
}

void MainViewModel::SetShowHiddenCoursesValue(const QVariant& show)
{
    SetShowHiddenCourses(show.isNull() ? std::nullopt : std::optional<bool>(show.toBool()));
}

ShellSyncSettingsViewModel* MainViewModel::ShellSyncSettings()
{
    if (m_shellSyncSettings == nullptr && m_makeShellSyncSettings) {
        m_shellSyncSettings = m_makeShellSyncSettings();
    }
    return m_shellSyncSettings;
}

void MainViewModel::SetAgenda(AgendaViewModel* agenda)
{
    if (m_agenda != agenda) {
        m_agenda = agenda;
        Q_EMIT agendaChanged();
    }
}

void MainViewModel::BuildCourses()
{
    m_courses->Reset(m_services.dataService.GetCourses(false, true));
    CourseKindsChanged();
    m_addCourse->raiseCanExecuteChanged();
}

void MainViewModel::CourseKindsChanged()
{
    Q_EMIT coursesChanged();
    m_addAttendance->raiseCanExecuteChanged();
    m_addGrade->raiseCanExecuteChanged();
}

void MainViewModel::OnCourseAdded(const Course& course)
{
    m_courses->Insert(course);
    CourseKindsChanged();
}

void MainViewModel::OnCourseDeleted(const Course& course)
{
    if (m_courses->Remove(course.id)) {
        CourseKindsChanged();
    }
    ReloadStudents(true);
}

void MainViewModel::OnShowHideCourse(const Course& course)
{
    if (m_courses->Update(course)) {
        CourseKindsChanged();
    }
}

// ---- Start-up checks and the dialogs of the pane ------------------------------------------------

QCoro::Task<void> MainViewModel::CheckForUpdateHistory()
{
    // Never over another dialog: the check then waits for the next start.
    if (m_services.contentDialogService.OpenDialogCount() > 0) {
        co_return;
    }
    const QString versionText = m_services.applicationInfoService.GetApplicationVersion();
    const std::optional<ProgramVersion> current = ProgramVersion::Parse(versionText);
    if (!current) {
        co_return;
    }
    if (IsUpdateHistoryDue(ProgramVersion::Parse(m_services.settingsService.SeenUpdateHistoryVersion()),
                           *current)) {
        QPointer<MainViewModel> self(this);
        QCoro::Task<bool> showing = TryShowUpdateHistory();
        const bool shown = co_await std::move(showing);
        if (!self || !shown) {
            co_return;
        }
    }
    m_services.settingsService.SetSeenUpdateHistoryVersion(versionText);
}

QCoro::Task<void> MainViewModel::ShowFeedbackDialog()
{
    if (!m_dialogs.feedback || m_services.contentDialogService.OpenDialogCount() > 0) {
        co_return;
    }
    const std::unique_ptr<IDialogViewModel> viewModel = m_dialogs.feedback();
    DialogRequest request;
    request.DataContext = viewModel->DialogContext();
    request.Title = viewModel->DialogTitle();
    request.Template = QStringLiteral("FeedbackTemplate");
    request.PrimaryText = Resources::Close();
    co_await m_services.contentDialogService.ShowAsync(std::move(request));
}

QCoro::Task<void> MainViewModel::ShowUpdateHistory()
{
    QCoro::Task<bool> showing = TryShowUpdateHistory();
    co_await std::move(showing);
}

QCoro::Task<bool> MainViewModel::TryShowUpdateHistory()
{
    if (!m_dialogs.updateHistory || m_services.contentDialogService.OpenDialogCount() > 0) {
        co_return false;
    }
    const std::unique_ptr<IDialogViewModel> viewModel = m_dialogs.updateHistory();
    co_await m_services.contentDialogService.ShowAsync(viewModel->DialogContext(), Resources::UpdateHistory(),
                                                       QStringLiteral("UpdateHistoryDialogTemplate"),
                                                       Resources::Close(), nullptr, false);
    co_return true;
}

// ---- The add commands ---------------------------------------------------------------------------

void MainViewModel::SetIsGrading(bool grading)
{
    if (m_isGrading != grading) {
        m_isGrading = grading;
        Q_EMIT isGradingChanged();
        m_addGrade->raiseCanExecuteChanged();
    }
}

void MainViewModel::SetIsAddingAttendance(bool adding)
{
    if (m_isAddingAttendance != adding) {
        m_isAddingAttendance = adding;
        Q_EMIT isAddingAttendanceChanged();
        m_addAttendance->raiseCanExecuteChanged();
    }
}

namespace {

// Sets a flag for the time a dialog is shown, and clears it also when showing failed, so that a
// failed dialog never leaves its add button dead for the rest of the run.
class DialogFlag
{
public:
    DialogFlag(std::function<void(bool)> set)
        : m_set(std::move(set))
    {
        m_set(true);
    }
    ~DialogFlag() { m_set(false); }
    DialogFlag(const DialogFlag&) = delete;
    DialogFlag& operator=(const DialogFlag&) = delete;

private:
    std::function<void(bool)> m_set;
};

// Primary text with the dialog's save command, "Cancel" with its cancel command.
DialogRequest SaveCancelRequest(IDialogViewModel& viewModel, QString title, QString templateName,
                                QString primaryText)
{
    DialogRequest request;
    request.DataContext = viewModel.DialogContext();
    request.Title = std::move(title);
    request.Template = std::move(templateName);
    request.PrimaryText = std::move(primaryText);
    request.PrimaryCommand = viewModel.DialogSaveCommand();
    request.SecondaryText = Resources::Cancel();
    request.SecondaryCommand = viewModel.DialogCancelCommand();
    return request;
}

} // namespace

QCoro::Task<void> MainViewModel::AddCourse()
{
    QPointer<MainViewModel> self(this);
    const DialogFlag flag([self](bool adding) {
        if (self) {
            self->m_isAddingCourse = adding;
            self->m_addCourse->raiseCanExecuteChanged();
        }
    });
    const std::unique_ptr<IDialogViewModel> viewModel = m_dialogs.addCourse();
    // The new course reaches the list through CourseAddedMessage.
    co_await m_services.contentDialogService.ShowAsync(SaveCancelRequest(
        *viewModel, Resources::AddCourse(), QStringLiteral("AddCourseTemplate"), Resources::Add()));
}

QCoro::Task<void> MainViewModel::AddGrade()
{
    if (m_isGrading || !HasActiveCourses()) {
        co_return;
    }
    QPointer<MainViewModel> self(this);
    const DialogFlag flag([self](bool grading) {
        if (self) {
            self->SetIsGrading(grading);
        }
    });
    const std::unique_ptr<IDialogViewModel> viewModel = m_dialogs.addGrade();
    co_await m_services.contentDialogService.ShowAsync(SaveCancelRequest(
        *viewModel, Resources::GradeNow(), QStringLiteral("AddGradeDialogTemplate"), Resources::GradeNow()));
}

QCoro::Task<void> MainViewModel::AddAttendance()
{
    QPointer<MainViewModel> self(this);
    const DialogFlag flag([self](bool adding) {
        if (self) {
            self->SetIsAddingAttendance(adding);
        }
    });
    const std::unique_ptr<IDialogViewModel> viewModel = m_dialogs.addAttendance();
    co_await m_services.contentDialogService.ShowAsync(
        SaveCancelRequest(*viewModel, Resources::EnterAttendance(),
                          QStringLiteral("AddAttendanceDialogTemplate"), Resources::Enter()));
}

QCoro::Task<void> MainViewModel::AddStudent()
{
    m_services.messenger.Send(DeactivateNativeTextBoxesMessage{});
    const std::unique_ptr<IAddStudentDialogViewModel> viewModel = m_dialogs.addStudent();
    viewModel->SetShowCourseSelection(true);
    co_await Commands::AddStudentCommandExecute(*viewModel, m_services.contentDialogService,
                                                m_services.messenger);
}

QCoro::Task<void> MainViewModel::ImportStudentsFromCsv()
{
    const int answer = co_await m_services.contentDialogService.ShowConfirmationDialog(
        Resources::ImportStudents(), Resources::HintBoxCSVImportHeaderXF(), Resources::OpenFile(),
        Resources::Cancel());
    if (answer != 1) {
        co_return;
    }
    const std::unique_ptr<IFileOpenPicker> picker = m_services.fileOpenPickerService.CreateFileOpenPicker();
    picker->FileTypeFilter().push_back({QStringLiteral("CSV"),
                                        {QStringLiteral("*.csv")},
                                        {QStringLiteral("public.comma-separated-values-text")}});
    std::unique_ptr<IStorageFileWrapper> file = co_await picker->PickSingleFileAsync();
    if (file) {
        co_await m_dialogs.importStudents(std::move(file));
    }
}

} // namespace vellora
