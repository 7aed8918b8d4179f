/*
 * Turns the state of sync, sign-in and backup into bindable properties and runs the user's actions
 * as commands that await the services. Most values are read from the settings or the sync state at
 * each call; only the sign-in flag, the progress text and a few flags are kept here. Signals from
 * the sync state and reports from the drives may come on other threads, so their handlers pass the
 * work to the dispatcher, guarded by a QPointer. After a change, UpdateCommands makes the commands
 * check their conditions again and raises the signals that bindings listen to.
 */
#include "syncsettingsviewmodel.h"

#include "changepasswordviewmodel.h"

#include "contracts/ibackupservice.h"
#include "contracts/iclouddriveservice.h"
#include "contracts/idispatcherservice.h"
#include "contracts/iencryptionservice.h"
#include "contracts/ifolderpickerservice.h"
#include "contracts/ilauncherservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/ioauthloginservice.h"
#include "contracts/istorageservice.h"
#include "contracts/isyncservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "core/autosyncservice.h"
#include "core/syncstate.h"
#include "viewmodels/common/icontentdialogservice.h"

#include "common/stringextensions.h"
#include "localization/resources.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QPointer>

#include <chrono>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Progress reports come by the hundred a second; the dialog needs no more than a screen shows.
constexpr std::chrono::milliseconds ProgressInterval{1000 / 30};

} // namespace

// Takes over the service bundle, sets the starting state, creates the commands and only then
// connects the sources of change, so that a handler finds its commands in place.
SyncSettingsViewModel::SyncSettingsViewModel(SyncSettingsServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // A stored refresh token stands for a signed-in account until the first sign-in status for
    // sync arrives and OnSignInStatus replaces the value.
    m_isSignedIn = !m_services.settings.RefreshToken().isEmpty();
    // Seeded from the present state, so that a view model created in the middle of a run does not
    // take the next status signal for the start of a new one.
    m_wasSyncInProgress = m_services.state.IsSyncInProgress();
    // Single shot, because each start stands for one postponed display of progress.
    m_progressTimer.setSingleShot(true);
    connect(&m_progressTimer, &QTimer::timeout, this, &SyncSettingsViewModel::ApplyPendingProgress);

    // The conditions are evaluated whenever a command is asked, not stored. A change in what they
    // read reaches the buttons only through raiseCanExecuteChanged, which is why UpdateCommands
    // goes over the commands.
    auto passwordSetAndIdle = [this] { return PasswordSetAndIdle(); };
    auto idle = [this] { return Idle(); };
    m_changeSyncPassword = new Command([this] { return ChangeSyncPassword(); }, idle, this);
    m_saveBackupAs =
        new Command([this] { return m_services.backup.BackupSyncFileAs(false); }, passwordSetAndIdle, this);
    m_loadBackupFrom = new Command([this] { return LoadBackupFrom(); }, passwordSetAndIdle, this);
    m_changeBackupFolder = new Command([this] { return ChangeAutomaticBackupFolder(); }, {}, this);
    m_openBackupFolder = new Command([this] { return OpenAutomaticBackupFolder(); },
                                     [this] { return CanOpenAutomaticBackupFolder(); }, this);
    // The provider is looked up when the command runs, so a selection changed after construction
    // is the one signed in to.
    m_signIn = new Command(
        [this]() { return m_services.sync.Login(SelectedCloudProvider(), LoginCause::Sync); }, idle, this);
    m_signOut = new Command([this] { return SignOut(); }, idle, this);
    m_upload = new Command([this] { return Upload(); }, passwordSetAndIdle, this);
    m_download = new Command([this] { return Download(); }, passwordSetAndIdle, this);
    // Pushed over the settings, so Back returns to them.
    m_manageOnlineBackups = new Command(
        [this]() { return m_services.navigation.InternalNavigate(u"Views.ManageOnlineBackupsView"_s); },
        [this] { return PasswordSetAndIdle() && !SelectedCloudServiceIsWebDav(); }, this);
    m_openSettings = new Command(
        [this]() {
            return m_services.navigation.InternalNavigate(u"Views.SettingsView"_s, u"Views.SyncView"_s);
        },
        {}, this);
    m_fixDatabase = new Command([this] { return FixDatabase(); }, {}, this);
    m_sendBackup = new Command(
        [this](const QVariant& anonymize) { return m_services.backup.SendSyncFile(anonymize.toBool()); },
        passwordSetAndIdle, this);

    // The drives report from their transfer threads.
    QPointer<SyncSettingsViewModel> self(this);
    // Each provider gets the same handler for both directions, so uploads and downloads share one
    // progress text. The handler holds a QPointer because the destructor takes no handler off.
    for (ICloudDriveService* provider : m_services.sync.GetCloudProviders()) {
        auto report = [self](const TransferProgressChangedEventArgs& progress) {
            if (self) {
                self->TransferProgressChanged(progress);
            }
        };
        provider->AddUploadProgressHandler(report);
        provider->AddDownloadProgressHandler(report);
    }
    // Direct connections run the slots at once on the thread that emits. OnSyncStatus and
    // OnSignInStatus therefore go through the dispatcher before they emit anything to the
    // bindings.
    connect(&m_services.state, &SyncState::UpdateSyncStatus, this, &SyncSettingsViewModel::OnSyncStatus,
            Qt::DirectConnection);
    connect(&m_services.state, &SyncState::UpdateSignInStatus, this, &SyncSettingsViewModel::OnSignInStatus,
            Qt::DirectConnection);
    // Connected signal to signal: a change in the automatic sync makes the bindings read the
    // auto-sync properties again.
    connect(&m_services.autoSync, &AutoSyncService::UpdateAutoSync, this,
            &SyncSettingsViewModel::autoSyncChanged);
}

