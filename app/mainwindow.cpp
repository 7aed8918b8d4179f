#include "mainwindow.h"

#include "activationhandler.h"
#include "camerarequests.h"
#include "dialogservice.h"
#include "filepickerservice.h"
#include "mainwindowgeometry.h"
#include "navigationservice.h"
#include "pageregistry.h"
#include "platform/knownfolders.h"
#include "platform/settingsmigration.h"
#include "serviceprovider.h"
#include "toastservice.h"
#include "webviewbroker.h"

#include "common/awaitsignal.h"
#include "common/error.h"
#include "common/runonworker.h"
#include "common/startuptimeline.h"
#include "contracts/iapplicationinfoservice.h"
#include "contracts/iautosyncservice.h"
#include "contracts/iencryptionservice.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/istorageservice.h"
#include "contracts/isyncservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "core/backupservice.h"
#include "core/databasefile.h"
#include "core/dataservice.h"
#include "core/fieldencryption.h"
#include "core/syncstate.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/uiscaler.h"
#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"
#include "viewmodels/schedule/scheduleviewmodel.h"
#include "viewmodels/settings/checkloginpasswordviewmodel.h"
#include "viewmodels/shell/mainviewmodel.h"
#include "viewmodels/shell/startuprescueviewmodel.h"
#include "viewmodels/shell/toastlistmodel.h"
#include "viewmodels/studentpages/importstudentssettingsviewmodel.h"
#include "viewmodels/sync/syncsettingsviewmodel.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QTimer>

#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

const QUrl MainViewSource(u"qrc:/Vellora/App/MainView.qml"_s);
// The in-window dialog, which the dialog layer makes from its file (see DialogLayer.qml).
const QUrl DialogSource(u"qrc:/Vellora/UI/Controls/Dialogs/ContentDialog.qml"_s);

QCoro::Task<void> AttendancesIn(QPointer<DataService> data)
{
    if (data) {
        co_await data->AttendancesIn();
    }
}

// The program's icon in the sizes a window manager and a task bar pick from.
QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(u":/Vellora/App/Assets/icon-%1.png"_s.arg(size), QSize(size, size));
    }
    return icon;
}

// The start's check of the database file, on a worker; a DatabaseFileError says what it found.
void CheckDatabaseFile(const QString& path)
{
    StartupTimeline::Mark("database check begun");
    // The earlier edition's file, which the open takes over when there is no database yet, is
    // shown and written as the database is: it is checked as the database.
    const QString checked = DatabaseFile::FileToOpen(path);
    // A first start has no file yet, and an empty one is set aside and built anew.
    const QFileInfo file(checked);
    if (!file.exists() || file.size() == 0) {
        return;
    }
    DatabaseFile::RecoverInterruptedCommit(checked);
    DatabaseFile::CheckIsDatabase(checked);
    DatabaseFile::CheckPages(checked);
    DatabaseFile::CheckIsProgramDatabase(checked);
    StartupTimeline::Mark("database check done");
}

