#include "mainwindow.h"

#include "dialogservice.h"
#include "filepickerservice.h"
#include "knownfolders.h"
#include "mainwindowgeometry.h"
#include "navigationservice.h"
#include "pageregistry.h"
#include "serviceprovider.h"
#include "settingsmigration.h"
#include "toastservice.h"

#include "common/error.h"
#include "contracts/iencryptionservice.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "core/backupservice.h"
#include "core/dataservice.h"
#include "localization/localizedstrings.h"
#include "viewmodels/mainviewmodel.h"
#include "viewmodels/toastlistmodel.h"

#include <QEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

StartupSteps StepsOf(ServiceProvider& provider, StartupSteps::Step showMainView)
{
    StartupSteps steps;
    steps.showMainView = std::move(showMainView);
    steps.migrateSettings = [&provider]() -> QCoro::Task<void> {
        IMessageBoxService& messages = provider.GetRequiredService<IMessageBoxService>();
        co_await SettingsMigration::Run(
            provider.GetRequiredService<IVelloraSettingsService>(),
            provider.GetService<IEncryptionService>().get(), [&messages]() -> QCoro::Task<void> {
                co_await messages.ShowAsync(
                    LocalizedStrings::Lookup(u"SettingsUpdateDifferentPasswordsMessage"_s),
                    LocalizedStrings::Lookup(u"SettingsUpdateDifferentPasswordsTitle"_s));
            });
    };
    steps.backUp = [&provider]() -> QCoro::Task<void> {
        if (auto* backup = dynamic_cast<BackupService*>(provider.GetService<IBackupService>().get())) {
            co_await backup->PerformDbBackupsOnInit();
        }
    };
    steps.openDatabase = [&provider]() -> QCoro::Task<void> {
        // A first start has no folder for the database yet; it is the user's alone.
        if (!KnownFolders::MakePrivateFolder(KnownFolders::LocalPath())) {
            throw IoError(u"The folder %1 cannot be made."_s.arg(KnownFolders::LocalPath()));
        }
        auto* backup = dynamic_cast<BackupService*>(provider.GetService<IBackupService>().get());
        BackupCallback backUpBeforeChange = [backup](QString reason, bool showToast) -> QCoro::Task<void> {
            if (backup) {
                co_await backup->BackupDbFile(std::move(reason), showToast);
            }
        };
        co_await provider.GetRequiredService<DataService>().InitConnection(std::move(backUpBeforeChange));
    };
    return steps;
}

} // namespace

MainWindow::MainWindow(ServiceProvider& provider, QQmlEngine& engine, QObject* parent)
    : QObject(parent)
    , m_provider(provider)
    , m_engine(engine)
    , m_toasts(std::make_unique<ToastListModel>())
    , m_startup(new StartupSequence(StepsOf(provider, [this] { return ShowMainView(); }),
                                    provider.GetService<ILogger>().get(), this))
{
    if (auto* toasts = dynamic_cast<ToastService*>(provider.GetService<IToastService>().get())) {
        toasts->SetTarget(m_toasts.get());
    }
}

MainWindow::~MainWindow()
{
    if (auto* navigation =
            dynamic_cast<NavigationService*>(m_provider.GetService<INavigationService>().get())) {
        navigation->SetHost(nullptr);
    }
    m_host.reset();
    delete m_window.data();
}

bool MainWindow::Load(const QUrl& source)
{
    auto* dialogs = dynamic_cast<DialogService*>(m_provider.GetService<IContentDialogService>().get());
    QVariantMap properties{
        {u"startup"_s, QVariant::fromValue<QObject*>(m_startup)},
        {u"dialogService"_s, QVariant::fromValue<QObject*>(dialogs)},
        {u"toasts"_s, QVariant::fromValue(m_toasts.get())},
        {u"fileDialogs"_s,
         QVariant::fromValue<QObject*>(&m_provider.GetRequiredService<FileDialogRequests>())},
        {u"title"_s, u"Vellora"_s},
    };
    const MainWindowGeometry geometry =
        MainWindowGeometry::Restore(m_provider.GetRequiredService<IVelloraSettingsService>());
    if (geometry.Width) {
        properties.insert(u"width"_s, *geometry.Width);
    }
    if (geometry.Height) {
        properties.insert(u"height"_s, *geometry.Height);
    }
    QQmlComponent component(&m_engine, source);
    // Qt 6.4 crashes when asked to make a component that failed to load.
    QObject* made = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
    m_window = qobject_cast<QQuickWindow*>(made);
    if (!m_window) {
        delete made;
        if (auto logger = m_provider.GetService<ILogger>()) {
            logger->Error(u"The main window cannot be made: {Errors}"_s, component.errorString());
        }
        return false;
    }
    if (dialogs) {
        dialogs->attachHost();
    }
    if (geometry.Maximized) {
        m_window->showMaximized();
    }
    m_window->installEventFilter(this);
    return true;
}

QCoro::Task<void> MainWindow::StartUp()
{
    co_await m_startup->Run();
}

QCoro::Task<void> MainWindow::ShowMainView()
{
    auto* viewModel = &m_provider.GetRequiredService<MainViewModel>();
    RegisterProgramPages(m_provider.GetRequiredService<PageRegistry>(), m_provider);
    auto* navigation = dynamic_cast<NavigationService*>(&m_provider.GetRequiredService<INavigationService>());
    MakeMainView(*viewModel);
    auto* hostItem = m_mainView ? m_mainView->property("navigationHost").value<QQuickItem*>() : nullptr;
    bool shown = false;
    if (hostItem != nullptr && navigation != nullptr) {
        m_host.emplace(m_engine, *hostItem);
        navigation->SetHost(&*m_host);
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
    m_mainViewShown = true;
    Q_EMIT MainViewShown();
}

void MainWindow::MakeMainView(MainViewModel& viewModel)
{
    auto* area = m_window->property("mainViewHost").value<QQuickItem*>();
    if (area == nullptr) {
        return;
    }
    QQmlComponent component(&m_engine, QUrl(u"qrc:/Vellora/App/MainView.qml"_s));
    QObject* made = component.beginCreate(qmlContext(m_window));
    auto* view = qobject_cast<QQuickItem*>(made);
    if (view == nullptr) {
        delete made;
        m_homePageError = component.errorString();
        return;
    }
    auto* dialogs = dynamic_cast<DialogService*>(m_provider.GetService<IContentDialogService>().get());
    component.setInitialProperties(view, {{u"viewModel"_s, QVariant::fromValue<QObject*>(&viewModel)},
                                          {u"dialogService"_s, QVariant::fromValue<QObject*>(dialogs)}});
    view->setParentItem(area);
    view->setParent(area);
    component.completeCreate();
    m_mainView = view;
}

QCoro::Task<bool> MainWindow::OpenHomePage(NavigationService& navigation)
{
    try {
        co_await navigation.InternalNavigate(u"Views.HomeView"_s);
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
    if (m_window->visibility() == QWindow::Minimized) {
        m_window->showNormal();
    }
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        MainWindowGeometry::Store(m_provider.GetRequiredService<IVelloraSettingsService>(),
                                  m_window->visibility() == QWindow::Maximized, m_window->size());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vellora