SyncSettingsViewModel::~SyncSettingsViewModel() = default;

bool SyncSettingsViewModel::Idle() const
{
    return !m_services.state.IsSyncInProgress();
}

// The common condition of the commands that handle sync files: they need a password, and they must
// not start beside a running sync.
bool SyncSettingsViewModel::PasswordSetAndIdle() const
{
    return IsPasswordEntered() && Idle();
}

QString SyncSettingsViewModel::PasswordButtonText() const
{
    return IsPasswordEntered() ? Resources::ChangeSyncPassword() : Resources::EnterSyncPassword();
}

// The stored password alone decides; its hash, written beside it by ChangeSyncPassword, is not
// looked at here.
bool SyncSettingsViewModel::IsPasswordEntered() const
{
    return !m_services.settings.SyncPassword().isEmpty();
}

// Stays false while the sign-in is being checked, even with a password set.
bool SyncSettingsViewModel::CanShowSyncUI() const
{
    return !m_services.state.IsSignedInChecking() && IsPasswordEntered();
}

bool SyncSettingsViewModel::IsSyncInProgress() const
{
    return m_services.state.IsSyncInProgress();
}

bool SyncSettingsViewModel::IsSignedInChecking() const
{
    return m_services.state.IsSignedInChecking();
}

QString SyncSettingsViewModel::SyncStep() const
{
    return m_services.state.SyncStep();
}

QStringList SyncSettingsViewModel::CloudProviderNames() const
{
    QStringList names;
    for (const ICloudDriveService* provider : m_services.sync.GetCloudProviders()) {
        names << provider->DisplayName();
    }
    return names;
}

// Walks the same list as CloudProviderNames, so that position i in both describes the same
// provider. SetSelectedCloudProviderIndex relies on that order too.
QVariantList SyncSettingsViewModel::CloudProviderKinds() const
{
    QVariantList kinds;
    for (const ICloudDriveService* provider : m_services.sync.GetCloudProviders()) {
        kinds << static_cast<int>(provider->CloudProvider());
    }
    return kinds;
}

ICloudDriveService& SyncSettingsViewModel::SelectedCloudProvider() const
{
    return m_services.sync.GetSelectedCloudProvider();
}

// Compares addresses, so the selected provider must be the very object in the list. Answers -1
// when it is not there.
int SyncSettingsViewModel::SelectedCloudProviderIndex() const
{
    const std::vector<ICloudDriveService*>& providers = m_services.sync.GetCloudProviders();
    const auto found = std::find(providers.begin(), providers.end(), &SelectedCloudProvider());
    return found == providers.end() ? -1 : static_cast<int>(found - providers.begin());
}