StartupSteps StepsOf(ServiceProvider& provider, StartupSteps::Step showMainView,
                     std::function<QCoro::Task<bool>()> windowReady, std::function<void(double)> tellProgress,
                     std::function<std::optional<MainWindow::BegunCheck>()> takeBegunCheck,
                     std::function<void()> settingsMigrated)
{
    StartupSteps steps;
    steps.showMainView = std::move(showMainView);
    steps.migrateSettings = [&provider, windowReady = std::move(windowReady),
                             settingsMigrated = std::move(settingsMigrated)]() -> QCoro::Task<void> {
        IMessageBoxService& messages = provider.GetRequiredService<IMessageBoxService>();
        const std::shared_ptr<IEncryptionService> encryption = provider.GetService<IEncryptionService>();
        auto tell = [&messages, &windowReady]() -> QCoro::Task<void> {
            // The message is shown in the window's dialog layer, which may still be loading.
            QCoro::Task<bool> waiting = windowReady();
            co_await std::move(waiting);
            QCoro::Task<void> telling =
                messages.ShowAsync(LocalizedStrings::Lookup(u"SettingsUpdateDifferentPasswordsMessage"_s),
                                   LocalizedStrings::Lookup(u"SettingsUpdateDifferentPasswordsTitle"_s));
            co_await std::move(telling);
        };
        QCoro::Task<void> migrating = SettingsMigration::Run(
            provider.GetRequiredService<IVelloraSettingsService>(), encryption.get(), tell);
        co_await std::move(migrating);
        settingsMigrated();
    };
    steps.checkDatabase = [&provider, takeBegunCheck = std::move(takeBegunCheck)]() -> QCoro::Task<void> {
        DataService& data = provider.GetRequiredService<DataService>();
        const QString path = data.DBPath();
        std::optional<MainWindow::BegunCheck> begun = takeBegunCheck();
        const bool begunEarlier = begun && begun->path == path;
        MainWindow::BegunCheck check =
            begunEarlier ? std::move(*begun) : MainWindow::BeginDatabaseCheck(path);
        QCoro::Task<void> checking = std::move(check.checking);
        // The load, the longest step of a start, reads the file beside the check; what it loaded is
        // used only once the check has passed.
        data.BeginLoadAhead(std::move(check.fileTest));
        std::exception_ptr refused;
        bool found = false;
        try {
            co_await std::move(checking);
        } catch (const DatabaseFileError&) {
            refused = std::current_exception();
            found = true;
        } catch (...) {
            refused = std::current_exception();
        }
        if (refused) {
            QCoro::Task<void> dropping = data.DropLoadedAhead();
            co_await std::move(dropping);
            // The program begins its check before it reads its settings, so a check begun earlier
            // worded what it found before the program's language was set; checked again now, the
            // file's fault is told in that language.
            if (found && begunEarlier) {
                QCoro::Task<void> again = RunOnWorker([path] { CheckDatabaseFile(path); });
                co_await std::move(again);
            }
            std::rethrow_exception(refused);
        }
    };
    steps.backUp = [&provider]() -> QCoro::Task<void> {
        if (auto* backup = dynamic_cast<BackupService*>(provider.GetService<IBackupService>().get())) {
            DataService& data = provider.GetRequiredService<DataService>();
            StartupTimeline::Mark("backup begun");
            // A backup closes and reopens the store: the load begun beside the check ends first, and
            // the open loads anew after a backup.
            if (backup->BackupDueOnInit()) {
                QCoro::Task<void> dropping = data.DropLoadedAhead();
                co_await std::move(dropping);
            }
            co_await backup->PerformDbBackupsOnInit();
            StartupTimeline::Mark("backup done");
        }
    };
    steps.openDatabase = [&provider, tellProgress = std::move(tellProgress)]() -> QCoro::Task<void> {
        // A first start has no folder for the database yet; it is the user's alone.
        if (!KnownFolders::MakePrivateFolder(KnownFolders::LocalPath())) {
            throw IoError(Resources::Format(Resources::FolderCannotBeMade(), KnownFolders::LocalPath()));
        }
        auto* backup = dynamic_cast<BackupService*>(provider.GetService<IBackupService>().get());
        BackupCallback backUpBeforeChange = [backup](QString reason, bool showToast) -> QCoro::Task<void> {
            if (backup) {
                QCoro::Task<void> backingUp = backup->BackupDbFile(std::move(reason), showToast);
                co_await std::move(backingUp);
            }
        };
        DataService& data = provider.GetRequiredService<DataService>();
        // The first open of an encrypted database derives a key for every personal value, seconds
        // on a slow machine: the splash shows how many are done.
        QTimer progress;
        progress.setInterval(100);
        QObject::connect(&progress, &QTimer::timeout, &progress, [&data, &tellProgress] {
            const FieldCipher* cipher = data.Cipher();
            const FieldCipher::Progress decrypted =
                cipher ? cipher->DecryptionProgress() : FieldCipher::Progress();
            tellProgress(decrypted.total > 0 && decrypted.done < decrypted.total
                             ? double(decrypted.done) / double(decrypted.total)
                             : -1.0);
        });
        progress.start();
        StartupTimeline::Mark("database open begun");
        QCoro::Task<void> opening = data.InitConnection(std::move(backUpBeforeChange));
        co_await std::move(opening);
        StartupTimeline::Mark("database open done");
    };
    return steps;
}

// A backup handed to the program is restored as a sync run of its own, so that the automatic sync
// waits for it and the sync page shows it. True when the data were replaced.
QCoro::Task<bool> RestoreAsASyncRun(ServiceProvider& provider, std::unique_ptr<IStorageFileWrapper> file)
{
    ISyncState& state = provider.GetRequiredService<ISyncState>();
    QCoro::Task<void> starting = state.StartSync();
    co_await std::move(starting);
    bool restored = false;
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> loading = provider.GetRequiredService<IBackupService>().LoadBackupFromFile(*file);
        restored = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    state.FinishSync();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return restored;
}

QCoro::Task<void> LoadHandedBackup(ServiceProvider& provider, std::unique_ptr<IStorageFileWrapper> file)
{
    QCoro::Task<bool> restoring = RestoreAsASyncRun(provider, std::move(file));
    co_await std::move(restoring);
}

