#include "feature.h"
#include "featureservices.h"

#include "app/dispatcherservice.h"
#include "platform/knownfolders.h"

#include "contracts/iapplicationinfoservice.h"
#include "contracts/ibackupservice.h"
#include "contracts/iclouddriveservice.h"
#include "contracts/iencryptionservice.h"
#include "contracts/ifolderpickerservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inetworkservice.h"
#include "contracts/ioauthloginservice.h"
#include "contracts/ioauthservice.h"
#include "contracts/istorageservice.h"
#include "contracts/itoastservice.h"
#include "contracts/iwebdavservice.h"
#include "contracts/platformerrors.h"
#include "core/autosyncservice.h"
#include "core/cloud/webdavservice.h"
#include "core/dataservice.h"
#include "core/syncservice.h"
#include "core/syncstate.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/sync/changepasswordviewmodel.h"
#include "viewmodels/sync/manageonlinebackupsviewmodel.h"
#include "viewmodels/sync/shellsyncsettingsviewmodel.h"
#include "viewmodels/sync/syncdialogs.h"
#include "viewmodels/sync/syncsettingsviewmodel.h"
#include "viewmodels/sync/webdavloginviewmodel.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vellora::composition {

namespace {

const QString NotAvailable = u"The cloud drives cannot be reached from this version of the program."_s;

// Stands in for a cloud drive whose client the program does not have yet: offered in the list,
// every transfer fails with a clear message.
class UnavailableDrive final : public ICloudDriveService, public IOAuthService
{
public:
    // The kind is the only state. It picks the display name, the provider reported and the OAuth
    // answer; the other members behave alike whatever the kind.
    explicit UnavailableDrive(CloudProviderKind kind)
        : m_kind(kind)
    {}
    QString AccountDisplayName() const override { return DisplayName(); }
    QString DisplayName() const override
    {
        // There is no default branch, so a compiler that checks switches can point out an
        // enumerator added later. A value outside the four cases ends at the return below the
        // switch.
        switch (m_kind) {
        case CloudProviderKind::MicrosoftOneDrive:
            return Resources::MicrosoftAccount();
        case CloudProviderKind::GoogleDriveLegacy:
            return Resources::GoogleAccount();
        case CloudProviderKind::GoogleDrive:
            return Resources::NewGoogleAccount();
        case CloudProviderKind::WebDav:
            return Resources::WebDavAccount();
        }
        return QString();
    }
    CloudProviderKind CloudProvider() const override { return m_kind; }
    // WebDAV logs in through IWebDavService instead, so just the other three kinds report OAuth.
    bool IsOAuth() const override { return m_kind != CloudProviderKind::WebDav; }
    void AddDownloadProgressHandler(ProgressHandler) override {}
    void AddUploadProgressHandler(ProgressHandler) override {}
    // The throwing members contain no co_await or co_return, so they are plain functions that
    // happen to return a task type: the exception leaves at the call itself, not when the task is
    // awaited. A caller needs the call inside its try block, not just the co_await. Adding a
    // co_return would make the member a coroutine and move the exception into the task.
    QCoro::Task<std::optional<QJsonObject>> CreateFolder(QString) override
    {
        throw NotSupportedError(NotAvailable);
    }
    QCoro::Task<QString> UploadFile(QString, IStorageFileWrapper&, QString, CancellationToken) override
    {
        throw NotSupportedError(NotAvailable);
    }
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> DownloadFile(StorageFolderKind, QString, QString,
                                                                   CancellationToken) override
    {
        throw NotSupportedError(NotAvailable);
    }
    QCoro::Task<std::optional<QJsonObject>> GetFolder(QString) override
    {
        throw NotSupportedError(NotAvailable);
    }
    QCoro::Task<std::optional<CloudFile>> CheckIfNewestFileIsOlderThan(QString, QString, QString,
                                                                       DateTime) override
    {
        throw NotSupportedError(NotAvailable);
    }
    QCoro::Task<std::optional<CloudFile>> GetNewestFile(QString, QString, QString) override
    {
        throw NotSupportedError(NotAvailable);
    }
    // Reports the failure as data in the response and does not throw, unlike the transfers.
    WebAuthenticationResponse ContinueLogin(const QString&, const QString&, const QString&) override
    {
        return WebAuthenticationResponse{false, {}, {}, NotAvailable};
    }
    QCoro::Task<std::uint64_t> GetQuotaBytesLeft() override { throw NotSupportedError(NotAvailable); }
    QCoro::Task<QString> GetUserName() override { throw NotSupportedError(NotAvailable); }
    QCoro::Task<void> DeleteFile(QString) override { throw NotSupportedError(NotAvailable); }
    QCoro::Task<std::vector<CloudFile>> GetFiles(QString, QString, QString) override
    {
        throw NotSupportedError(NotAvailable);
    }
    QString AccessToken() const override { return QString(); }
    // The token is dropped, so AccessToken() does not give back what was set.
    void SetAccessToken(const QString&) override {}
    QString TokenUri() const override { return QString(); }
    QString RedirectUri() const override { return QString(); }
    QString ClientId() const override { return QString(); }
    QString ClientIdSetting() const override { return QString(); }
    QList<QPair<QString, QString>> GetAccessTokenForm(LoginCause, const QString&) const override
    {
        return {};
    }
    QList<QPair<QString, QString>> GetRefreshTokenForm(LoginCause, const QString&) const override
    {
        return {};
    }
    // The co_return makes this one a coroutine: awaiting it yields a default-made response and no
    // exception.
    QCoro::Task<WebAuthenticationResponse> PerformLogin(LoginCause, PkceVerifiers) override { co_return {}; }

private:
    CloudProviderKind m_kind;
};

class UnavailableWebDav final : public IWebDavService
{
public:
    // A failed log-in is a result that carries the message, and ExistsAsync simply answers false;
    // the other members throw at the call, as in UnavailableDrive.
    QCoro::Task<WebDavLoginResult> PerformWebDavLogin(QString, QString, QString, bool) override
    {
        co_return WebDavLoginResult(false, NotAvailable);
    }
    QCoro::Task<QString> CreateFolder(QString) override { throw NotSupportedError(NotAvailable); }
    QCoro::Task<bool> ExistsAsync(QString) override { co_return false; }
    QCoro::Task<std::optional<CloudFile>> GetNewestFile(QString, QString, QString) override
    {
        throw NotSupportedError(NotAvailable);
    }
    QCoro::Task<std::optional<CloudFile>> HasNewerFile(QString, QString, DateTime) override
    {
        throw NotSupportedError(NotAvailable);
    }
    QCoro::Task<bool> UploadFile(QString, IStorageFileWrapper&, QString) override
    {
        throw NotSupportedError(NotAvailable);
    }
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    DownloadFile(StorageFolderKind, QString, QString, QString, std::int64_t, CancellationToken) override
    {
        throw NotSupportedError(NotAvailable);
    }
};

class UnavailableOAuthLogin final : public IOauthLoginService
{
public:
    explicit UnavailableOAuthLogin(ISyncState& state)
        : m_state(state)
    {}
    // Awaits the task from SignInFailed, so Login finishes only after the state has dealt with the
    // failure. The service and the cause are ignored, because the outcome is the same for all of
    // them.
    QCoro::Task<void> Login(IOAuthService&, LoginCause) override
    {
        QCoro::Task<void> telling = m_state.SignInFailed(NotAvailable);
        co_await std::move(telling);
    }
    // Without a client there is no log-in to continue and no token to renew, so this and
    // RefreshAccessToken answer false and leave the state alone.
    QCoro::Task<bool> ContinueOAuthLogin(WebAuthenticationResponse, IOAuthService&, LoginCause) override
    {
        co_return false;
    }
    QCoro::Task<bool> RefreshAccessToken(IOAuthService&, LoginCause) override { co_return false; }

private:
    // Not owned: the state comes from the container and has to outlive this object.
    ISyncState& m_state;
};

// The cloud clients the sync service talks to: the registered ones, else the stand-ins above.
struct SyncClients
{
    explicit SyncClients(ServiceProvider& s)
        : oauthStandIn(s.GetRequiredService<ISyncState>())
    {
        webDav = s.GetService<IWebDavService>();
        oauth = s.GetService<IOauthLoginService>();
        oneDrive = s.GetService<IMicrosoftLiveService>();
        googleLegacy = s.GetService<IGoogleDriveService>();
        google = s.GetService<IGoogleDriveServicev3>();
        if (auto* server = dynamic_cast<WebDavService*>(webDav.get())) {
            webDavDrive = std::make_unique<WebDavDrive>(*server);
        }
    }
    // The result refers to something this object holds, so it is valid only while the SyncClients
    // lives. Its singleton registration keeps it alive after the factory that asked has returned.
    IWebDavService& WebDav() { return webDav ? *webDav : webDavStandIn; }
    IOauthLoginService& OAuth() { return oauth ? *oauth : oauthStandIn; }
    // In the order they are offered.
    std::vector<ICloudDriveService*> Providers()
    {
        return {oneDrive ? static_cast<ICloudDriveService*>(oneDrive.get()) : &oneDriveStandIn,
                googleLegacy ? static_cast<ICloudDriveService*>(googleLegacy.get()) : &googleLegacyStandIn,
                google ? static_cast<ICloudDriveService*>(google.get()) : &googleStandIn,
                webDavDrive ? static_cast<ICloudDriveService*>(webDavDrive.get()) : &webDavDriveStandIn};
    }

