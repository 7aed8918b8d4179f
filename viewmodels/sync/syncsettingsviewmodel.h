/*
 * Declares the view model behind the sync settings and the bundle of services it works with.
 * Bindings read properties that are computed on demand or kept in a few fields, and each
 * changeable property names the signal that makes them read it again. Actions go through commands,
 * whose private coroutines call the services and then raise those signals. Progress is the one
 * path with its own lock: reports are stored under a mutex by the transfer threads and shown later
 * through the dispatcher and a timer.
 */
#pragma once

#include "viewmodels/common/command.h"

#include "contracts/transferprogresschangedeventargs.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

// Forward declarations are enough here, as the types appear only as references, pointers or
// template arguments. Code that fills the bundle or calls the services includes their own headers.
class AutoSyncService;
class ChangePasswordViewModel;
class ICloudDriveService;
class IBackupService;
class IContentDialogService;
class IDispatcherService;
class IEncryptionService;
class IFolderPickerService;
class ILauncherService;
class IMessageBoxService;
class INavigationService;
class IOauthLoginService;
class IStorageService;
class ISyncService;
class IVelloraSettingsService;
class SyncState;

// What the view model needs from outside. The references are not owned, so the services must
// outlive the view model; having no defaults, they must all be given when the bundle is created.
struct SyncSettingsServices
{
    IVelloraSettingsService& settings;
    SyncState& state;
    ISyncService& sync;
    IBackupService& backup;
    AutoSyncService& autoSync;
    IEncryptionService& encryption;
    IContentDialogService& dialogs;
    IMessageBoxService& messageBox;
    IDispatcherService& dispatcher;
    INavigationService& navigation;
    IFolderPickerService& folderPicker;
    ILauncherService& launcher;
    IStorageService& storage;
    // Repairs the database; answers what was repaired.
    std::function<QCoro::Task<QString>()> fixDatabase;
    // Called for every opening of the password dialog. It must be set and must not answer null,
    // because the result is used at once.
    std::function<std::unique_ptr<ChangePasswordViewModel>()> makeChangePassword;
    // Where daily backups go when no folder is chosen.
    QString defaultBackupFolder;
    // May stay null; ContinueBrowserLogin then does nothing.
    IOauthLoginService* oauth = nullptr;
};