// The start's rescue works through the program's own backups, restore and password dialog.
StartupRescueServices RescueServicesOf(ServiceProvider& provider,
                                       std::function<QCoro::Task<void>()> startAgain)
{
    StartupRescueServices services;
    services.findBackups = [&provider]() -> QCoro::Task<StartupRescueServices::Found> {
        StartupRescueServices::Found found;
        auto* backup = dynamic_cast<BackupService*>(provider.GetService<IBackupService>().get());
        if (backup == nullptr) {
            co_return found;
        }
        QCoro::Task<BackupService::LocalBackups> listing = backup->ListLocalBackups();
        BackupService::LocalBackups local = co_await std::move(listing);
        found.folder = local.FolderPath;
        for (const BackupService::LocalBackup& entry : local.Entries) {
            found.backups.push_back({entry.Text, entry.File->Path(), entry.LastWrite});
        }
        co_return found;
    };
    services.keepAside = [&provider]() -> QCoro::Task<QString> {
        const QString path = provider.GetRequiredService<DataService>().DBPath();
        const DateTime now = DateTime::Now();
        QCoro::Task<QString> keeping = RunOnWorker(
            [path, now] { return QFileInfo::exists(path) ? DatabaseFile::KeepAside(path, now) : QString(); });
        co_return co_await std::move(keeping);
    };
    services.restore = [&provider](QString path) -> QCoro::Task<bool> {
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> getting =
            provider.GetRequiredService<IStorageService>().GetFileFromPathAsync(path);
        std::unique_ptr<IStorageFileWrapper> file = co_await std::move(getting);
        if (!file) {
            throw FileNotFoundError(u"Could not find file '%1'."_s.arg(path));
        }
        QCoro::Task<bool> restoring = RestoreAsASyncRun(provider, std::move(file));
        co_return co_await std::move(restoring);
    };
    services.restorePicked = [&provider]() -> QCoro::Task<bool> {
        QCoro::Task<bool> restoring = provider.GetRequiredService<IBackupService>().LoadBackupFrom();
        co_return co_await std::move(restoring);
    };
    services.hasPassword = [&provider] {
        return !provider.GetRequiredService<IVelloraSettingsService>().SyncPassword().isEmpty();
    };
    // The settings' own dialog: the password is stored as the sync page stores it.
    services.changePassword = [&provider]() -> QCoro::Task<void> {
        QCoro::Task<bool> changing =
            provider.GetRequiredService<SyncSettingsViewModel>().ChangeSyncPasswordCommand()->ExecuteAsync();
        co_await std::move(changing);
    };
    services.startAgain = std::move(startAgain);
    return services;
}

// Runs the upload of pending changes before the window closes and says when it has ended.
QCoro::Task<void> FinishAutoUpload(IAutoSyncService& autoSync, std::shared_ptr<bool> done, ILogger* logger)
{
    try {
        QCoro::Task<void> uploading = autoSync.EnsureAutoSyncUploadOnClose(true);
        co_await std::move(uploading);
    } catch (const std::exception& error) {
        if (logger != nullptr) {
            logger->Error(error, u"The upload before closing failed"_s);
        }
    }
    *done = true;
}

// The features that take the files handed to the program; resolved when a file comes, after the
// database is open.
ActivationTargets TargetsOf(ServiceProvider& provider)
{
    ActivationTargets targets;
    targets.importStudents = [&provider](std::unique_ptr<IStorageFileWrapper> file) -> QCoro::Task<void> {
        QCoro::Task<void> importing =
            provider.GetRequiredService<ImportStudentsSettingsViewModel>().ImportFile(std::move(file));
        co_await std::move(importing);
    };
    targets.restoreSyncFile = [&provider](std::unique_ptr<IStorageFileWrapper> file) {
        return LoadHandedBackup(provider, std::move(file));
    };
    targets.restoreBackup = [&provider](std::unique_ptr<IStorageFileWrapper> file) {
        return LoadHandedBackup(provider, std::move(file));
    };
    SignInContinuations signIns;
    signIns.sync = [&provider](QString redirect) -> QCoro::Task<void> {
        QCoro::Task<void> continuing =
            provider.GetRequiredService<SyncSettingsViewModel>().ContinueBrowserLogin(std::move(redirect));
        co_await std::move(continuing);
    };
    // The lesson page's OneNote tab takes it, when one is open.
    signIns.oneNote = [&provider](QString redirect) -> QCoro::Task<void> {
        provider.GetRequiredService<Messenger>().Send(ContinueOneNoteLoginMessage{std::move(redirect)});
        co_return;
    };
    signIns.calendar = [&provider](QString redirect) -> QCoro::Task<void> {
        QCoro::Task<void> continuing =
            provider.GetRequiredService<ScheduleViewModel>().ContinueBrowserLogin(std::move(redirect));
        co_await std::move(continuing);
    };
    targets.continueSignIn = signIns.ByCause(provider.GetService<ILogger>().get());
    return targets;
}

} // namespace