    // Null where nothing is registered. Members are destroyed in reverse order, so webDavDrive
    // goes before the service it was built from is released; keep webDav declared ahead of it.
    std::shared_ptr<IWebDavService> webDav;
    std::shared_ptr<IOauthLoginService> oauth;
    std::shared_ptr<IMicrosoftLiveService> oneDrive;
    std::shared_ptr<IGoogleDriveService> googleLegacy;
    std::shared_ptr<IGoogleDriveServicev3> google;
    std::unique_ptr<WebDavDrive> webDavDrive;
    UnavailableWebDav webDavStandIn;
    UnavailableOAuthLogin oauthStandIn;
    UnavailableDrive oneDriveStandIn{CloudProviderKind::MicrosoftOneDrive};
    UnavailableDrive googleLegacyStandIn{CloudProviderKind::GoogleDriveLegacy};
    UnavailableDrive googleStandIn{CloudProviderKind::GoogleDrive};
    UnavailableDrive webDavDriveStandIn{CloudProviderKind::WebDav};
};

// The sync settings, made once the database is open.
std::unique_ptr<SyncSettingsViewModel> MakeSyncSettings(ServiceProvider& s)
{
    // Held as a pointer so that the callback below can capture it by value. The service is looked
    // up now, but FixDatabase runs only when the callback is called.
    DataService* data = &s.GetRequiredService<DataService>();
    // Only a path is formed, nothing is created on disk. For a program named Notes it is the
    // downloads folder followed by /Notes.
    const QString defaultFolder = QDir(KnownFolders::DownloadsPath())
                                      .filePath(s.GetRequiredService<IApplicationInfoService>().GetAppName());
    SyncSettingsServices services{
        s.GetRequiredService<IVelloraSettingsService>(),
        dynamic_cast<SyncState&>(s.GetRequiredService<ISyncState>()),
        s.GetRequiredService<ISyncService>(),
        s.GetRequiredService<IBackupService>(),
        dynamic_cast<AutoSyncService&>(s.GetRequiredService<IAutoSyncService>()),
        s.GetRequiredService<IEncryptionService>(),
        s.GetRequiredService<IContentDialogService>(),
        s.GetRequiredService<IMessageBoxService>(),
        s.GetRequiredService<IDispatcherService>(),
        s.GetRequiredService<INavigationService>(),
        s.GetRequiredService<IFolderPickerService>(),
        s.GetRequiredService<ILauncherService>(),
        s.GetRequiredService<IStorageService>(),
        [data]() { return data->FixDatabase(); },
        [] { return std::make_unique<ChangePasswordViewModel>(); },
        defaultFolder,
        s.GetService<IOauthLoginService>().get(),
    };
    return std::make_unique<SyncSettingsViewModel>(std::move(services));
}

// A new WebDAV log-in dialog for every opening.
std::unique_ptr<WebDavLoginViewModel> MakeWebDavLogin(ServiceProvider& s)
{
    SyncClients& clients = s.GetRequiredService<SyncClients>();
    return std::make_unique<WebDavLoginViewModel>(
        WebDavLoginServices{s.GetRequiredService<IVelloraSettingsService>(), clients.WebDav(),
                            s.GetRequiredService<IContentDialogService>()});
}

std::unique_ptr<ManageOnlineBackupsViewModel> MakeManageOnlineBackups(ServiceProvider& s)
{
    // The callback keeps just this pointer, so the factory has to outlive the list that calls it.
    IRequestScopeFactory* factory = &s.GetRequiredService<IRequestScopeFactory>();
    return std::make_unique<ManageOnlineBackupsViewModel>(ManageOnlineBackupsServices{
        s.GetRequiredService<ISyncService>(), s.GetRequiredService<Messenger>(),
        [factory](const CloudFile& file) { return factory->CreateCloudFile(file); },
        s.GetRequiredService<ISyncState>()});
}

} // namespace