// An index outside the list is ignored, among them the -1 that SelectedCloudProviderIndex can
// answer. The range is checked before the cast, which would turn a negative index into a huge one.
void SyncSettingsViewModel::SetSelectedCloudProviderIndex(int index)
{
    const std::vector<ICloudDriveService*>& providers = m_services.sync.GetCloudProviders();
    if (index >= 0 && index < static_cast<int>(providers.size())) {
        SetSelectedCloudProvider(providers[static_cast<std::size_t>(index)]);
    }
}

// Providers are compared by kind. A null pointer or the kind already stored ends the call early,
// so choosing the same provider again does not sign the user out.
void SyncSettingsViewModel::SetSelectedCloudProvider(ICloudDriveService* provider)
{
    if (provider == nullptr ||
        static_cast<int>(provider->CloudProvider()) == m_services.settings.CloudProvider()) {
        return;
    }
    // The old provider is the one signed out.
    SignOut();
    // SignOut has no suspension point and a QCoro task starts at once, so it has finished by now.
    // Changing the setting earlier would make the sign-out meet the new provider.
    m_services.settings.SetCloudProvider(static_cast<int>(provider->CloudProvider()));
    // The token and the name belong to the old account. A token left behind would make the
    // constructor take the new provider for signed in at the next start.
    m_services.settings.SetRefreshToken(QString());
    m_services.settings.SetCloudUserName(QString());
    Q_EMIT selectedCloudProviderChanged();
    Q_EMIT signInChanged();
    // This is the one command whose condition depends on the kind of provider: it is disabled for
    // WebDAV.
    m_manageOnlineBackups->raiseCanExecuteChanged();
}

bool SyncSettingsViewModel::SelectedCloudServiceIsWebDav() const
{
    return SelectedCloudProvider().CloudProvider() == CloudProviderKind::WebDav;
}

// Three answers: empty when no name is stored, the account and name when signed in, and the
// signed-out text when a name is still stored but the sign-in has ended.
QString SyncSettingsViewModel::UserName() const
{
    const QString name = m_services.settings.CloudUserName();
    if (name.isEmpty()) {
        return QString();
    }
    if (m_isSignedIn) {
        return Resources::Format(Resources::IsSignedIn(), SelectedCloudProvider().AccountDisplayName(), name);
    }
    return Resources::IsSignedOut();
}

bool SyncSettingsViewModel::IgnoreWebDavCertificateErrors() const
{
    return m_services.settings.IgnoreWebDavCertificateErrors();
}

void SyncSettingsViewModel::SetIgnoreWebDavCertificateErrors(bool value)
{
    StoreAndNotify(m_services.settings, &IVelloraSettingsService::IgnoreWebDavCertificateErrors,
                   &IVelloraSettingsService::SetIgnoreWebDavCertificateErrors, value, this,
                   &SyncSettingsViewModel::ignoreWebDavCertificateErrorsChanged);
}

bool SyncSettingsViewModel::DontSaveCredentials() const
{
    return m_services.settings.DontSaveCredentials();
}

// Moves the WebDAV name and password between the saved and the unsaved settings, so that switching
// the option does not lose them.
void SyncSettingsViewModel::SetDontSaveCredentials(bool value)
{
    IVelloraSettingsService& settings = m_services.settings;
    // The early return protects the data: handling true a second time would copy the already
    // emptied saved fields over the unsaved ones.
    if (value == settings.DontSaveCredentials()) {
        return;
    }
    settings.SetDontSaveCredentials(value);
    if (value) {
        // Both values are copied before their sources are cleared; the other order would copy
        // empty strings.
        settings.SetUnsavedWebDavUsername(settings.WebDavUsername());
        settings.SetUnsavedWebDavPassword(settings.WebDavPassword());
        settings.SetWebDavUsername(QString());
        settings.SetWebDavPassword(QString());
    } else {
        // The way back, with the same order: copy first, then clear the unsaved pair.
        settings.SetWebDavUsername(settings.UnsavedWebDavUsername());
        settings.SetWebDavPassword(settings.UnsavedWebDavPassword());
        settings.SetUnsavedWebDavUsername(QString());
        settings.SetUnsavedWebDavPassword(QString());
    }
    Q_EMIT dontSaveCredentialsChanged();
}