MainWindow::MainWindow(ServiceProvider& provider, QQmlEngine& engine, QObject* parent)
    : QObject(parent)
    , m_provider(provider)
    , m_engine(engine)
    , m_toasts(std::make_unique<ToastListModel>())
    , m_startup(new StartupSequence(StepsOf(
                                        provider, [this] { return ShowMainView(); },
                                        [this] { return WindowReady(); },
                                        [this](double progress) { m_startup->SetProgress(progress); },
                                        [this] { return std::exchange(m_begunCheck, std::nullopt); },
                                        [this] {
                                            m_settingsMigrated = true;
                                            MakeMainViewAhead();
                                        }),
                                    provider.GetService<ILogger>().get(), this))
    , m_rescue(new StartupRescueViewModel(RescueServicesOf(provider, [this] { return StartAgain(); }), this))
{
    connect(m_startup, &StartupSequence::stateChanged, this, [this] {
        if (m_startup->CanRescue()) {
            OfferRescue();
        }
    });
    if (auto* toasts = dynamic_cast<ToastService*>(provider.GetService<IToastService>().get())) {
        toasts->SetTarget(m_toasts.get());
    }
    m_activation = std::make_unique<ActivationHandler>(
        provider.GetRequiredService<IVelloraSettingsService>(),
        provider.GetRequiredService<IStorageService>(), provider.GetRequiredService<IMessageBoxService>(),
        provider.GetService<ILogger>().get(), TargetsOf(provider));
}

MainWindow::~MainWindow()
{
    // The callers of the dialogs still open (the log-in a sync waits for) return now, into services
    // that are still there. Resumed when the dialogs go with their service, they returned into
    // services already gone; left waiting, their frames stayed suspended until the process ended.
    // Those that resume know the window is going.
    m_finishing = true;
    if (auto* dialogs = dynamic_cast<DialogService*>(m_provider.GetService<IContentDialogService>().get())) {
        dialogs->CloseAllUnanswered();
    }
    if (auto* navigation =
            dynamic_cast<NavigationService*>(m_provider.GetService<INavigationService>().get())) {
        navigation->SetHost(nullptr);
        navigation->DropPages();
    }
    m_host.reset();
    if (QQuickWindow* window = m_window.data()) {
        // The filter reads m_window: it must not see the events of a window half destroyed.
        window->removeEventFilter(this);
        delete window;
    }
}

MainWindow::BegunCheck MainWindow::BeginDatabaseCheck(const QString& path)
{
    // The load's test of the file first: it is short, and the load waits for it.
    QCoro::Task<bool> fileTest = DataService::TestFileAhead(path);
    return {path, RunOnWorker([path] { CheckDatabaseFile(path); }), std::move(fileTest)};
}

bool MainWindow::Load(const QUrl& source)
{
    QQmlComponent component(&m_engine, source);
    return Create(component);
}

void MainWindow::BeginLoad(const QUrl& source, std::function<void()> beforeWindow)
{
    StartupTimeline::Mark("window component begun");
    auto* component = new QQmlComponent(&m_engine, source, QQmlComponent::Asynchronous, this);
    // The main view and the home page compile on the loader thread once the database's load has
    // begun, beside the window, which they need not wait for, and they are ready when the data are.
    // Asked for here, their loading waited for the loader thread, busy with the window's imports,
    // and held the GUI thread, where the database's check, backup and open go on from step to step.
    // The window's component asks for them at the latest, once it is loaded.
    if (auto data = m_provider.GetService<DataService>()) {
        connect(data.get(), &DataService::LoadBegun, this, &MainWindow::PrepareMainView,
                Qt::SingleShotConnection);
    }
    auto finish = [this, component, beforeWindow = std::move(beforeWindow)] {
        StartupTimeline::Mark("window component loaded");
        // The loader thread is free now: the main view and the home page compile there while the
        // graphics driver, which the window waits for below, still loads.
        PrepareMainView();
        if (beforeWindow) {
            beforeWindow();
        }
        Create(*component);
        component->deleteLater();
    };
    if (component->isLoading()) {
        connect(component, &QQmlComponent::statusChanged, this, finish, Qt::SingleShotConnection);
    } else {
        QMetaObject::invokeMethod(this, finish, Qt::QueuedConnection);
    }
}

QCoro::Task<bool> MainWindow::WindowReady()
{
    if (!m_loadDone) {
        co_await AwaitSignal(this, &MainWindow::Loaded);
    }
    co_return m_window != nullptr;
}