// Gives one row for ISyncService whose callback adds three services: the clients, the dialogs and
// the sync service itself. The factory of the third looks up the first two, and MakeWebDavLogin
// needs SyncClients too, so whoever replaces this row has to provide them some other way.
Row SyncServiceRow(Group group)
{
    return Registration<ISyncService, SyncService>(group, Lifetime::Singleton, [](ServiceProvider& p) {
        p.Add<SyncClients>(Lifetime::Singleton,
                           [](ServiceProvider& s) { return std::make_unique<SyncClients>(s); });
        p.Add<ISyncDialogs>(Lifetime::Singleton, [](ServiceProvider& s) {
            // The settings cannot be looked up at this point: they need ISyncService, which needs
            // these dialogs, and the lookup would run in a circle. The callbacks outlive this
            // factory call, so they hold the address of the provider, which must live as long as
            // the dialogs.
            ServiceProvider* provider = &s;
            // The progress dialog shows the sync settings, made when the first dialog is shown.
            auto dialogs = std::make_unique<SyncDialogs>(
                s.GetRequiredService<IContentDialogService>(),
                [provider]() -> QObject* { return provider->GetService<SyncSettingsViewModel>().get(); },
                LoggerOf(s));
            dialogs->SetWebDavLogin([provider] { return MakeWebDavLogin(*provider); });
            return dialogs;
        });
        p.Add<ISyncService>(Lifetime::Singleton, [](ServiceProvider& s) {
            SyncClients& clients = s.GetRequiredService<SyncClients>();
            DataService* data = &s.GetRequiredService<DataService>();
            SyncServiceServices services{
                s.GetRequiredService<ISyncState>(),
                s.GetRequiredService<IVelloraSettingsService>(),
                s.GetRequiredService<IMessageBoxService>(),
                s.GetRequiredService<ISyncDialogs>(),
                s.GetRequiredService<INetworkService>(),
                s.GetRequiredService<IBackupService>(),
                s.GetRequiredService<IToastService>(),
                clients.OAuth(),
                clients.WebDav(),
                clients.Providers(),
                [data]() { return data->DeleteDatabase(); },
                LoggerOf(s),
                s.GetRequiredService<IStorageService>().GetTemporaryFolderPath(),
            };
            auto sync = std::make_unique<SyncService>(std::move(services));
            // The click handler also looks the settings up late, because they need the very
            // service being made here. Its context object is the service, so the connection ends
            // with it; returning the unique_ptr does not move the object, and the pointers given
            // to connect stay valid.
            ServiceProvider* provider = &s;
            // The notice of newer data online runs the manual download of the sync settings.
            QObject::connect(sync.get(), &SyncService::NewerBackupToastClicked, sync.get(), [provider] {
                if (auto settings = provider->GetService<SyncSettingsViewModel>()) {
                    settings->DownloadCommand()->execute();
                }
            });
            return sync;
        });
    });
}