// Active means switched on and signed in. After a sign-out this answers false while the stored
// setting may still be true.
bool SyncSettingsViewModel::IsAutoSyncActive() const
{
    return m_services.settings.IsAutoSyncActive() && m_services.state.IsSignedIn();
}

// The stored setting is what gets compared and written, not the getter above, which also depends
// on the sign-in.
void SyncSettingsViewModel::SetIsAutoSyncActive(bool value)
{
    if (!StoreAndNotify(m_services.settings, &IVelloraSettingsService::IsAutoSyncActive,
                        &IVelloraSettingsService::SetIsAutoSyncActive, value, this,
                        &SyncSettingsViewModel::autoSyncChanged)) {
        return;
    }
    // Reached only when StoreAndNotify answered true. The setting is already written when the
    // service is started or stopped.
    if (value) {
        m_services.autoSync.Activate();
    } else {
        m_services.autoSync.Deactivate();
    }
    Q_EMIT syncStatusChanged();
}

// Whether the switch can be used, as opposed to whether it is on. It needs a password, no running
// sync, a sign-in, and the setup flag that a successful Upload or Download sets.
bool SyncSettingsViewModel::IsAutoSyncEnabled() const
{
    return IsPasswordEntered() && Idle() && m_isSignedIn && m_services.settings.IsAutoSyncSetup();
}

// Shown to a signed-in user until the first successful manual Upload or Download has set the setup
// flag.
bool SyncSettingsViewModel::ShowAutoSyncSetupHint() const
{
    return m_isSignedIn && !m_services.settings.IsAutoSyncSetup();
}

bool SyncSettingsViewModel::IsAutomaticDailyBackupActive() const
{
    return m_services.settings.IsAutomaticDailyBackupActive();
}

void SyncSettingsViewModel::SetIsAutomaticDailyBackupActive(bool value)
{
    StoreAndNotify(m_services.settings, &IVelloraSettingsService::IsAutomaticDailyBackupActive,
                   &IVelloraSettingsService::SetIsAutomaticDailyBackupActive, value, this,
                   &SyncSettingsViewModel::isAutomaticDailyBackupActiveChanged);
}

QString SyncSettingsViewModel::BackupDailyText(const QString& folder) const
{
    return Resources::Format(Resources::AutomaticBackupDaily(), folder);
}

QString SyncSettingsViewModel::AutomaticBackupDailySwitchText() const
{
    // Without a chosen folder the backups go to the program's folder among the downloads: the text
    // names that folder, not one where no backup is ever written.
    QString path = m_services.settings.AutomaticDailyBackupFolderPath();
    if (path.isEmpty()) {
        path = m_services.defaultBackupFolder;
    }
    // Trailing slashes would leave an empty last part: "/data/Backups/" becomes "/data/Backups",
    // and the text names "Backups". The size check keeps a lone "/" from being chopped away.
    while (path.size() > 1 && path.endsWith(u'/')) {
        path.chop(1);
    }
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole path is used.
    return BackupDailyText(path.mid(path.lastIndexOf(u'/') + 1));
}

// Gives the full path where the switch text gives only its last part, with the same fallback to
// the default folder.
QString SyncSettingsViewModel::AutomaticBackupDailySwitchToolTipText() const
{
    const QString path = m_services.settings.AutomaticDailyBackupFolderPath();
    return BackupDailyText(path.isEmpty() ? m_services.defaultBackupFolder : path);
}

// False while the default folder is in use: only a folder the user has chosen can be opened.
bool SyncSettingsViewModel::CanOpenAutomaticBackupFolder() const
{
    return !m_services.settings.AutomaticDailyBackupFolderPath().isEmpty();
}