bool MainWindow::Create(QQmlComponent& component)
{
    auto* dialogs = dynamic_cast<DialogService*>(m_provider.GetService<IContentDialogService>().get());
    QVariantMap properties{
        {u"startup"_s, QVariant::fromValue<QObject*>(m_startup)},
        {u"rescue"_s, QVariant::fromValue<QObject*>(m_rescue)},
        {u"dialogService"_s, QVariant::fromValue<QObject*>(dialogs)},
        {u"toasts"_s, QVariant::fromValue(m_toasts.get())},
        {u"fileDialogs"_s,
         QVariant::fromValue<QObject*>(&m_provider.GetRequiredService<FileDialogRequests>())},
        {u"signIn"_s, QVariant::fromValue<QObject*>(&m_provider.GetRequiredService<SignInRequests>())},
        {u"camera"_s, QVariant::fromValue<QObject*>(&m_provider.GetRequiredService<CameraRequests>())},
        {u"scaler"_s, QVariant::fromValue<QObject*>(&m_provider.GetRequiredService<UiScaler>())},
        {u"title"_s, u"Vellora"_s},
    };
    // A new window opens on the primary screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const MainWindowGeometry geometry =
        MainWindowGeometry::Restore(m_provider.GetRequiredService<IVelloraSettingsService>(),
                                    screen != nullptr ? screen->availableGeometry().size() : QSize());
    properties.insert(u"width"_s, geometry.Size.width());
    properties.insert(u"height"_s, geometry.Size.height());
    // Maximised as it is first shown, rather than shown at its size and maximised after.
    if (geometry.Maximized) {
        properties.insert(u"visibility"_s, QVariant::fromValue(QWindow::Maximized));
    }
    // Qt 6.4 crashes when asked to make a component that failed to load.
    QObject* made = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
    m_window = qobject_cast<QQuickWindow*>(made);
    if (!m_window) {
        delete made;
        if (auto logger = m_provider.GetService<ILogger>()) {
            logger->Error(u"The main window cannot be made: {Errors}"_s, component.errorString());
        }
        m_loadDone = true;
        Q_EMIT Loaded(false);
        return false;
    }
    m_window->setIcon(ProgramIcon());
    if (dialogs) {
        dialogs->attachHost();
    }
    m_window->installEventFilter(this);
    StartupTimeline::Mark("window made");
    ShowSplashAfterFirstFrame();
    PrepareMainView();
    m_loadDone = true;
    Q_EMIT Loaded(true);
    return true;
}

void MainWindow::ShowSplashAfterFirstFrame()
{
    // The window system's expose of a new window holds the GUI thread until its first frame is on
    // the screen. With the splash's picture, texts and bar in it, a software rasteriser compiled
    // its shaders for more than a hundred milliseconds there, while the database's open waited
    // for the GUI thread to go on. The next frame draws on the render thread alone.
    constexpr auto queuedOnce =
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection);
    if (StartupTimeline::IsOn()) {
        // The start's timeline tells when the first frame is on the screen and when the GUI thread
        // comes to it: the splash's frame follows only then, and the load may have ended before.
        connect(
            m_window, &QQuickWindow::frameSwapped, this,
            [] { StartupTimeline::Mark("window first frame swapped"); },
            static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    }
    connect(
        m_window, &QQuickWindow::frameSwapped, this,
        [this, queuedOnce] {
            StartupTimeline::Mark("splash asked for");
            if (!m_window) {
                return;
            }
            m_window->setProperty("splashShown", true);
            // The next frame must come even when the splash is no longer to be shown (the main view
            // came first) and nothing else on the screen changes: the light splash waits for it.
            m_window->update();
            connect(m_window, &QQuickWindow::frameSwapped, this, &MainWindow::ContentShown, queuedOnce);
            // Once the splash's frame has taken in the window's items: the main view made ahead is
            // then made on the GUI thread while the render thread draws that frame.
            connect(
                m_window, &QQuickWindow::afterSynchronizing, this,
                [this] {
                    m_windowShows = true;
                    MakeMainViewAhead();
                },
                queuedOnce);
        },
        queuedOnce);
}

void MainWindow::PrepareMainView()
{
    if (m_mainViewComponent) {
        return;
    }
    m_mainViewComponent = new QQmlComponent(&m_engine, MainViewSource, QQmlComponent::Asynchronous, this);
    // The home page's view as the composition registered it: the window is built by the composition
    // and reads what it registered, never the composition itself.
    const std::optional<PageDefinition> home =
        m_provider.GetRequiredService<PageRegistry>().Find(u"Views.HomeView"_s);
    m_homePageComponent =
        new QQmlComponent(&m_engine, home ? home->Source : QUrl(), QQmlComponent::Asynchronous, this);
    connect(m_mainViewComponent, &QQmlComponent::statusChanged, this, &MainWindow::MakeMainViewAhead,
            Qt::SingleShotConnection);
    if (StartupTimeline::IsOn()) {
        for (QQmlComponent* component : {m_mainViewComponent.data(), m_homePageComponent.data()}) {
            const char* what = component == m_mainViewComponent ? "main view component loaded"
                                                                : "home page component loaded";
            if (!component->isLoading()) {
                StartupTimeline::Mark(what);
            }
            connect(
                component, &QQmlComponent::statusChanged, this, [what] { StartupTimeline::Mark(what); },
                Qt::SingleShotConnection);
        }
    }
}

QCoro::Task<void> MainWindow::StartUp()
{
    co_await m_startup->Run();
}