Row AutoSyncRow(Group group)
{
    return Service<IAutoSyncService>(group, [](ServiceProvider& s) {
        // The timer is passed as a factory, so AutoSyncService decides when to make one and how
        // many.
        AutoSyncServices services{
            s.GetRequiredService<IVelloraSettingsService>(),
            s.GetRequiredService<ISyncService>(),
            s.GetRequiredService<IToastService>(),
            s.GetRequiredService<ISyncState>(),
            s.GetRequiredService<IBackupService>(),
            s.GetRequiredService<ISyncDialogs>(),
            [] { return std::make_unique<DispatcherTimer>(); },
            LoggerOf(s),
        };
        auto autoSync = std::make_unique<AutoSyncService>(std::move(services));
        // Downloading or deleting an online backup the user chose switches the automatic sync off.
        auto* sync = dynamic_cast<SyncService*>(&s.GetRequiredService<ISyncService>());
        // The signal belongs to the concrete class. For another implementation the pointer cast
        // gives null, and the automatic sync is made without this connection. Having the target as
        // context drops the connection when the target is destroyed, so the lambda is not called
        // after that.
        if (sync != nullptr) {
            AutoSyncService* target = autoSync.get();
            QObject::connect(sync, &SyncService::DeactivateAutoSync, target,
                             [target] { target->Deactivate(); });
        }
        return autoSync;
    });
}