// The backup and sync settings: the sync password, the provider and its sign-in, manual upload and
// download, automatic sync, the daily backup folder, saving and restoring sync files. Also what the
// sync-in-progress dialog shows. The work itself is the sync and backup services'.
class SyncSettingsViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString passwordButtonText READ PasswordButtonText NOTIFY passwordChanged)
    Q_PROPERTY(bool isPasswordEntered READ IsPasswordEntered NOTIFY passwordChanged)
    Q_PROPERTY(bool canShowSyncUI READ CanShowSyncUI NOTIFY syncStatusChanged)
    Q_PROPERTY(bool isSyncInProgress READ IsSyncInProgress NOTIFY syncStatusChanged)
    Q_PROPERTY(bool isSignedIn READ IsSignedIn NOTIFY signInChanged)
    Q_PROPERTY(bool isSignedInChecking READ IsSignedInChecking NOTIFY signInChanged)
    Q_PROPERTY(QString syncStep READ SyncStep NOTIFY syncStatusChanged)
    Q_PROPERTY(QString progress READ Progress NOTIFY progressChanged)
    Q_PROPERTY(QStringList cloudProviderNames READ CloudProviderNames CONSTANT)
    // The kind (CloudProvider) of each offered provider, in the list's order.
    Q_PROPERTY(QVariantList cloudProviderKinds READ CloudProviderKinds CONSTANT)
    Q_PROPERTY(int selectedCloudProviderIndex READ SelectedCloudProviderIndex WRITE
                   SetSelectedCloudProviderIndex NOTIFY selectedCloudProviderChanged)
    Q_PROPERTY(bool selectedCloudServiceIsWebDav READ SelectedCloudServiceIsWebDav NOTIFY
                   selectedCloudProviderChanged)
    Q_PROPERTY(QString userName READ UserName NOTIFY signInChanged)
    Q_PROPERTY(bool ignoreWebDavCertificateErrors READ IgnoreWebDavCertificateErrors WRITE
                   SetIgnoreWebDavCertificateErrors NOTIFY ignoreWebDavCertificateErrorsChanged)
    Q_PROPERTY(bool dontSaveCredentials READ DontSaveCredentials WRITE SetDontSaveCredentials NOTIFY
                   dontSaveCredentialsChanged)
    Q_PROPERTY(bool isAutoSyncActive READ IsAutoSyncActive WRITE SetIsAutoSyncActive NOTIFY autoSyncChanged)
    Q_PROPERTY(bool isAutoSyncEnabled READ IsAutoSyncEnabled NOTIFY autoSyncChanged)
    Q_PROPERTY(bool showAutoSyncSetupHint READ ShowAutoSyncSetupHint NOTIFY autoSyncChanged)
    Q_PROPERTY(bool isAutomaticDailyBackupActive READ IsAutomaticDailyBackupActive WRITE
                   SetIsAutomaticDailyBackupActive NOTIFY isAutomaticDailyBackupActiveChanged)
    Q_PROPERTY(
        QString automaticBackupDailySwitchText READ AutomaticBackupDailySwitchText NOTIFY backupFolderChanged)
    Q_PROPERTY(QString automaticBackupDailySwitchToolTipText READ AutomaticBackupDailySwitchToolTipText NOTIFY
                   backupFolderChanged)
    Q_PROPERTY(bool supportsBackupFolderChange READ SupportsBackupFolderChange CONSTANT)
    Q_PROPERTY(bool canOpenAutomaticBackupFolder READ CanOpenAutomaticBackupFolder NOTIFY backupFolderChanged)
    Q_PROPERTY(bool showSaveBackupAs READ ShowSaveBackupAs CONSTANT)
    Q_PROPERTY(bool isFixingDatabase READ IsFixingDatabase NOTIFY isFixingDatabaseChanged)
    Q_PROPERTY(vellora::Command* changeSyncPasswordCommand READ ChangeSyncPasswordCommand CONSTANT)
    Q_PROPERTY(vellora::Command* saveBackupAsCommand READ SaveBackupAsCommand CONSTANT)
    Q_PROPERTY(vellora::Command* loadBackupFromCommand READ LoadBackupFromCommand CONSTANT)
    Q_PROPERTY(
        vellora::Command* changeAutomaticBackupFolderCommand READ ChangeAutomaticBackupFolderCommand CONSTANT)
    Q_PROPERTY(
        vellora::Command* openAutomaticBackupFolderCommand READ OpenAutomaticBackupFolderCommand CONSTANT)
    Q_PROPERTY(vellora::Command* signInCommand READ SignInCommand CONSTANT)
    Q_PROPERTY(vellora::Command* signOutCommand READ SignOutCommand CONSTANT)
    Q_PROPERTY(vellora::Command* uploadCommand READ UploadCommand CONSTANT)
    Q_PROPERTY(vellora::Command* downloadCommand READ DownloadCommand CONSTANT)
    Q_PROPERTY(vellora::Command* manageOnlineBackupsCommand READ ManageOnlineBackupsCommand CONSTANT)
    Q_PROPERTY(vellora::Command* openSettingsCommand READ OpenSettingsCommand CONSTANT)
    Q_PROPERTY(vellora::Command* fixDatabaseCommand READ FixDatabaseCommand CONSTANT)
    Q_PROPERTY(vellora::Command* sendBackupCommand READ SendBackupCommand CONSTANT)