QCoro::Task<void> MainWindow::ShowMainView()
{
    const bool windowMade = co_await WindowReady();
    if (!windowMade) {
        throw Error(u"The main window cannot be made."_s);
    }
    // The user's text and avatar sizes, before the main view's items take their sizes.
    UiScaler& scaler = m_provider.GetRequiredService<UiScaler>();
    scaler.SetScaling();
    scaler.SetAvatarScaling();
    StartupTimeline::Mark("main view model begun");
    auto* viewModel = &m_provider.GetRequiredService<MainViewModel>();
    StartupTimeline::Mark("main view model made");
    auto* navigation = dynamic_cast<NavigationService*>(&m_provider.GetRequiredService<INavigationService>());
    // A protected program keeps the main view hidden until the password has been entered.
    m_locked = m_provider.GetRequiredService<IVelloraSettingsService>().ProtectStartup();
    m_window->setProperty("locked", m_locked);
    QCoro::Task<void> making = MakeMainView(*viewModel);
    co_await std::move(making);
    if (m_mainView) {
        // Made while the database loaded, or before a restore replaced it: the tiles read now what
        // the open brought.
        if (std::exchange(m_mainViewMadeAhead, false)) {
            viewModel->ReadCourses();
        }
        m_mainView->setVisible(true);
    }
    StartupTimeline::Mark("main view made");
    auto* hostItem = m_mainView ? m_mainView->property("navigationHost").value<QQuickItem*>() : nullptr;
    bool shown = false;
    if (hostItem != nullptr && navigation != nullptr) {
        m_host.emplace(m_engine, *hostItem);
        navigation->SetHost(&*m_host);
        if (!m_collector) {
            // The garbage of the pages left is collected while the teacher reads the new one.
            m_collector.emplace(m_engine, *m_window);
            navigation->OnNavigation(this, [this](const NavigationEventArgs&) { m_collector->Arm(); });
        }
        // A student opens on the page of one student below this width, in the list of all above.
        m_provider.GetRequiredService<IApplicationInfoService>().SetGetMainViewWidth(
            [view = m_mainView] { return view ? view->width() : 0.0; });
        m_window->setProperty("mainViewShown", true);
        shown = co_await OpenHomePage(*navigation);
    }
    if (!shown) {
        // Back to the splash, which shows why the program could not start.
        if (navigation != nullptr) {
            navigation->SetHost(nullptr);
        }
        m_host.reset();
        delete m_mainView.data();
        m_window->setProperty("mainViewShown", false);
        throw Error(m_homePageError.isEmpty() ? u"The main view cannot be made."_s : m_homePageError);
    }
    StartupTimeline::Mark("home page made");
    if (auto data = m_provider.GetService<DataService>(); data && data->AttendancesComing()) {
        // The attendances the open left for later are read once the home page's frame is on the
        // screen, so that their read does not compete with it for the processors; the pages and
        // the add dialogs, which read them on the GUI thread too, open after them.
        std::function<QCoro::Task<void>()> ready = [data = QPointer<DataService>(data.get())] {
            return AttendancesIn(data);
        };
        navigation->SetPageReadiness(ready);
        viewModel->SetDialogReadiness(std::move(ready));
        constexpr auto queuedOnce =
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection);
        connect(m_window, &QQuickWindow::frameSwapped, data.get(), &DataService::BeginAttendances,
                queuedOnce);
        m_window->update();
    }
    m_mainViewShown = true;
    // The home page is made: its compiled file need not be held any longer.
    delete m_homePageComponent.data();
    Q_EMIT MainViewShown();
    // Not awaited: the start is done, and each of these tells its own failures.
    AfterStart();
}

QCoro::Task<void> MainWindow::AfterStart()
{
    QPointer<MainWindow> self(this);
    // The notices, the sync and a handed file read attendances, which may still be on their way
    // when the home page shows: awaited here, the GUI thread does not wait for them in a read.
    // The wait holds the store weakly: a window closed before the read has ended leaves this step
    // waiting for good, and a store it kept would never end its worker, which then read on while
    // the process ended around it.
    if (const QPointer<DataService> data = m_provider.GetService<DataService>().get()) {
        QCoro::Task<void> loading = AttendancesIn(data);
        co_await std::move(loading);
        if (!self || m_finishing) {
            co_return;
        }
    }
    // The dialog compiles on the loader thread now that the first screen is on the screen, before
    // the prompts and notices below may ask for it; one asked for meanwhile waits for it.
    if (!m_dialogComponent) {
        m_dialogComponent = new QQmlComponent(&m_engine, DialogSource, QQmlComponent::Asynchronous, this);
    }
    IVelloraSettingsService& settings = m_provider.GetRequiredService<IVelloraSettingsService>();
    if (m_locked) {
        // Nothing handed to the program is opened before the password has been entered; only the
        // reset link, the way past a forgotten password, comes first.
        if (m_activation->InitialArgumentIsPasswordReset()) {
            QCoro::Task<void> resetting = m_activation->HandleInitialArgument();
            co_await std::move(resetting);
            if (!self || m_finishing) {
                co_return;
            }
        }
        if (settings.ProtectStartup()) {
            m_prompt = m_provider.GetService<CheckLoginPasswordViewModel>();
            QCoro::Task<void> checking = m_prompt->CheckPassword();
            co_await std::move(checking);
            // The prompt also ends when the window goes and closes it unanswered: that is no unlock.
            if (!self || m_finishing) {
                co_return;
            }
        }
        m_locked = false;
        m_window->setProperty("locked", false);
    }
    // Told before the sync starts, which may upload what the last close missed at once.
    if (auto autoSync = m_provider.GetService<IAutoSyncService>()) {
        autoSync->TellUploadMissedAtClose();
    }
    // The sync starts once the password has been entered; neither is waited for.
    if (settings.IsAutoSyncActive()) {
        if (auto autoSync = m_provider.GetService<IAutoSyncService>()) {
            autoSync->Activate();
        }
    } else if (auto sync = m_provider.GetService<ISyncService>()) {
        sync->CheckForNewerOnlineBackup();
    }
    MainViewModel& main = m_provider.GetRequiredService<MainViewModel>();
    main.CheckForStartupNotifications();
    co_await m_activation->HandleInitialArgument();
    if (!self || m_finishing) {
        co_return;
    }
    co_await main.CheckForUpdateHistory();
}