// Whether a view model is shared or transient matters. The shell settings, the sync page, the
// progress dialog and the click handler of the notice all look up SyncSettingsViewModel, and they
// work on the same state only as long as it stays shared.
void ComposeSync(Feature& feature)
{
    feature.Shared<SyncSettingsViewModel>(&MakeSyncSettings);
    feature.Transient<ChangePasswordViewModel>(
        [](ServiceProvider&) { return std::make_unique<ChangePasswordViewModel>(); });
    feature.Shared<ShellSyncSettingsViewModel>([](ServiceProvider& s) {
        return std::make_unique<ShellSyncSettingsViewModel>(s.GetRequiredService<IDispatcherService>(),
                                                            s.GetRequiredService<SyncSettingsViewModel>());
    });
    // The same maker serves the callback given to SyncDialogs, so both routes build the log-in
    // alike.
    feature.Transient<WebDavLoginViewModel>(&MakeWebDavLogin);
    feature.Transient<ManageOnlineBackupsViewModel>(&MakeManageOnlineBackups);
    // A row without its file; the page's rows come from RequestScopeFactory.CreateCloudFile.
    feature.Transient<CloudFileViewModel>([](ServiceProvider& s) {
        return s.GetRequiredService<IRequestScopeFactory>().CreateCloudFile(CloudFile{});
    });

    // The backup and sync page shows the program's one sync settings view model; the online
    // backups page a new list for every visit.
    feature.Page(
        {u"Views.SyncView"_s, u"Views/Settings/SyncView.qml"_s,
         [](ServiceProvider& s) -> QObject* { return &s.GetRequiredService<SyncSettingsViewModel>(); },
         false});
    // Made directly, and release() gives up ownership to whoever receives the pointer. The last
    // value is true here and false for the sync page, whose object stays with the container; keep
    // that value and the ownership in step.
    feature.Page({u"Views.ManageOnlineBackupsView"_s, u"Views/Settings/ManageOnlineBackupsView.qml"_s,
                  [](ServiceProvider& s) -> QObject* { return MakeManageOnlineBackups(s).release(); }, true});

    feature.Dialog(
        {SyncTemplates::SyncInProgressDialog, u"Views/Settings/SyncInProgressDialogControl.qml"_s});
    feature.Dialog({SyncTemplates::ChangePassword, u"Controls/Dialogs/ChangePasswordControl.qml"_s});
    feature.Dialog({SyncTemplates::WebDavLogin, u"Views/Settings/WebDavLoginView.qml"_s});
}

} // namespace vellora::composition