// Hands the whole refresh to the dispatcher, so callers need not be on the GUI thread. The
// QPointer covers the time until the call runs, in which the view model may be destroyed.
void SyncSettingsViewModel::UpdateCommands()
{
    QPointer<SyncSettingsViewModel> self(this);
    m_services.dispatcher.BeginInvoke([self] {
        if (!self) {
            return;
        }
        // A command missing from this list would keep a stale enabled state after a sync or a
        // password change, so a new command with a condition belongs here.
        for (Command* command :
             {self->m_changeSyncPassword, self->m_saveBackupAs, self->m_loadBackupFrom,
              self->m_changeBackupFolder, self->m_openBackupFolder, self->m_signIn, self->m_signOut,
              self->m_upload, self->m_download, self->m_manageOnlineBackups, self->m_openSettings,
              self->m_fixDatabase, self->m_sendBackup}) {
            command->raiseCanExecuteChanged();
        }
        Q_EMIT self->passwordChanged();
        Q_EMIT self->syncStatusChanged();
        Q_EMIT self->autoSyncChanged();
        Q_EMIT self->commandsUpdated();
    });
}

// Handles a change of the sync state. The state is read inside the posted call, so several quick
// signals all see the latest value rather than the one at the time they were sent.
void SyncSettingsViewModel::OnSyncStatus()
{
    QPointer<SyncSettingsViewModel> self(this);
    m_services.dispatcher.BeginInvoke([self] {
        if (!self) {
            return;
        }
        const bool running = self->m_services.state.IsSyncInProgress();
        // Only the step from idle to running clears the text. A status signal within a run, such
        // as a new sync step, finds both flags true and leaves the progress alone.
        if (running && !self->m_wasSyncInProgress) {
            // A new run shows its own progress, not the last run's.
            {
                QMutexLocker lock(&self->m_progressMutex);
                // m_progressPosted is left as it is: a display already on its way still runs,
                // clears the flag and finds nothing to show.
                self->m_pendingProgress.reset();
            }
            self->SetProgress(QString());
        }
        // Updated after the comparison above, which needs the value from the previous signal.
        self->m_wasSyncInProgress = running;
        self->UpdateCommands();
        Q_EMIT self->syncStatusChanged();
        Q_EMIT self->autoSyncChanged();
    });
}

// Sign-ins made for another cause are skipped, so they do not change what the sync settings show.
void SyncSettingsViewModel::OnSignInStatus(int loginCause)
{
    if (loginCause != static_cast<int>(LoginCause::Sync)) {
        return;
    }
    m_isSignedIn = m_services.state.IsSignedIn();
    QPointer<SyncSettingsViewModel> self(this);
    m_services.dispatcher.BeginInvoke([self] {
        if (!self) {
            return;
        }
        Q_EMIT self->signInChanged();
        self->UpdateCommands();
        Q_EMIT self->autoSyncChanged();
    });
}

void SyncSettingsViewModel::SetProgress(const QString& progress)
{
    AssignAndNotify(m_progress, progress, this, &SyncSettingsViewModel::progressChanged);
}

// Keeps only the newest report and has at most one display under way. The first report posts a
// call; those that follow just replace the pending value until ApplyPendingProgress has taken it.
void SyncSettingsViewModel::TransferProgressChanged(const TransferProgressChangedEventArgs& progress)
{
    {
        QMutexLocker lock(&m_progressMutex);
        m_pendingProgress = progress;
        // Checked under the same lock as the value is stored, so that a report is either picked up
        // by the display under way or posts a new one.
        if (m_progressPosted) {
            return;
        }
        m_progressPosted = true;
    }
    QPointer<SyncSettingsViewModel> self(this);
    m_services.dispatcher.BeginInvoke([self] {
        if (!self) {
            return;
        }
        // 1000 / 30 gives 33 ms. If the last text was shown 10 ms ago, the timer waits the
        // remaining 23 ms; after 40 ms, or before any text was shown, the report is applied at
        // once.
        if (self->m_sinceProgress.isValid() && self->m_sinceProgress.elapsed() < ProgressInterval.count()) {
            self->m_progressTimer.start(ProgressInterval -
                                        std::chrono::milliseconds(self->m_sinceProgress.elapsed()));
        } else {
            self->ApplyPendingProgress();
        }
    });
}