void MainWindow::Activate(const QStringList& arguments)
{
    Reopen();
    if (arguments.isEmpty() || arguments.first().isEmpty()) {
        return;
    }
    if (m_locked && m_activation->IsPasswordReset(arguments.first())) {
        ResetWhileLocked(arguments.first());
        return;
    }
    if (m_startup->CanRescue()) {
        OfferHandedFile(arguments.first());
        return;
    }
    if (!m_mainViewShown || m_locked) {
        // Still starting, or waiting for the password: the argument waits, as the first one does.
        m_activation->SetInitialArgument(arguments.first());
        return;
    }
    m_activation->Handle(arguments.first());
}

QCoro::Task<void> MainWindow::ResetWhileLocked(QString link)
{
    QPointer<MainWindow> self(this);
    QCoro::Task<void> resetting = m_activation->Handle(std::move(link));
    co_await std::move(resetting);
    if (!self || !m_locked || !m_prompt) {
        co_return;
    }
    IContentDialogService& dialogs = m_provider.GetRequiredService<IContentDialogService>();
    if (!m_provider.GetRequiredService<IVelloraSettingsService>().ProtectStartup() &&
        dialogs.OpenDialogCount() > 0) {
        // The protection is off: the prompt, the top dialog again once the question has closed, goes.
        dialogs.CloseTopDialog(true);
    }
}

void MainWindow::SetInitialArgument(const QString& argument)
{
    m_initialArgument = argument;
    m_activation->SetInitialArgument(argument);
}

void MainWindow::OfferRescue()
{
    if (!m_rescueOffered) {
        m_rescueOffered = true;
        OfferHandedFile(m_initialArgument);
    }
    // Not awaited: the list fills when the folder has been read.
    m_rescue->Load();
}

void MainWindow::OfferHandedFile(const QString& argument)
{
    const ActivationHandler::Activation activation = ActivationHandler::Classify(
        argument, m_provider.GetRequiredService<IVelloraSettingsService>().StartupPasswordResetCode());
    if (activation.kind != ActivationHandler::Kind::SyncFile &&
        activation.kind != ActivationHandler::Kind::Backup) {
        return;
    }
    m_rescue->AddHandedFile(activation.path);
    // Offered here: once the program has started on a restore, it is not restored a second time.
    if (argument == m_initialArgument) {
        m_initialArgument.clear();
        m_activation->SetInitialArgument(QString());
    }
}

QCoro::Task<void> MainWindow::StartAgain()
{
    // The restore left the store open on the restored file; the start opens it its own way.
    QCoro::Task<void> closing = m_provider.GetRequiredService<DataService>().CloseConnection();
    co_await std::move(closing);
    QCoro::Task<void> starting = m_startup->RunAgain();
    co_await std::move(starting);
}

QCoro::Task<void> MainWindow::MakeMainView(MainViewModel& viewModel)
{
    if (m_mainView) {
        co_return;
    }
    if (!m_mainViewComponent) {
        m_mainViewComponent = new QQmlComponent(&m_engine, MainViewSource, this);
    }
    if (m_mainViewComponent->isLoading()) {
        co_await AwaitSignal(m_mainViewComponent.data(), &QQmlComponent::statusChanged);
    }
    // It may have been made ahead when the component finished loading.
    if (!m_mainView) {
        m_mainView = CreateMainView(viewModel);
    }
}