public:
    explicit SyncSettingsViewModel(SyncSettingsServices services, QObject* parent = nullptr);
    ~SyncSettingsViewModel() override;

    QString PasswordButtonText() const;
    bool IsPasswordEntered() const;
    bool CanShowSyncUI() const;
    bool IsSyncInProgress() const;
    // The kept value, not a question to the sync state: it starts from the stored refresh token
    // and then follows sign-in changes made for sync.
    bool IsSignedIn() const { return m_isSignedIn; }
    bool IsSignedInChecking() const;
    QString SyncStep() const;
    // The last text that was shown, already formatted. It is emptied when a new run starts, not
    // when one ends, so it outlasts its run.
    QString Progress() const { return m_progress; }
    QStringList CloudProviderNames() const;
    QVariantList CloudProviderKinds() const;
    ICloudDriveService& SelectedCloudProvider() const;
    // Signs out of the old provider and clears its stored token and name, so the new one starts
    // without an account.
    void SetSelectedCloudProvider(ICloudDriveService* provider);
    int SelectedCloudProviderIndex() const;
    void SetSelectedCloudProviderIndex(int index);
    bool SelectedCloudServiceIsWebDav() const;
    QString UserName() const;
    bool IgnoreWebDavCertificateErrors() const;
    void SetIgnoreWebDavCertificateErrors(bool value);
    bool DontSaveCredentials() const;
    void SetDontSaveCredentials(bool value);
    bool IsAutoSyncActive() const;
    // Stores the switch and starts or stops the automatic sync. The getter can still answer false
    // afterwards if nobody is signed in.
    void SetIsAutoSyncActive(bool value);
    bool IsAutoSyncEnabled() const;
    bool ShowAutoSyncSetupHint() const;
    bool IsAutomaticDailyBackupActive() const;
    void SetIsAutomaticDailyBackupActive(bool value);
    QString AutomaticBackupDailySwitchText() const;
    QString AutomaticBackupDailySwitchToolTipText() const;
    bool SupportsBackupFolderChange() const { return true; }
    bool CanOpenAutomaticBackupFolder() const;
    bool ShowSaveBackupAs() const { return true; }
    bool IsFixingDatabase() const { return m_isFixingDatabase; }

    // The commands are created in the constructor and the pointers are not replaced afterwards, so
    // their properties can be CONSTANT. Whether a command can run is announced by the command
    // itself.
    Command* ChangeSyncPasswordCommand() { return m_changeSyncPassword; }
    Command* SaveBackupAsCommand() { return m_saveBackupAs; }
    Command* LoadBackupFromCommand() { return m_loadBackupFrom; }
    Command* ChangeAutomaticBackupFolderCommand() { return m_changeBackupFolder; }
    Command* OpenAutomaticBackupFolderCommand() { return m_openBackupFolder; }
    Command* SignInCommand() { return m_signIn; }
    Command* SignOutCommand() { return m_signOut; }
    Command* UploadCommand() { return m_upload; }
    Command* DownloadCommand() { return m_download; }
    Command* ManageOnlineBackupsCommand() { return m_manageOnlineBackups; }
    Command* OpenSettingsCommand() { return m_openSettings; }
    Command* FixDatabaseCommand() { return m_fixDatabase; }
    Command* SendBackupCommand() { return m_sendBackup; }

    // Finishes a browser sign-in of the sync provider whose redirect came through the activation.
    QCoro::Task<void> ContinueBrowserLogin(QString redirectUri);
    // A drive's progress report, from any thread: shown on the GUI thread, at most 30 times a second.
    void TransferProgressChanged(const TransferProgressChangedEventArgs& progress);
    // Escape on the progress dialog: the running transfer is asked to stop; the dialog stays until
    // the transfer has ended.
    Q_INVOKABLE void cancelSync();