// Called directly or by the timer. The value is taken and the flag cleared in one locked step, and
// the text is formatted outside the lock so that transfer threads do not wait for it.
void SyncSettingsViewModel::ApplyPendingProgress()
{
    std::optional<TransferProgressChangedEventArgs> progress;
    {
        QMutexLocker lock(&m_progressMutex);
        progress = std::exchange(m_pendingProgress, std::nullopt);
        m_progressPosted = false;
    }
    // Empty when a new run has dropped the pending report in the meantime.
    if (!progress) {
        return;
    }
    m_sinceProgress.start();
    // A total of 0 means there is nothing to relate the bytes to, so the text gives only the
    // amount transferred and no percentage.
    if (progress->TotalBytes != 0) {
        SetProgress(Resources::Format(
            Resources::SyncProgress(), StringExtensions::ToFileSize(progress->BytesTransferred),
            StringExtensions::ToFileSize(progress->TotalBytes), progress->ProgressPercentage));
    } else {
        SetProgress(Resources::Format(Resources::SyncProgressImprecise(),
                                      StringExtensions::ToFileSize(progress->BytesTransferred)));
    }
}

void SyncSettingsViewModel::cancelSync()
{
    if (m_services.state.IsSyncInProgress()) {
        m_services.sync.CancelSync();
    }
}

// Asks for a password and stores it. The coroutine frame owns the dialog's view model, which the
// request refers to by plain pointer until the dialog has ended.
QCoro::Task<void> SyncSettingsViewModel::ChangeSyncPassword()
{
    QPointer<SyncSettingsViewModel> self(this);
    std::unique_ptr<ChangePasswordViewModel> dialog = m_services.makeChangePassword();
    dialog->SetCurrentPasswordHash(QString());
    DialogRequest request(dialog.get(), Resources::PasswordPlaceholderText(), SyncTemplates::ChangePassword,
                          Resources::Change(), dialog->ConfirmChangesCommand(), Resources::Cancel());
    QCoro::Task<int> showing = m_services.dialogs.ShowAsync(request);
    const int result = co_await std::move(showing);
    // The view model may have been destroyed while the dialog was open, so no member may be used
    // before this check.
    if (!self) {
        co_return;
    }
    // The result alone is not enough: the entries must still be valid when the dialog has closed.
    if (result == 1 && dialog->CanConfirmChanges()) {
        const QString password = dialog->NewPassword();
        // The settings keep the password itself protected; the salted hash beside it checks it.
        m_services.settings.SetSyncPassword(password);
        m_services.settings.SetSyncPassword2(m_services.encryption.GetHash(password));
        m_services.autoSync.Deactivate();
    }
    // Raised after a cancelled dialog too, which only makes the bindings read the same values
    // again.
    Q_EMIT passwordChanged();
    UpdateCommands();
}

QCoro::Task<void> SyncSettingsViewModel::LoadBackupFrom()
{
    QPointer<SyncSettingsViewModel> self(this);
    QCoro::Task<bool> loading = m_services.backup.LoadBackupFrom();
    const bool restored = co_await std::move(loading);
    // Only data that really were replaced count as synchronised; a cancelled pick changes nothing.
    if (self && restored) {
        m_services.settings.SetLastSyncDate(DateTime::UtcNow());
        m_services.autoSync.Deactivate();
    }
}

QCoro::Task<void> SyncSettingsViewModel::ChangeAutomaticBackupFolder()
{
    QPointer<SyncSettingsViewModel> self(this);
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> picking = m_services.folderPicker.OpenFolder();
    std::unique_ptr<IStorageFolderWrapper> folder = co_await std::move(picking);
    // A missing folder means that nothing was picked; the stored path then stays as it was.
    if (!self || !folder) {
        co_return;
    }
    m_services.settings.SetAutomaticDailyBackupFolderPath(folder->FullPath());
    Q_EMIT backupFolderChanged();
    // The command has to be told separately: backupFolderChanged reaches the property bindings,
    // not the command's own condition.
    m_openBackupFolder->raiseCanExecuteChanged();
}