void MainWindow::MakeMainViewAhead()
{
    // Not once the start has failed or the main view came: the view would wait for nothing.
    if (!m_settingsMigrated || !m_windowShows || !m_window || m_mainView || m_mainViewShown ||
        m_startup->HasFailed() || !m_mainViewComponent || !m_mainViewComponent->isReady()) {
        return;
    }
    StartupTimeline::Mark("main view ahead begun");
    // The user's text and avatar sizes, before the main view's items take their sizes.
    UiScaler& scaler = m_provider.GetRequiredService<UiScaler>();
    scaler.SetScaling();
    scaler.SetAvatarScaling();
    try {
        m_mainView = CreateMainView(m_provider.GetRequiredService<MainViewModel>());
    } catch (const std::exception&) {
        // The start's own step makes it again and tells why it cannot.
        return;
    }
    m_mainViewMadeAhead = m_mainView != nullptr;
    StartupTimeline::Mark("main view ahead made");
}

QQuickItem* MainWindow::CreateMainView(MainViewModel& viewModel)
{
    auto* area = m_window->property("mainViewHost").value<QQuickItem*>();
    if (area == nullptr) {
        return nullptr;
    }
    QQmlComponent& component = *m_mainViewComponent;
    QObject* made = component.isReady() ? component.beginCreate(qmlContext(m_window)) : nullptr;
    auto* view = qobject_cast<QQuickItem*>(made);
    if (view == nullptr) {
        delete made;
        m_homePageError = component.errorString();
        return nullptr;
    }
    auto* dialogs = dynamic_cast<DialogService*>(m_provider.GetService<IContentDialogService>().get());
    component.setInitialProperties(view, {{u"viewModel"_s, QVariant::fromValue<QObject*>(&viewModel)},
                                          {u"dialogService"_s, QVariant::fromValue<QObject*>(dialogs)}});
    // Hidden until the main view is shown: made ahead, it lies over the splash while the data load.
    view->setVisible(false);
    view->setParentItem(area);
    view->setParent(area);
    component.completeCreate();
    return view;
}

QCoro::Task<bool> MainWindow::OpenHomePage(NavigationService& navigation)
{
    try {
        QCoro::Task<void> opening = navigation.InternalNavigate(u"Views.HomeView"_s);
        co_await std::move(opening);
        co_return true;
    } catch (const std::exception& error) {
        m_homePageError = QString::fromUtf8(error.what());
        co_return false;
    }
}

void MainWindow::Reopen()
{
    if (!m_window) {
        return;
    }
    // QWindow::show() is showNormal() on a desktop: it would drop a maximised state. Only a
    // minimised window is lifted, back to the state it had.
    const Qt::WindowStates states = m_window->windowStates();
    if (states & Qt::WindowMinimized) {
        m_window->setWindowStates(states & ~Qt::WindowMinimized);
    }
    m_window->setVisible(true);
    m_window->raise();
    m_window->requestActivate();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        MainWindowGeometry::Store(m_provider.GetRequiredService<IVelloraSettingsService>(),
                                  m_window->visibility() == QWindow::Maximized, m_window->size());
        if (!m_canClose) {
            event->ignore();
            if (!m_finishing) {
                FinishBeforeClose();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QCoro::Task<void> MainWindow::FinishBeforeClose()
{
    m_finishing = true;
    QPointer<MainWindow> self(this);
    // The dialogs open now would go unanswered with the window, and the work waited for below may
    // wait on one of them (the sign-in of a sync on its log-in, which the upload's progress then
    // covers): their callers end now, cancelled, so that the wait is for work that can end. A
    // dialog the close's own upload asks with afterwards is on top, for the teacher to answer.
    if (auto* dialogs = dynamic_cast<DialogService*>(m_provider.GetService<IContentDialogService>().get())) {
        dialogs->CloseAllUnanswered();
        if (!self) {
            co_return;
        }
    }
    auto* sync = dynamic_cast<SyncState*>(m_provider.GetService<ISyncState>().get());
    const QDeadlineTimer deadline(m_closeWait);
    if (auto autoSync = m_provider.GetService<IAutoSyncService>(); autoSync && m_mainViewShown) {
        // Pending changes are uploaded first, within the same bound as the wait below.
        auto done = std::make_shared<bool>(false);
        FinishAutoUpload(*autoSync, done, m_provider.GetService<ILogger>().get());
        while (!*done && !deadline.hasExpired()) {
            co_await QCoro::sleepFor(std::min<std::chrono::milliseconds>(
                std::chrono::milliseconds(50), std::chrono::milliseconds(deadline.remainingTime())));
            if (!self) {
                co_return;
            }
        }
    }
    while (sync != nullptr && sync->IsSyncInProgress() && !deadline.hasExpired()) {
        const std::chrono::milliseconds left(deadline.remainingTime());
        co_await AwaitSignal(sync, &SyncState::UpdateSyncStatus, left);
        if (!self) {
            co_return;
        }
    }
    if (sync != nullptr && sync->IsSyncInProgress()) {
        if (auto logger = m_provider.GetService<ILogger>()) {
            logger->Warning(u"The window closed while a sync was still running after {Seconds} s"_s,
                            static_cast<int>(m_closeWait.count() / 1000));
        }
    }
    m_canClose = true;
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));
    if (self && m_window) {
        m_window->close();
    }
}

} // namespace vellora
