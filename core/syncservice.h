#pragma once

#include "common/cancellation.h"
#include "contracts/isyncservice.h"
#include "contracts/webauthenticationresponse.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vellora {

class IBackupService;
class ILogger;
class IMessageBoxService;
class INetworkService;
class IOAuthService;
class IOauthLoginService;
class ISyncDialogs;
class ISyncState;
class IToastService;
class IVelloraSettingsService;
class IWebDavService;

// What the sync service works with; all outlive it.
struct SyncServiceServices
{
    ISyncState& state;
    IVelloraSettingsService& settings;
    IMessageBoxService& messageBox;
    ISyncDialogs& dialogs;
    INetworkService& network;
    IBackupService& backup;
    IToastService& toast;
    IOauthLoginService& oauth;
    IWebDavService& webDav;
    // OneDrive, Google Drive (whole drive), Google Drive (application data), WebDAV: the order
    // in which they are offered.
    std::vector<ICloudDriveService*> providers;
    // Leaves an empty local database (after an upload with DeleteLocalDataAfterUpload on).
    std::function<QCoro::Task<void>()> deleteDatabase;
    ILogger* logger = nullptr;
    // The temporary folder the downloads are written to; each is removed there after its restore
    // or its failure. Empty: they are left to the start-up clean-up.
    QString downloadFolder{};
};

// The sync folder "Vellora/Sync" of the chosen cloud drive or WebDAV server: signing in and out,
// uploading and downloading sync files, online backups and the check for newer data online.
// Every transfer has a cancellation of its own, and closes only the progress dialog it opened.
class SyncService final : public QObject, public ISyncService
{
    Q_OBJECT

public:
    explicit SyncService(SyncServiceServices services, QObject* parent = nullptr);
    ~SyncService() override;

    static constexpr QStringView SyncFolder = u"Vellora/Sync";
    static constexpr QStringView SyncFileExtension = u".vlsync";
    static constexpr QStringView SyncFilePrefix = u"vellora-sync-";

    const std::vector<ICloudDriveService*>& GetCloudProviders() override;
    ICloudDriveService& GetSelectedCloudProvider() override;
    QCoro::Task<void> Login(ICloudDriveService& provider, LoginCause cause) override;
    QCoro::Task<bool> LoadSignInState(ICloudDriveService& provider, LoginCause cause) override;
    void SignOut() override;
    QCoro::Task<std::vector<CloudFile>> GetCloudFiles() override;
    QCoro::Task<bool> DeleteCloudFile(CloudFile file) override;
    QCoro::Task<void> DownloadCloudFile(QString fileId, QString fileName) override;
    QCoro::Task<void> CheckForNewerOnlineBackup() override;
    void CancelSync() override;
    QCoro::Task<bool> Upload(ICloudDriveService& provider, bool interactive) override;
    QCoro::Task<bool> Download(ICloudDriveService& provider, bool interactive, bool confirm) override;

    // The name of a local sync file in the cloud: the text before "___" and ".vlsync", so the
    // uploads of one day replace each other.
    static QString CloudFileName(const QString& localName);
    // The error's message, then each inner error's on a line of its own, indented by its depth.
    static QString GetAllMessages(const std::exception& error, int depth = 0);

Q_SIGNALS:
    // The user chose to download or delete an online backup: the automatic sync switches off.
    void DeactivateAutoSync();
    // The notice of newer data online was clicked: the manual download should run.
    void NewerBackupToastClicked();

private:
    struct DownloadResult
    {
        bool Succeeded = false;
        QString FileName;
        // The name the teacher knows the file by, the online one; the local name is a work name.
        QString ShownName;
    };
    class Transfer;
    // Removes a downloaded sync file, or what a failed download left of it; failures are logged.
    QCoro::Task<void> RemoveDownload(QString localName);

    static bool IsWebDav(const ICloudDriveService& provider);
    // The sign-in check; when not signed in, the sign-in is offered to an interactive caller each
    // time and to the silent ones once per start.
    QCoro::Task<bool> CheckSignIn(ICloudDriveService& provider, LoginCause cause, bool interactive);
    IOAuthService& OAuthOf(ICloudDriveService& provider);
    QCoro::Task<void> RefreshAccessToken(ICloudDriveService& provider);
    void SetStep(const QString& step);
    QString WebDavUserName() const;
    QString WebDavPassword() const;
    bool ChangedSinceSync() const;

    QCoro::Task<void> PerformWebDavLogin();
    QCoro::Task<WebDavLoginResult> PerformSilentWebDavLogin();
    QCoro::Task<void> HandleWebDavLogin(WebDavLoginResult result, bool silent);
    QCoro::Task<QString> GetSyncFolderId(ICloudDriveService& drive);
    QCoro::Task<void> CheckForNewerOnlineBackupViaCloudApi(ICloudDriveService& drive);
    QCoro::Task<void> CheckForNewerOnlineBackupViaWebDav(ICloudDriveService& provider);
    QCoro::Task<void> UpdateCheckForNewerOnlineBackupNotification(ICloudDriveService& provider,
                                                                  std::optional<CloudFile> file);

    QCoro::Task<bool> UploadToDrive(ICloudDriveService& drive, bool interactive, CancellationToken cancel);
    QCoro::Task<bool> PerformWebDavUpload(ICloudDriveService& provider, bool interactive);
    // Asks before newer online data are overwritten; true only on Yes.
    QCoro::Task<bool> ConfirmOverwrite(const CloudFile& online);
    // Whether the upload may go on: no newer file online, or the user said Yes to overwriting it.
    QCoro::Task<bool> MayOverwrite(std::optional<CloudFile> newer, bool interactive);
    QCoro::Task<void> ShowUploadCanceled(bool byUser);
    QCoro::Task<void> ShowNoNetwork();
    QCoro::Task<DownloadResult> PerformDownload(ICloudDriveService& drive, bool showMessages,
                                                const Transfer& transfer);
    QCoro::Task<DownloadResult> PerformWebDavDownload(bool showMessages, const Transfer& transfer);
    QCoro::Task<void> HandleDownloadException(std::exception_ptr error, const Transfer& transfer);
    QCoro::Task<void> DeleteTemporary(std::unique_ptr<IStorageFileWrapper> file,
                                      ICloudDriveService& provider);
    QString ProviderName(const ICloudDriveService& provider) const;

    SyncServiceServices m_services;
    // The running transfers' cancellations; CancelSync reaches all of them.
    std::vector<std::shared_ptr<CancellationSource>> m_transfers;
    // A sign-in that a silent sign-in check starts by itself is offered once per start: a failing
    // one would otherwise open the browser or the log-in dialog at every automatic tick.
    bool m_signInOffered = false;
};

} // namespace vellora