Q_SIGNALS:
    // Covers the button text and whether a password is set. canShowSyncUI depends on the password
    // too but listens to syncStatusChanged, so a password change must raise both, as
    // UpdateCommands does.
    void passwordChanged();
    void syncStatusChanged();
    // Also covers the user name, whose text depends on the stored account as well as on the
    // sign-in.
    void signInChanged();
    void progressChanged();
    void selectedCloudProviderChanged();
    void ignoreWebDavCertificateErrorsChanged();
    void dontSaveCredentialsChanged();
    // Raised for more than the switch itself: a change of password, sign-in, run or setup flag
    // alters whether the switch can be used and whether the hint shows.
    void autoSyncChanged();
    void isAutomaticDailyBackupActiveChanged();
    // Covers both texts that name the folder and whether it can be opened.
    void backupFolderChanged();
    void isFixingDatabaseChanged();
    // UpdateSyncSettingsCommandsMessage: the page menu reads its commands again.
    void commandsUpdated();

private:
    bool Idle() const;
    bool PasswordSetAndIdle() const;
    // To be called after any change that a command's condition reads. It may be called from within
    // a posted call; the refresh is then handed to the dispatcher once more.
    void UpdateCommands();
    // Connected directly, so it runs on the emitting thread and must not emit to the bindings
    // itself.
    void OnSyncStatus();
    // The cause comes as an int and is compared with LoginCause::Sync; other causes are ignored.
    void OnSignInStatus(int loginCause);
    void SetProgress(const QString& progress);
    // Must run on the thread of this object, since it uses the elapsed timer and emits
    // progressChanged.
    void ApplyPendingProgress();
    QString BackupDailyText(const QString& folder) const;
    QCoro::Task<void> ChangeSyncPassword();
    QCoro::Task<void> LoadBackupFrom();
    QCoro::Task<void> ChangeAutomaticBackupFolder();
    QCoro::Task<void> OpenAutomaticBackupFolder();
    // Called by the command and by SetSelectedCloudProvider, which counts on it being finished on
    // return. A suspension point added here would break that.
    QCoro::Task<void> SignOut();
    QCoro::Task<void> Upload();
    QCoro::Task<void> Download();
    QCoro::Task<void> FixDatabase();

    // Initialised before the constructor body runs, which reads the settings and the state through
    // it.
    SyncSettingsServices m_services;
    bool m_isSignedIn = false;
    // True from the start of a repair until its message has been closed.
    bool m_isFixingDatabase = false;
    // The running state seen at the last handled status signal; comparing it with the present one
    // reveals the start of a new run.
    bool m_wasSyncInProgress = false;
    QString m_progress;
    // Guards m_pendingProgress and m_progressPosted, which the transfer threads write. The other
    // progress fields are used only in posted calls and by the timer, and need no lock.
    QMutex m_progressMutex;
    // The newest report not yet shown; an older one still waiting is overwritten. Empty when there
    // is nothing to show.
    std::optional<TransferProgressChangedEventArgs> m_pendingProgress;
    // True from the report that posts a display until ApplyPendingProgress runs, including the
    // time spent waiting for the timer. If it were not cleared there, no later report would be
    // shown.
    bool m_progressPosted = false;
    // Time since the last text was shown. It is invalid until the first one, which is therefore
    // shown without delay.
    QElapsedTimer m_sinceProgress;
    // Delays a report that comes too soon after the last text, so that the final one of a burst is
    // still shown.
    QTimer m_progressTimer;

    // Set in the constructor and valid from then on; the null defaults only cover the time before.
    Command* m_changeSyncPassword = nullptr;
    Command* m_saveBackupAs = nullptr;
    Command* m_loadBackupFrom = nullptr;
    Command* m_changeBackupFolder = nullptr;
    Command* m_openBackupFolder = nullptr;
    Command* m_signIn = nullptr;
    Command* m_signOut = nullptr;
    Command* m_upload = nullptr;
    Command* m_download = nullptr;
    Command* m_manageOnlineBackups = nullptr;
    Command* m_openSettings = nullptr;
    Command* m_fixDatabase = nullptr;
    Command* m_sendBackup = nullptr;
};

} // namespace vellora