QCoro::Task<void> SyncSettingsViewModel::OpenAutomaticBackupFolder()
{
    if (!CanOpenAutomaticBackupFolder()) {
        co_return;
    }
    // C++ does not allow co_await inside a catch handler, so the handler only sets this flag and
    // the message is shown after it.
    bool failed = false;
    try {
        QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> getting =
            m_services.storage.GetFolderFromPathAsync(m_services.settings.AutomaticDailyBackupFolderPath());
        std::unique_ptr<IStorageFolderWrapper> folder = co_await std::move(getting);
        if (folder) {
            QCoro::Task<bool> opening = m_services.launcher.LaunchFolderAsync(*folder);
            co_await std::move(opening);
        }
    } catch (const Error&) {
        failed = true;
    }
    if (failed) {
        QCoro::Task<void> telling = m_services.dialogs.ShowInformationDialog(
            Resources::BackupFolderNotFoundTitle(), Resources::BackupFolderNotFoundMessage(), u"OK"_s);
        co_await std::move(telling);
    }
}

// Does nothing during a run, although the command is disabled then, because
// SetSelectedCloudProvider calls it directly. It contains no co_await and so has ended when the
// call returns.
QCoro::Task<void> SyncSettingsViewModel::SignOut()
{
    if (m_services.state.IsSyncInProgress()) {
        co_return;
    }
    m_services.sync.SignOut();
    m_services.autoSync.Deactivate();
}

QCoro::Task<void> SyncSettingsViewModel::Upload()
{
    QPointer<SyncSettingsViewModel> self(this);
    QCoro::Task<bool> uploading = m_services.sync.Upload(SelectedCloudProvider(), true);
    // The operands are evaluated from left to right, so self is tested after the wait, when it
    // matters. A failed upload leaves the setup flag as it was.
    if (co_await std::move(uploading) && self) {
        m_services.settings.SetIsAutoSyncSetup(true);
        Q_EMIT autoSyncChanged();
    }
}

QCoro::Task<void> SyncSettingsViewModel::Download()
{
    QPointer<SyncSettingsViewModel> self(this);
    QCoro::Task<bool> downloading = m_services.sync.Download(SelectedCloudProvider(), true, true);
    // As in Upload, a success sets the flag that IsAutoSyncEnabled and ShowAutoSyncSetupHint read.
    if (co_await std::move(downloading) && self) {
        m_services.settings.SetIsAutoSyncSetup(true);
        Q_EMIT autoSyncChanged();
    }
}

QCoro::Task<void> SyncSettingsViewModel::FixDatabase()
{
    // The command has no condition of its own, so this flag is what stops a second repair from
    // starting beside the first.
    if (m_isFixingDatabase) {
        co_return;
    }
    QPointer<SyncSettingsViewModel> self(this);
    m_isFixingDatabase = true;
    Q_EMIT isFixingDatabaseChanged();
    // Declared outside the try block because success and failure end in the same message, which is
    // awaited after the handlers.
    QString text;
    try {
        QCoro::Task<QString> repairing = m_services.fixDatabase();
        text = co_await std::move(repairing);
    } catch (const Error& error) {
        // A failed repair is told as well, and the button comes back.
        text = error.Message();
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    }
    if (self) {
        QCoro::Task<void> telling = m_services.messageBox.ShowAsync(text, Resources::FixDatabase());
        co_await std::move(telling);
    }
    // Tested again, since the view model may also go while the message is open. The flag is held
    // until the message is closed, so no new repair starts under it.
    if (self) {
        m_isFixingDatabase = false;
        Q_EMIT isFixingDatabaseChanged();
    }
}

// Ends without effect when there is no OAuth service or when the selected provider does not
// implement IOAuthService.
QCoro::Task<void> SyncSettingsViewModel::ContinueBrowserLogin(QString redirectUri)
{
    if (m_services.oauth == nullptr) {
        co_return;
    }
    ICloudDriveService& provider = SelectedCloudProvider();
    auto* oauthProvider = dynamic_cast<IOAuthService*>(&provider);
    if (oauthProvider == nullptr) {
        co_return;
    }
    // The state and the code verifier are read from the settings, so they must still be those of
    // the sign-in that opened the browser.
    const WebAuthenticationResponse response = provider.ContinueLogin(
        redirectUri, m_services.settings.OAuthLoginState(), m_services.settings.OAuthLoginCodeVerifier());
    QCoro::Task<bool> finishing =
        m_services.oauth->ContinueOAuthLogin(response, *oauthProvider, LoginCause::Sync);
    co_await std::move(finishing);
}

} // namespace vellora
