/*
 * Moves the program's data as one sync file between this device and a WebDAV server or cloud
 * drive. Upload and Download frame each run: they open a sync in the shared state, register a
 * cancellable Transfer, check the sign-in, hand over to the WebDAV or the drive variant, and close
 * the sync even after a failure. LastSyncDate links the paths: uploads and restores write it, and
 * the checks for newer online data compare against it. C++ allows no co_await in a catch handler,
 * so errors are kept in an exception_ptr and handled after the try block.
 */
#include "syncservice.h"

#include "databasefile.h"
#include "syncworkfiles.h"

#include "core/cloud/httptransport.h"

#include "contracts/ibackupservice.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inetworkservice.h"
#include "contracts/ioauthloginservice.h"
#include "contracts/ioauthservice.h"
#include "contracts/isyncdialogs.h"
#include "contracts/isyncstate.h"
#include "contracts/itoastservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/iwebdavservice.h"
#include "contracts/platformerrors.h"

#include "common/messageof.h"
#include "common/runonworker.h"
#include "common/stringextensions.h"
#include "localization/resources.h"

#include <QDir>
#include <QFile>
#include <QJsonValue>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace vellora {

// One transfer's cancellation, known to the service while the transfer runs.
class SyncService::Transfer
{
public:
    // Registers a new cancellation source with the service. The object has to live in the scope of
    // the coroutine that runs the transfer: while it exists CancelSync can reach the source, and
    // its destructor takes the source off the list again, also when an exception ends the scope.
    explicit Transfer(SyncService& service)
        : m_service(service)
        , m_source(std::make_shared<CancellationSource>())
    {
        m_service.m_transfers.push_back(m_source);
    }
    // Compares shared pointers, so only this transfer's own source leaves the list and other
    // running transfers stay cancellable.
    ~Transfer() { std::erase(m_service.m_transfers, m_source); }
    // A copy would share the source, and the first of the two to be destroyed would take it off
    // the list while the other still ran.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CancellationToken Token() const { return m_source->Token(); }
    // Whether the error is the cancellation that CancelSync asked for.
    bool WasCanceled(std::exception_ptr error) const
    {
        // Both conditions have to hold. An OperationCanceledError without a request through this
        // source is an ordinary failure, and so is, say, a server error that arrives after the
        // user has canceled.
        if (!m_source->IsCancellationRequested()) {
            return false;
        }
        try {
            // An exception_ptr does not reveal its type, so the error is thrown again just to be
            // caught by type. The helpers below that sort errors work the same way.
            std::rethrow_exception(error);
        } catch (const OperationCanceledError&) {
            return true;
        } catch (...) {
            return false;
        }
    }

private:
    SyncService& m_service;
    std::shared_ptr<CancellationSource> m_source;
};

namespace {

// The progress dialog of one run: shown when asked, closed with the run.
class ProgressDialog
{
public:
    // A handle of -1 stands for no dialog, so a silent run can create this object as well and
    // needs no branches of its own.
    ProgressDialog(ISyncDialogs& dialogs, bool show)
        : m_dialogs(dialogs)
        , m_handle(show ? dialogs.ShowSyncInProgress() : -1)
    {}
    ~ProgressDialog() { Close(); }
    void Close()
    {
        if (m_handle >= 0) {
            // The handle is set to -1 before the dialog service is called. Download closes the
            // dialog early to show its error box, and the destructor's second Close then does
            // nothing.
            m_dialogs.CloseSyncInProgress(std::exchange(m_handle, -1));
        }
    }

private:
    ISyncDialogs& m_dialogs;
    int m_handle;
};

// Gives the message with those of the nested exceptions below it. An error that does not derive
// from std::exception has no text to read and gets a fixed one.
QString AllMessagesOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return SyncService::GetAllMessages(e);
    } catch (...) {
        return u"Unknown error"_s;
    }
}

// Tells a transfer that broke off from other failures; errors that are no HttpRequestError count
// as not incomplete. DownloadFailureText uses it to choose a localized message.
bool IsIncompleteDownload(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpRequestError& e) {
        return e.IsIncompleteTransfer();
    } catch (...) {
        return false;
    }
}

// A download is whole only when it has the size the listing gave (0: not given): a file cut short
// or run on must fail as a download, not later as a wrong password or a damaged archive.
QCoro::Task<void> EnsureListedSize(IStorageFileWrapper* file, const CloudFile& listed)
{
    // There is nothing to measure without a file, and a size of zero or below gives nothing to
    // compare with. Sorting out negative sizes here also keeps the casts to unsigned below from
    // turning them into huge numbers.
    if (file == nullptr || listed.Size <= 0) {
        co_return;
    }
    QCoro::Task<quint64> gettingSize = file->GetSizeAsync();
    const quint64 size = co_await std::move(gettingSize);
    // With a listed size of 1000 bytes, a file of 600 fails here as incomplete, one of 1400 fails
    // in the next check as too large, and only one of exactly 1000 passes.
    if (size < static_cast<quint64>(listed.Size)) {
        throw HttpRequestError(Resources::SyncDownloadIncomplete(), 0, QNetworkReply::NoError, true);
    }
    if (size > static_cast<quint64>(listed.Size)) {
        throw HttpRequestError(Resources::SyncDownloadTooLarge(), 0, QNetworkReply::NoError, false, true);
    }
}

// No connection could be made at all; a transfer that broke off is incomplete, not offline.
bool IsConnectionFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpRequestError& e) {
        return e.IsConnectionError() && !e.IsIncompleteTransfer();
    } catch (...) {
        return false;
    }
}

// What a failed download tells the teacher.
QString DownloadFailureText(std::exception_ptr error)
{
    if (IsIncompleteDownload(error)) {
        return Resources::SyncDownloadIncomplete();
    }
    return AllMessagesOf(error);
}

// A WebDAV server out of reach, or gone in the middle of a transfer, is named as the sign-in names
// it: the network layer's own words are English and say nothing of the server.
QString WebDavFailureText(std::exception_ptr error, const QString& otherwise)
{
    return IsConnectionFailure(error) ? Resources::WebDavTimeoutError() : otherwise;
}

} // namespace

// The struct refers to services owned elsewhere, which have to outlive this object. Some entries
// are optional: the logger may be null, deleteDatabase may be unset and downloadFolder may be
// empty, and each use below tests for that.
SyncService::SyncService(SyncServiceServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{}

SyncService::~SyncService() = default;

const std::vector<ICloudDriveService*>& SyncService::GetCloudProviders()
{
    return m_services.providers;
}

ICloudDriveService& SyncService::GetSelectedCloudProvider()
{
    // The setting is a stored number, and the cast does not check it. An unknown value simply
    // matches no provider and ends in the fallback below, which makes the order of the provider
    // list matter: its first entry is the default.
    const auto kind = static_cast<CloudProviderKind>(m_services.settings.CloudProvider());
    for (ICloudDriveService* provider : m_services.providers) {
        if (provider->CloudProvider() == kind) {
            return *provider;
        }
    }
    // A stored kind the program does not know (a newer version's): the first provider, as a fresh start.
    if (m_services.providers.empty()) {
        throw InvalidOperationError(u"The sync service has no providers."_s);
    }
    return *m_services.providers.front();
}

bool SyncService::IsWebDav(const ICloudDriveService& provider)
{
    return provider.CloudProvider() == CloudProviderKind::WebDav;
}

// Finds the sign-in interface of a provider by a cast across to it, which works only for a class
// that implements both interfaces. A WebDAV provider must not get here; Login asks IsOAuth first,
// and the other callers branch on IsWebDav.
IOAuthService& SyncService::OAuthOf(ICloudDriveService& provider)
{
    auto* oauth = dynamic_cast<IOAuthService*>(&provider);
    if (oauth == nullptr) {
        throw InvalidOperationError(u"The provider %1 has no browser sign-in."_s.arg(ProviderName(provider)));
    }
    return *oauth;
}

// The bool answer is not passed on, so callers notice a failure only if the refresh throws.
// CheckSignIn therefore reads IsSignedIn afterwards to learn where it stands.
QCoro::Task<void> SyncService::RefreshAccessToken(ICloudDriveService& provider)
{
    QCoro::Task<bool> refreshing = m_services.oauth.RefreshAccessToken(OAuthOf(provider), LoginCause::Sync);
    co_await std::move(refreshing);
}

// Stores the step before publishing, so that a listener reads the new one. The step is more than
// progress text: error messages and log entries read it back after a failure, so it has to be set
// before the work it names begins.
void SyncService::SetStep(const QString& step)
{
    m_services.state.SetSyncStep(step);
    m_services.state.PublishSyncChange();
}

// The name goes into log entries and an exception text, not into settings or requests here. The
// switch has no default, and a kind outside the enumeration gives an empty name.
QString SyncService::ProviderName(const ICloudDriveService& provider) const
{
    switch (provider.CloudProvider()) {
    case CloudProviderKind::MicrosoftOneDrive:
        return u"MicrosoftOneDriveService"_s;
    case CloudProviderKind::GoogleDriveLegacy:
        return u"GoogleDriveServicev2"_s;
    case CloudProviderKind::WebDav:
        return u"WebDavService"_s;
    case CloudProviderKind::GoogleDrive:
        return u"GoogleDriveServicev3"_s;
    }
    return QString();
}

// DontSaveCredentials decides which of two stores is read. PerformWebDavLogin writes by the same
// switch, so a change to one side has to be made on the other too, or the entered credentials
// would not be found again.
QString SyncService::WebDavUserName() const
{
    return m_services.settings.DontSaveCredentials() ? m_services.settings.UnsavedWebDavUsername()
                                                     : m_services.settings.WebDavUsername();
}

QString SyncService::WebDavPassword() const
{
    return m_services.settings.DontSaveCredentials() ? m_services.settings.UnsavedWebDavPassword()
                                                     : m_services.settings.WebDavPassword();
}

// Two equal times count as unchanged. The automatic download passes the answer on as its wish for
// a confirmation, so local changes made since the last sync are asked about before they are
// replaced.
bool SyncService::ChangedSinceSync() const
{
    return m_services.settings.LastLocalDataChange() > m_services.settings.LastSyncDate();
}

// Walks down the chain of nested exceptions, one line each, indented by the depth of the call.
// Started at depth 0 with A holding B holding C, it yields the lines "A", "B" and " C". Without a
// nested exception rethrow_if_nested does nothing and the text is the plain message.
QString SyncService::GetAllMessages(const std::exception& error, int depth)
{
    QString text = MessageOf(error);
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        text += u'\n' + QString(depth, u' ') + GetAllMessages(inner, depth + 1);
    } catch (...) {
    }
    return text;
}

// Turns the local work file's name into the name used online. The path up to the last slash goes,
// then everything from the first "___" on, and the extension is put back: "tmp/data___7f3" becomes
// "data" plus SyncFileExtension. Two work files that differ only behind the "___" thus get the
// same online name.
QString SyncService::CloudFileName(const QString& localName)
{
    QString name = localName.mid(localName.lastIndexOf(u'/') + 1);
    const qsizetype separator = name.indexOf(u"___");
    if (separator >= 0) {
        name.truncate(separator);
    } else if (name.endsWith(SyncFileExtension)) {
        // Without a separator an extension already present is cut off first, or the return below
        // would append it twice.
        name.chop(SyncFileExtension.size());
    }
    return name + SyncFileExtension.toString();
}

// Sign-in

QCoro::Task<bool> SyncService::LoadSignInState(ICloudDriveService& provider, LoginCause cause)
{
    QCoro::Task<bool> checking = CheckSignIn(provider, cause, false);
    co_return co_await std::move(checking);
}

// Tries the stored credentials first and opens the sign-in only if the state still says signed
// out. StartSignIn and FinishSignIn frame the whole attempt, so an error is held back until the
// state is closed and only then thrown on. The answer is read from the shared state, which the
// steps in between change.
QCoro::Task<bool> SyncService::CheckSignIn(ICloudDriveService& provider, LoginCause cause, bool interactive)
{
    QCoro::Task<void> starting = m_services.state.StartSignIn(cause);
    co_await std::move(starting);
    std::exception_ptr failure;
    try {
        SetStep(Resources::SyncStepCheckLogin());
        bool unreachable = false;
        if (IsWebDav(provider)) {
            QCoro::Task<WebDavLoginResult> silent = PerformSilentWebDavLogin();
            WebDavLoginResult result = co_await std::move(silent);
            // Has to be read before the next line moves the result away.
            unreachable = !result.IsSuccess && result.IsUnreachable;
            // The silent flag keeps a rejected password quiet at this point; the sign-in dialog
            // opened further down is the reaction to it.
            QCoro::Task<void> handling = HandleWebDavLogin(std::move(result), true);
            co_await std::move(handling);
        } else if (!m_services.settings.RefreshToken().isEmpty()) {
            QCoro::Task<void> refreshing = RefreshAccessToken(provider);
            co_await std::move(refreshing);
        }
        if (unreachable) {
            // The stored sign-in could not be checked, the server being out of reach: the sign-in
            // dialog would ask for a password nobody refused, and fail again the same way.
            if (interactive) {
                QCoro::Task<void> telling = m_services.messageBox.ShowAsync(Resources::WebDavTimeoutError(),
                                                                            Resources::SyncLoginFailed());
                co_await std::move(telling);
            }
        } else if (!m_services.state.IsSignedIn() && (interactive || !m_signInOffered)) {
            if (!interactive) {
                // Set before the sign-in opens, so a dialog the user dismisses counts as offered
                // too, and background runs do not ask again and again. An interactive call ignores
                // the flag and leaves it alone.
                m_signInOffered = true;
            }
            QCoro::Task<void> signingIn = Login(provider, cause);
            co_await std::move(signingIn);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs after success and failure alike; thrown on earlier, the error would leave the state in
    // a sign-in that no longer goes on.
    m_services.state.FinishSignIn(cause);
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return m_services.state.IsSignedIn();
}

QCoro::Task<void> SyncService::ShowNoNetwork()
{
    QCoro::Task<void> telling = m_services.messageBox.ShowAsync(Resources::NoInternetConnectionDescription(),
                                                                Resources::NoInternetConnection());
    co_await std::move(telling);
}

// Ends without an error when the user declines or the network is missing, so callers have to look
// at the state's IsSignedIn to learn the result. The network is tested before a dialog or browser
// opens that could not succeed without it.
QCoro::Task<void> SyncService::Login(ICloudDriveService& provider, LoginCause cause)
{
    if (provider.CloudProvider() == CloudProviderKind::GoogleDriveLegacy) {
        QCoro::Task<bool> confirming = m_services.dialogs.ConfirmLegacyGoogleSignIn();
        if (!co_await std::move(confirming)) {
            co_return;
        }
    }
    // A WebDAV server may stand in the local network, without a way to the internet.
    const bool reachable = IsWebDav(provider) ? m_services.network.IsLocalNetworkAvailable()
                                              : m_services.network.IsNetworkAvailable();
    if (!reachable) {
        QCoro::Task<void> telling = ShowNoNetwork();
        co_await std::move(telling);
        co_return;
    }
    if (provider.IsOAuth()) {
        QCoro::Task<void> signingIn = m_services.oauth.Login(OAuthOf(provider), cause);
        co_await std::move(signingIn);
    } else {
        QCoro::Task<void> signingIn = PerformWebDavLogin();
        co_await std::move(signingIn);
    }
}

// The dialog does the check against the server itself and returns its result with the entry, so no
// second login is made here. A dismissed dialog gives no entry and leaves the settings untouched.
QCoro::Task<void> SyncService::PerformWebDavLogin()
{
    QCoro::Task<std::optional<WebDavLoginEntry>> asking =
        m_services.dialogs.ShowWebDavLogin(m_services.settings.WebDavServerUrl(), WebDavUserName());
    std::optional<WebDavLoginEntry> entry = co_await std::move(asking);
    if (!entry) {
        co_return;
    }
    IVelloraSettingsService& settings = m_services.settings;
    // The address has to be stored before HandleWebDavLogin runs, because the message for an
    // invalid address quotes it from the settings.
    settings.SetWebDavServerUrl(entry->ServerUrl);
    if (settings.DontSaveCredentials()) {
        settings.SetUnsavedWebDavUsername(entry->UserName);
        settings.SetUnsavedWebDavPassword(entry->Password);
    } else {
        settings.SetWebDavUsername(entry->UserName);
        settings.SetWebDavPassword(entry->Password);
    }
    QCoro::Task<void> handling = HandleWebDavLogin(entry->Result, false);
    co_await std::move(handling);
}

// Checks the stored credentials without any dialog. If the address, user name or password is
// missing, it returns a failed result and does not contact the server.
QCoro::Task<WebDavLoginResult> SyncService::PerformSilentWebDavLogin()
{
    const QString url = m_services.settings.WebDavServerUrl();
    const QString user = WebDavUserName();
    const QString password = WebDavPassword();
    if (url.isEmpty() || user.isEmpty() || password.isEmpty()) {
        co_return WebDavLoginResult(false, QString());
    }
    QCoro::Task<WebDavLoginResult> checking = m_services.webDav.PerformWebDavLogin(
        url, user, password, m_services.settings.IgnoreWebDavCertificateErrors());
    WebDavLoginResult result = co_await std::move(checking);
    // The sign-in is recorded here as well as in HandleWebDavLogin, because the background check
    // for newer files calls this method alone.
    if (result.IsSuccess) {
        m_services.state.SetIsSignedIn(true);
        m_services.state.PublishSignInChange(LoginCause::Sync);
    }
    co_return result;
}

// Turns a login result into the signed-in state or, unless silent, into a message box. A failed
// result leaves the signed-in flag as it was.
QCoro::Task<void> SyncService::HandleWebDavLogin(WebDavLoginResult result, bool silent)
{
    if (result.IsSuccess) {
        m_services.state.SetIsSignedIn(true);
        m_services.state.PublishSignInChange(LoginCause::Sync);
        co_return;
    }
    if (silent) {
        co_return;
    }
    QString message = result.Message;
    // The result carries its reason only as text, so the cause is found by searching it: "401" is
    // the HTTP status for missing or refused credentials, and "invalid uri" is matched in lower
    // case whatever its spelling. Other messages are shown unchanged.
    if (result.Message.contains(u"401")) {
        message = Resources::WrongPasswordMessage();
    } else if (result.Message.toLower().contains(u"invalid uri")) {
        message = Resources::Format(Resources::InvalidUrl(), m_services.settings.WebDavServerUrl());
    }
    QCoro::Task<void> telling = m_services.messageBox.ShowAsync(message, Resources::SyncLoginFailed());
    co_await std::move(telling);
}

// Clears the secrets of both sign-in kinds and of both password stores, whatever
// DontSaveCredentials says now, since the setting may have been switched since they were entered.
// The WebDAV address and user name stay and fill in the next sign-in dialog. With token and
// password empty, the background check stops too.
void SyncService::SignOut()
{
    IVelloraSettingsService& settings = m_services.settings;
    settings.SetRefreshToken(QString());
    settings.SetCloudUserName(QString());
    settings.SetWebDavPassword(QString());
    settings.SetUnsavedWebDavPassword(QString());
    // The state changes only after the credentials are gone, so a listener that reacts to the
    // published change finds none left in the settings.
    m_services.state.SetIsSignedIn(false);
    m_services.state.PublishSignInChange(LoginCause::Sync);
}

// Gets the folder's id by way of CreateFolder, which is why listing and checking go through it as
// well as uploading. A reply without a textual id is an error here, as the callers could address
// no files with it. PerformDownload asks GetFolder instead and takes a missing folder to mean that
// there are no data.
QCoro::Task<QString> SyncService::GetSyncFolderId(ICloudDriveService& drive)
{
    QCoro::Task<std::optional<QJsonObject>> creating = drive.CreateFolder(SyncFolder.toString());
    const std::optional<QJsonObject> folder = co_await std::move(creating);
    if (!folder || !folder->value(u"id"_s).isString()) {
        throw IoError(u"The cloud drive gave no sync folder \"%1\"."_s.arg(SyncFolder));
    }
    co_return folder->value(u"id"_s).toString();
}

// Online backups

QCoro::Task<std::vector<CloudFile>> SyncService::GetCloudFiles()
{
    ICloudDriveService& provider = GetSelectedCloudProvider();
    if (IsWebDav(provider)) {
        co_return std::vector<CloudFile>{};
    }
    QCoro::Task<bool> checking = LoadSignInState(provider, LoginCause::Sync);
    if (!co_await std::move(checking)) {
        co_return std::vector<CloudFile>{};
    }
    if (!m_services.network.IsNetworkAvailable()) {
        QCoro::Task<void> telling = ShowNoNetwork();
        co_await std::move(telling);
        co_return std::vector<CloudFile>{};
    }
    QCoro::Task<void> refreshing = RefreshAccessToken(provider);
    co_await std::move(refreshing);
    QCoro::Task<QString> gettingFolder = GetSyncFolderId(provider);
    const QString folderId = co_await std::move(gettingFolder);
    QCoro::Task<std::vector<CloudFile>> listing =
        provider.GetFiles(folderId, SyncFileExtension.toString(), QString());
    co_return co_await std::move(listing);
}

// Takes the file by value, so the coroutine keeps its own copy while it is suspended. The return
// value is true only if the provider's delete ended without an exception.
QCoro::Task<bool> SyncService::DeleteCloudFile(CloudFile file)
{
    // Signalled before anything else, so that automatic sync can be stopped before this run begins
    // to work on the online files.
    Q_EMIT DeactivateAutoSync();
    QCoro::Task<void> starting = m_services.state.StartSync();
    co_await std::move(starting);
    bool deleted = false;
    std::exception_ptr failure;
    {
        SetStep(Resources::SyncStepDeleteFile());
        ProgressDialog dialog(m_services.dialogs, true);
        try {
            ICloudDriveService& provider = GetSelectedCloudProvider();
            if (IsWebDav(provider)) {
                // Thrown inside the try block, so this case takes the same way through log and
                // message box as a failed delete.
                throw NotSupportedError(u"The WebDAV server offers no online backups to delete."_s);
            }
            QCoro::Task<void> deleting = provider.DeleteFile(file.Id);
            co_await std::move(deleting);
            deleted = true;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // The step is read once, before the first wait, so the log entry and the message box
            // name the same step.
            const QString step = m_services.state.SyncStep();
            if (m_services.logger != nullptr) {
                m_services.logger->Error(u"Sync - DeleteCloudFile {Step}: {Error}"_s, step,
                                         MessageOf(failure));
            }
            QCoro::Task<void> telling = m_services.messageBox.ShowAsync(step + u' ' + AllMessagesOf(failure),
                                                                        Resources::DeleteFailed());
            co_await std::move(telling);
        }
    }
    // Comes after the inner block, whose end has closed the progress dialog; the sync is reported
    // finished only when nothing of it is on screen any more.
    m_services.state.FinishSync();
    co_return deleted;
}

// Restores one chosen online backup: download to a temporary file, load it, delete it. Both
// strings are taken by value because the coroutine goes on using them after the caller's statement
// may have ended.
QCoro::Task<void> SyncService::DownloadCloudFile(QString fileId, QString fileName)
{
    Q_EMIT DeactivateAutoSync();
    QCoro::Task<void> starting = m_services.state.StartSync();
    co_await std::move(starting);
    {
        Transfer transfer(*this);
        ProgressDialog dialog(m_services.dialogs, true);
        std::exception_ptr failure;
        try {
            ICloudDriveService& provider = GetSelectedCloudProvider();
            if (IsWebDav(provider)) {
                throw NotSupportedError(u"The WebDAV server offers no online backups to restore."_s);
            }
            QCoro::Task<std::unique_ptr<IStorageFileWrapper>> downloading =
                provider.DownloadFile(StorageFolderKind::Temporary, fileId, fileName, transfer.Token());
            std::unique_ptr<IStorageFileWrapper> downloaded = co_await std::move(downloading);
            // A restore error gets its own holder, so that the temporary file is deleted first. It
            // is then thrown on into the outer catch and reported like a failed download.
            std::exception_ptr restoreFailure;
            try {
                QCoro::Task<bool> restoring = m_services.backup.LoadBackupFromFile(*downloaded);
                co_await std::move(restoring);
            } catch (...) {
                restoreFailure = std::current_exception();
            }
            QCoro::Task<void> removing = DeleteTemporary(std::move(downloaded), provider);
            co_await std::move(removing);
            if (restoreFailure) {
                std::rethrow_exception(restoreFailure);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            QCoro::Task<void> handling = HandleDownloadException(failure, transfer);
            co_await std::move(handling);
        }
    }
    m_services.state.FinishSync();
}

// The check for newer data online

QCoro::Task<void> SyncService::CheckForNewerOnlineBackup()
{
    QCoro::Task<void> starting = m_services.state.StartSync();
    co_await std::move(starting);
    try {
        IVelloraSettingsService& settings = m_services.settings;
        if (settings.CheckForNewerOnlineBackup() || settings.IsAutoSyncActive()) {
            ICloudDriveService& provider = GetSelectedCloudProvider();
            if (IsWebDav(provider)) {
                // Both branches ask for a network and stored credentials first, so a device that
                // was never signed in, or was signed out, makes no request at all. WebDAV needs
                // only the local network, as in Login.
                if (m_services.network.IsLocalNetworkAvailable() && !WebDavPassword().isEmpty()) {
                    QCoro::Task<void> checking = CheckForNewerOnlineBackupViaWebDav(provider);
                    co_await std::move(checking);
                }
            } else if (m_services.network.IsNetworkAvailable() && !settings.RefreshToken().isEmpty()) {
                QCoro::Task<void> checking = CheckForNewerOnlineBackupViaCloudApi(provider);
                co_await std::move(checking);
            }
        }
    } catch (const std::exception& error) {
        // Nobody waits for this check; a failure is kept in the log rather than lost.
        if (m_services.logger != nullptr) {
            m_services.logger->Log(LogLevel::Warning, error, u"Sync - CheckForNewerOnlineBackup {Step}"_s,
                                   m_services.state.SyncStep());
        }
    }
    m_services.state.FinishSync();
}

// Refreshes the token first, because the folder and file requests that follow need a valid one.
// The result is handed on even when there is none; the notification method sorts that out.
QCoro::Task<void> SyncService::CheckForNewerOnlineBackupViaCloudApi(ICloudDriveService& drive)
{
    QCoro::Task<void> refreshing = RefreshAccessToken(drive);
    co_await std::move(refreshing);
    QCoro::Task<QString> gettingFolder = GetSyncFolderId(drive);
    const QString folderId = co_await std::move(gettingFolder);
    // The result is used as the opposite of what the called name suggests: a file that comes back
    // is treated as newer than LastSyncDate, and an empty result as nothing new. UploadToDrive
    // relies on the same reading.
    QCoro::Task<std::optional<CloudFile>> checking =
        drive.CheckIfNewestFileIsOlderThan(folderId, SyncFileExtension.toString(), SyncFilePrefix.toString(),
                                           m_services.settings.LastSyncDate());
    std::optional<CloudFile> newer = co_await std::move(checking);
    QCoro::Task<void> notifying = UpdateCheckForNewerOnlineBackupNotification(drive, std::move(newer));
    co_await std::move(notifying);
}

// Needs a fresh login on every run and ends quietly if that fails, as there is nobody to show an
// error to.
QCoro::Task<void> SyncService::CheckForNewerOnlineBackupViaWebDav(ICloudDriveService& provider)
{
    QCoro::Task<WebDavLoginResult> signingIn = PerformSilentWebDavLogin();
    const WebDavLoginResult result = co_await std::move(signingIn);
    if (!result.IsSuccess) {
        co_return;
    }
    QCoro::Task<QString> creating = m_services.webDav.CreateFolder(SyncFolder.toString());
    co_await std::move(creating);
    // The newest sync file of any day, its UTC time against the UTC time of the last sync: a file
    // another device wrote yesterday evening counts as well as one of today.
    QCoro::Task<std::optional<CloudFile>> finding = m_services.webDav.GetNewestFile(
        SyncFolder.toString(), SyncFileExtension.toString(), SyncFilePrefix.toString());
    std::optional<CloudFile> newest = co_await std::move(finding);
    // An equal time is not newer: with the last sync at tick 1000, a file of tick 1000 is dropped
    // and one of 1001 is kept. Uploads store the sync time after the transfer has ended, so with
    // clocks that agree a device does not report its own file.
    if (newest && newest->ModifiedDate.Ticks() <= m_services.settings.LastSyncDate().Ticks()) {
        newest.reset();
    }
    QCoro::Task<void> notifying = UpdateCheckForNewerOnlineBackupNotification(provider, std::move(newest));
    co_await std::move(notifying);
}

// Reacts to a newer online file: with automatic sync it downloads, otherwise it shows a toast
// whose click only emits a signal. Download opens and closes a sync of its own inside the one that
// CheckForNewerOnlineBackup holds open, so the two pairs nest.
QCoro::Task<void> SyncService::UpdateCheckForNewerOnlineBackupNotification(ICloudDriveService& provider,
                                                                           std::optional<CloudFile> file)
{
    if (!file) {
        co_return;
    }
    if (m_services.settings.IsAutoSyncActive()) {
        // Newer data replace the local data at once, unless there are local changes that the
        // automatic sync has not uploaded yet: those are not thrown away unasked.
        QCoro::Task<bool> downloading = Download(provider, true, ChangedSinceSync());
        co_await std::move(downloading);
        co_return;
    }
    // The toast may be clicked long after this method has returned. The QPointer turns null when
    // the service is destroyed, and the click then does nothing.
    QPointer<SyncService> self(this);
    m_services.toast.Show(Resources::SyncNewerFilesOnlineCaption(),
                          Resources::Format(Resources::SyncNewerFilesOnlineMessage(),
                                            file->ModifiedDate.SpecifyKind(DateTimeKind::Utc).ToLocalTime()),
                          ToastDuration::Long, [self] {
                              if (self) {
                                  Q_EMIT self->NewerBackupToastClicked();
                              }
                          });
}

// Only asks the registered transfers to stop and does not wait for them. Each one ends in its own
// coroutine with an OperationCanceledError, and Transfer::WasCanceled then picks the message for a
// canceled run instead of the one for a failure.
void SyncService::CancelSync()
{
    SetStep(Resources::SyncStepCancel());
    for (const std::shared_ptr<CancellationSource>& transfer : m_transfers) {
        transfer->Cancel();
    }
}

// Upload

QCoro::Task<void> SyncService::ShowUploadCanceled(bool byUser)
{
    QCoro::Task<void> telling = m_services.messageBox.ShowAsync(
        byUser ? Resources::SyncUploadCanceledCaption() : QString(), Resources::SyncUploadCanceledCaption());
    co_await std::move(telling);
}

// Decides whether an upload may go on. Nothing newer online means yes; newer data without an
// interactive user mean no, without a message; otherwise the user decides, and a No is followed by
// the notice that the upload was canceled.
QCoro::Task<bool> SyncService::MayOverwrite(std::optional<CloudFile> newer, bool interactive)
{
    if (!newer) {
        co_return true;
    }
    // Without anybody to ask, newer data online are never overwritten.
    if (!interactive) {
        co_return false;
    }
    QCoro::Task<bool> asking = ConfirmOverwrite(*newer);
    if (co_await std::move(asking)) {
        co_return true;
    }
    QCoro::Task<void> telling = ShowUploadCanceled(true);
    co_await std::move(telling);
    co_return false;
}

// Takes a reference across a suspension, which holds because MayOverwrite owns the file in its own
// frame and waits for the answer before it returns.
QCoro::Task<bool> SyncService::ConfirmOverwrite(const CloudFile& online)
{
    QCoro::Task<MessagingResult> asking = m_services.messageBox.ShowAsync(
        Resources::Format(Resources::SyncUploadOverwriteConfirmationMessage(),
                          online.ModifiedDate.SpecifyKind(DateTimeKind::Utc).ToLocalTime()),
        Resources::SyncUploadOverwriteConfirmationCaption(), MessageBoxButtons::YesNo);
    // Only a Yes overwrites: a box closed without an answer keeps the online data.
    co_return co_await std::move(asking) == MessagingResult::Yes;
}

// Takes over the file and deletes it; null is allowed. A failed delete is logged and not thrown,
// so that it neither turns a finished upload into a failure nor replaces an error that the caller
// is still holding to throw on.
QCoro::Task<void> SyncService::DeleteTemporary(std::unique_ptr<IStorageFileWrapper> file,
                                               ICloudDriveService& provider)
{
    if (!file) {
        co_return;
    }
    try {
        QCoro::Task<void> deleting = file->DeleteAsync();
        co_await std::move(deleting);
    } catch (const std::exception& error) {
        if (m_services.logger != nullptr) {
            m_services.logger->Log(LogLevel::Information, error,
                                   u"Sync - Upload {Step} {Provider} - syncFile.DeleteAsync()"_s,
                                   m_services.state.SyncStep(), ProviderName(provider));
        }
    }
}

// Deletes a download by name in the configured download folder. That has to be the folder into
// which the temporary downloads are written: a file that is not there counts as removed, so a
// wrong folder would go unnoticed.
QCoro::Task<void> SyncService::RemoveDownload(QString localName)
{
    if (m_services.downloadFolder.isEmpty()) {
        co_return;
    }
    const QString path = QDir(m_services.downloadFolder).filePath(localName);
    // File access runs on a worker to keep the calling thread free. The path is captured by value,
    // so the worker shares no data with this coroutine.
    QCoro::Task<bool> removing = RunOnWorker([path] { return !QFile::exists(path) || QFile::remove(path); });
    if (!co_await std::move(removing) && m_services.logger != nullptr) {
        m_services.logger->Warning(u"Sync - the download {File} cannot be removed"_s, path);
    }
}

// Frame of both upload variants. Interactive decides on the progress dialog, on questions and on
// error boxes; a silent run that fails leaves a warning in the log and returns false. False also
// covers a missing sign-in and a declined overwrite, which are no errors.
QCoro::Task<bool> SyncService::Upload(ICloudDriveService& provider, bool interactive)
{
    QCoro::Task<void> starting = m_services.state.StartSync();
    co_await std::move(starting);
    bool uploaded = false;
    {
        Transfer transfer(*this);
        ProgressDialog dialog(m_services.dialogs, interactive);
        std::exception_ptr failure;
        try {
            QCoro::Task<bool> checking = CheckSignIn(provider, LoginCause::Sync, interactive);
            if (co_await std::move(checking)) {
                // The two variants report errors differently: the drive variant throws them into
                // the catch below, while the WebDAV variant reports what goes wrong in its
                // transfer itself and returns false.
                if (IsWebDav(provider)) {
                    QCoro::Task<bool> uploading = PerformWebDavUpload(provider, interactive);
                    uploaded = co_await std::move(uploading);
                } else {
                    QCoro::Task<bool> uploading = UploadToDrive(provider, interactive, transfer.Token());
                    uploaded = co_await std::move(uploading);
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            const QString step = m_services.state.SyncStep();
            if (m_services.logger != nullptr) {
                // Also a silent upload's failure is kept: nobody else would ever learn of it.
                m_services.logger->Log(interactive ? LogLevel::Error : LogLevel::Warning,
                                       u"Sync - Upload {Step} {Provider}: {Error}"_s, step,
                                       ProviderName(provider), MessageOf(failure));
            }
            if (interactive) {
                if (transfer.WasCanceled(failure)) {
                    QCoro::Task<void> telling = ShowUploadCanceled(false);
                    co_await std::move(telling);
                } else {
                    QCoro::Task<void> telling = m_services.messageBox.ShowAsync(
                        step + u' ' + MessageOf(failure), Resources::SyncUploadFailedCaption());
                    co_await std::move(telling);
                }
            }
        }
    }
    m_services.state.FinishSync();
    co_return uploaded;
}

// Writes the sync file first, since its size is needed for the space check. From then on every way
// out has to pass the DeleteTemporary at the end, which is why errors are held back and thrown on
// only after it.
QCoro::Task<bool> SyncService::UploadToDrive(ICloudDriveService& drive, bool interactive,
                                             CancellationToken cancel)
{
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> writing =
        m_services.backup.CreateSyncFile(false, false, nullptr);
    std::unique_ptr<IStorageFileWrapper> syncFile = co_await std::move(writing);
    if (!syncFile) {
        QCoro::Task<void> telling = m_services.messageBox.ShowAsync(Resources::SyncErrorNoSyncFileCreated(),
                                                                    Resources::SyncUploadFailedCaption());
        co_await std::move(telling);
        co_return false;
    }
    bool uploaded = false;
    std::exception_ptr failure;
    try {
        if (!m_services.network.IsNetworkAvailable()) {
            if (interactive) {
                QCoro::Task<void> telling = ShowNoNetwork();
                co_await std::move(telling);
            }
        } else {
            QCoro::Task<void> refreshing = RefreshAccessToken(drive);
            co_await std::move(refreshing);

            SetStep(Resources::SyncStepCheckAvailableSpace());
            QCoro::Task<std::uint64_t> gettingQuota = drive.GetQuotaBytesLeft();
            const std::uint64_t free = co_await std::move(gettingQuota);
            QCoro::Task<quint64> gettingSize = syncFile->GetSizeAsync();
            const std::uint64_t size = co_await std::move(gettingSize);
            // Asks for twice the file's size: a file of 40 MB needs at least 80 MB free, and
            // exactly 80 MB is enough. The check comes before folders are created or the user is
            // asked about overwriting.
            if (free < 2 * size) {
                QCoro::Task<void> telling = m_services.messageBox.ShowAsync(
                    Resources::Format(Resources::NotEnoughAvailableCloudSpaceDescription(),
                                      StringExtensions::ToFileSize(free)),
                    Resources::NotEnoughAvailableCloudSpace());
                co_await std::move(telling);
            } else {
                SetStep(Resources::SyncStepCheckOrCreateFolders());
                QCoro::Task<QString> gettingFolder = GetSyncFolderId(drive);
                const QString folderId = co_await std::move(gettingFolder);

                SetStep(Resources::SyncStepCheckExistingFiles());
                QCoro::Task<std::optional<CloudFile>> checking = drive.CheckIfNewestFileIsOlderThan(
                    folderId, SyncFileExtension.toString(), SyncFilePrefix.toString(),
                    m_services.settings.LastSyncDate());
                const std::optional<CloudFile> newer = co_await std::move(checking);
                // The question comes directly before the transfer, so the answer rests on a
                // listing that is as fresh as possible.
                QCoro::Task<bool> asking = MayOverwrite(newer, interactive);
                if (co_await std::move(asking)) {
                    SetStep(Resources::SyncStepUpload());
                    QCoro::Task<QString> uploading =
                        drive.UploadFile(CloudFileName(syncFile->Name()), *syncFile, folderId, cancel);
                    const QString id = co_await std::move(uploading);
                    if (id.isEmpty()) {
                        // Not stored as far as anybody knows: no success, and the next sync tries again.
                        throw IoError(u"The cloud drive did not confirm the upload."_s);
                    }
                    // Only after the drive has returned an id. Moved ahead of that check, it would
                    // make local changes count as synchronised although they may not be stored
                    // online. Taking the time after the upload also puts it behind the new file's
                    // own time, as long as the clocks agree.
                    m_services.settings.SetLastSyncDate(DateTime::UtcNow());
                    if (interactive) {
                        m_services.toast.Show(Resources::SyncUploadSuccessfulCaption(),
                                              Resources::SyncUploadSuccessfulMessage(), ToastDuration::Short);
                    }
                    uploaded = true;
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    QCoro::Task<void> removing = DeleteTemporary(std::move(syncFile), drive);
    co_await std::move(removing);
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return uploaded;
}

// Counterpart of UploadToDrive, with no token refresh and no space check. Errors of the transfer
// are logged and shown here, so that an unreachable server can be named as such; an error while
// the sync file is written goes on to Upload.
QCoro::Task<bool> SyncService::PerformWebDavUpload(ICloudDriveService& provider, bool interactive)
{
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> writing =
        m_services.backup.CreateSyncFile(false, false, nullptr);
    std::unique_ptr<IStorageFileWrapper> syncFile = co_await std::move(writing);
    if (!syncFile) {
        if (interactive) {
            QCoro::Task<void> telling = m_services.messageBox.ShowAsync(
                Resources::SyncErrorNoSyncFileCreated(), Resources::SyncUploadFailedCaption());
            co_await std::move(telling);
        }
        co_return false;
    }
    bool uploaded = false;
    // Stays false unless the size check below succeeds, and together with uploaded it guards the
    // deletion of the local database.
    bool confirmed = false;
    std::exception_ptr failure;
    if (!m_services.network.IsLocalNetworkAvailable()) {
        if (interactive) {
            QCoro::Task<void> telling = ShowNoNetwork();
            co_await std::move(telling);
        }
    } else {
        SetStep(Resources::SyncStepCheckOrCreateFolders());
        try {
            QCoro::Task<QString> creating = m_services.webDav.CreateFolder(SyncFolder.toString());
            const QString folder = co_await std::move(creating);

            SetStep(Resources::SyncStepCheckExistingFiles());
            const QString cloudName = CloudFileName(syncFile->Name());
            QCoro::Task<std::optional<CloudFile>> finding = m_services.webDav.GetNewestFile(
                SyncFolder.toString(), SyncFileExtension.toString(), SyncFilePrefix.toString());
            std::optional<CloudFile> newest = co_await std::move(finding);
            // The same rule as in the background check: a file exactly as old as the last sync
            // does not count as newer and is overwritten without a question.
            if (newest && newest->ModifiedDate.Ticks() <= m_services.settings.LastSyncDate().Ticks()) {
                newest.reset();
            }
            QCoro::Task<bool> asking = MayOverwrite(newest, interactive);
            if (co_await std::move(asking)) {
                SetStep(Resources::SyncStepUpload());
                QCoro::Task<bool> uploading = m_services.webDav.UploadFile(cloudName, *syncFile, folder);
                uploaded = co_await std::move(uploading);
                if (uploaded) {
                    m_services.settings.SetLastSyncDate(DateTime::UtcNow());
                    if (interactive) {
                        m_services.toast.Show(Resources::SyncUploadSuccessfulCaption(),
                                              Resources::SyncUploadSuccessfulMessage(), ToastDuration::Short);
                    }
                    if (m_services.settings.DeleteLocalDataAfterUpload()) {
                        // The local data go only once the server holds the whole file.
                        QCoro::Task<std::optional<CloudFile>> reading = m_services.webDav.HasNewerFile(
                            cloudName, SyncFolder.toString(), DateTime::MinValue());
                        const std::optional<CloudFile> stored = co_await std::move(reading);
                        QCoro::Task<quint64> gettingSize = syncFile->GetSizeAsync();
                        const std::uint64_t size = co_await std::move(gettingSize);
                        // All three parts are needed: the file is listed, its size is known, and
                        // it equals the local one. If 5000 bytes were sent and the server lists
                        // 4900, or no size at all, the data stay. The test for a positive size
                        // also comes before the cast to unsigned.
                        confirmed =
                            stored && stored->Size > 0 && static_cast<std::uint64_t>(stored->Size) == size;
                        if (!confirmed && m_services.logger != nullptr) {
                            m_services.logger->Warning(
                                u"Sync - Upload: the server did not confirm the size of {Name}; the local data stay"_s,
                                cloudName);
                        }
                    }
                } else if (m_services.logger != nullptr) {
                    m_services.logger->Warning(
                        u"Sync - Upload {Step} {Provider}: the server refused the file"_s,
                        m_services.state.SyncStep(), ProviderName(provider));
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // The error may have come from the size check, after uploaded was already true.
            // Setting it back makes the run count as failed and keeps the database from being
            // deleted below.
            uploaded = false;
            if (m_services.logger != nullptr) {
                m_services.logger->Log(interactive ? LogLevel::Error : LogLevel::Warning,
                                       u"Sync - Upload {Step} {Provider}: {Error}"_s,
                                       m_services.state.SyncStep(), ProviderName(provider),
                                       MessageOf(failure));
            }
            if (interactive) {
                QCoro::Task<void> telling = m_services.messageBox.ShowAsync(
                    WebDavFailureText(failure, MessageOf(failure)), Resources::SyncUploadFailedCaption());
                co_await std::move(telling);
            }
        }
    }
    QCoro::Task<void> removing = DeleteTemporary(std::move(syncFile), provider);
    co_await std::move(removing);
    // The last step on purpose: the local data go only when the upload has succeeded, its size is
    // confirmed and the temporary file has been dealt with. The callback is optional, and without
    // one nothing is deleted.
    if (uploaded && confirmed && m_services.deleteDatabase) {
        QCoro::Task<void> deleting = m_services.deleteDatabase();
        co_await std::move(deleting);
    }
    co_return uploaded;
}

// Download

QCoro::Task<bool> SyncService::Download(ICloudDriveService& provider, bool interactive, bool confirm)
{
    QCoro::Task<void> starting = m_services.state.StartSync();
    co_await std::move(starting);
    bool handedOver = false;
    {
        Transfer transfer(*this);
        ProgressDialog dialog(m_services.dialogs, interactive);
        std::exception_ptr failure;
        try {
            QCoro::Task<bool> checking = CheckSignIn(provider, LoginCause::Sync, interactive);
            if (co_await std::move(checking)) {
                DownloadResult result;
                if (IsWebDav(provider)) {
                    QCoro::Task<DownloadResult> downloading = PerformWebDavDownload(interactive, transfer);
                    result = co_await std::move(downloading);
                } else {
                    QCoro::Task<DownloadResult> downloading =
                        PerformDownload(provider, interactive, transfer);
                    result = co_await std::move(downloading);
                }
                // The variants report their own errors and return an empty result for them, as
                // they do when there is nothing online. The catch below therefore mostly sees
                // failures of the sign-in and of the restore.
                if (result.Succeeded && !result.FileName.isEmpty()) {
                    std::exception_ptr restoreFailure;
                    try {
                        QCoro::Task<bool> restoring =
                            m_services.backup.Extract(result.FileName, confirm, result.ShownName);
                        // The data count as synchronised only when the online data did replace them:
                        // a declined restore keeps the local changes due for upload.
                        if (co_await std::move(restoring)) {
                            m_services.settings.SetLastSyncDate(DateTime::UtcNow());
                        }
                        handedOver = true;
                    } catch (...) {
                        restoreFailure = std::current_exception();
                    }
                    // Restored or not, the download has served: a year's photos stay no longer.
                    QCoro::Task<void> removing = RemoveDownload(result.FileName);
                    co_await std::move(removing);
                    // Thrown on only after the download is removed; a direct throw from the
                    // restore would leave the file behind.
                    if (restoreFailure) {
                        std::rethrow_exception(restoreFailure);
                    }
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            const QString step = m_services.state.SyncStep();
            if (m_services.logger != nullptr) {
                m_services.logger->Log(interactive ? LogLevel::Error : LogLevel::Warning,
                                       u"Sync - Download{Step}: {Error}"_s, step, MessageOf(failure));
            }
            if (interactive) {
                // Closed before the error box opens, so that the box does not share the screen
                // with a progress display for a run that has ended.
                dialog.Close();
                if (transfer.WasCanceled(failure)) {
                    QCoro::Task<void> telling =
                        m_services.messageBox.ShowAsync(QString(), Resources::SyncDownloadCanceledCaption());
                    co_await std::move(telling);
                } else {
                    QCoro::Task<void> telling = m_services.messageBox.ShowAsync(
                        step + u' ' + AllMessagesOf(failure), Resources::SyncDownloadFailedCaption());
                    co_await std::move(telling);
                }
            }
        }
    }
    m_services.state.FinishSync();
    co_return handedOver;
}

// Fetches the newest sync file of a cloud drive and returns its local name with the online name
// for display. The file itself stays on disk for Download, which restores and removes it. An empty
// result covers no network, no data and errors; those cases have been reported here already.
QCoro::Task<SyncService::DownloadResult>
SyncService::PerformDownload(ICloudDriveService& drive, bool showMessages, const Transfer& transfer)
{
    // A random name keeps two runs from writing to the same file. It is fixed before the try block
    // because the cleanup after a failure needs it too.
    const QString localName =
        DatabaseFile::RandomFileName() + QString::fromUtf16(SyncWorkFiles::DownloadSuffix);
    std::exception_ptr failure;
    try {
        SetStep(Resources::SyncStepDetermineFolders());
        if (!m_services.network.IsNetworkAvailable()) {
            if (showMessages) {
                QCoro::Task<void> telling = ShowNoNetwork();
                co_await std::move(telling);
            }
            co_return DownloadResult{};
        }
        QCoro::Task<void> refreshing = RefreshAccessToken(drive);
        co_await std::move(refreshing);
        // Only looks the folder up, so a download does not create it. Without a folder newest
        // stays empty and the run ends in the message that there are no data.
        QCoro::Task<std::optional<QJsonObject>> gettingFolder = drive.GetFolder(SyncFolder.toString());
        const std::optional<QJsonObject> folder = co_await std::move(gettingFolder);
        std::optional<CloudFile> newest;
        if (folder) {
            SetStep(Resources::SyncStepDetermineFiles());
            QCoro::Task<std::optional<CloudFile>> finding = drive.GetNewestFile(
                folder->value(u"id"_s).toString(), SyncFileExtension.toString(), SyncFilePrefix.toString());
            newest = co_await std::move(finding);
        }
        if (!newest) {
            if (showMessages) {
                QCoro::Task<void> telling = m_services.messageBox.ShowAsync(
                    Resources::SyncErrorNoDataMessage(), Resources::SyncDownloadFailedCaption());
                co_await std::move(telling);
            }
            co_return DownloadResult{};
        }
        SetStep(Resources::SyncStepDownload());
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> downloading =
            drive.DownloadFile(StorageFolderKind::Temporary, newest->Id, localName, transfer.Token());
        const std::unique_ptr<IStorageFileWrapper> local = co_await std::move(downloading);
        // Checked before the result is reported as good; a mismatch throws and so reaches the
        // cleanup below, which removes the damaged file.
        QCoro::Task<void> checking = EnsureListedSize(local.get(), *newest);
        co_await std::move(checking);
        co_return DownloadResult{true, localName, newest->Name};
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached only through the catch block, as the ways out of the try block return directly. Part
    // of the file may have been written by then, and RemoveDownload accepts that there may be
    // none.
    QCoro::Task<void> removing = RemoveDownload(localName);
    co_await std::move(removing);
    if (showMessages) {
        QCoro::Task<void> handling = HandleDownloadException(failure, transfer);
        co_await std::move(handling);
    } else if (m_services.logger != nullptr) {
        m_services.logger->Warning(u"Sync - PerformDownload {Step}: {Error}"_s, m_services.state.SyncStep(),
                                   MessageOf(failure));
    }
    co_return DownloadResult{};
}

// WebDAV counterpart of PerformDownload, with the same result and the same cleanup. It needs only
// the local network and has its own error texts, because a missing connection here means that the
// server is out of reach and not that the internet is.
QCoro::Task<SyncService::DownloadResult> SyncService::PerformWebDavDownload(bool showMessages,
                                                                            const Transfer& transfer)
{
    const QString localName =
        DatabaseFile::RandomFileName() + QString::fromUtf16(SyncWorkFiles::DownloadSuffix);
    std::exception_ptr failure;
    try {
        SetStep(Resources::SyncStepDetermineFolders());
        if (!m_services.network.IsLocalNetworkAvailable()) {
            if (showMessages) {
                QCoro::Task<void> telling = ShowNoNetwork();
                co_await std::move(telling);
            }
            co_return DownloadResult{};
        }
        QCoro::Task<bool> checking = m_services.webDav.ExistsAsync(SyncFolder.toString());
        std::optional<CloudFile> newest;
        if (co_await std::move(checking)) {
            SetStep(Resources::SyncStepDetermineFiles());
            QCoro::Task<std::optional<CloudFile>> finding = m_services.webDav.GetNewestFile(
                SyncFolder.toString(), SyncFileExtension.toString(), SyncFilePrefix.toString());
            newest = co_await std::move(finding);
        }
        if (!newest) {
            if (showMessages) {
                QCoro::Task<void> telling = m_services.messageBox.ShowAsync(
                    Resources::SyncErrorNoDataMessage(), Resources::SyncDownloadFailedCaption());
                co_await std::move(telling);
            }
            co_return DownloadResult{};
        }
        SetStep(Resources::SyncStepDownload());
        // The listed size goes into the call, and the finished file is still measured against it
        // afterwards.
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> downloading =
            m_services.webDav.DownloadFile(StorageFolderKind::Temporary, SyncFolder.toString(), newest->Id,
                                           localName, newest->Size, transfer.Token());
        const std::unique_ptr<IStorageFileWrapper> local = co_await std::move(downloading);
        QCoro::Task<void> checkingSize = EnsureListedSize(local.get(), *newest);
        co_await std::move(checkingSize);
        co_return DownloadResult{true, localName, newest->Name};
    } catch (...) {
        failure = std::current_exception();
    }
    QCoro::Task<void> removing = RemoveDownload(localName);
    co_await std::move(removing);
    const QString step = m_services.state.SyncStep();
    if (m_services.logger != nullptr) {
        m_services.logger->Log(showMessages ? LogLevel::Error : LogLevel::Warning,
                               u"Sync - PerformWebDavDownload {Step}: {Error}"_s, step, MessageOf(failure));
    }
    if (showMessages) {
        if (transfer.WasCanceled(failure)) {
            QCoro::Task<void> telling =
                m_services.messageBox.ShowAsync(QString(), Resources::SyncDownloadCanceledCaption());
            co_await std::move(telling);
        } else {
            const QString message = MessageOf(failure);
            // The first match wins: 405, the HTTP status for a method the server does not allow,
            // gets the text about missing access; then comes a server that cannot be reached, then
            // a transfer that broke off, and last the collected messages of the error.
            const QString text = message.contains(u"405")
                                     ? Resources::WebDavNoAccess()
                                     : WebDavFailureText(failure, DownloadFailureText(failure));
            QCoro::Task<void> telling = m_services.messageBox.ShowAsync(
                step + u"\n\n"_s + text, Resources::SyncDownloadFailedCaption());
            co_await std::move(telling);
        }
    }
    co_return DownloadResult{};
}

// Reports a failed download of PerformDownload or DownloadCloudFile. A missing connection and a
// cancellation get their own boxes and no log entry, being no faults of the program; what remains
// is logged and shown with the step it happened in. The transfer is only borrowed and has to live
// until this coroutine has ended.
QCoro::Task<void> SyncService::HandleDownloadException(std::exception_ptr error, const Transfer& transfer)
{
    if (IsConnectionFailure(error)) {
        QCoro::Task<void> telling = ShowNoNetwork();
        co_await std::move(telling);
        co_return;
    }
    if (transfer.WasCanceled(error)) {
        QCoro::Task<void> telling =
            m_services.messageBox.ShowAsync(QString(), Resources::SyncDownloadCanceledCaption());
        co_await std::move(telling);
        co_return;
    }
    const QString step = m_services.state.SyncStep();
    if (m_services.logger != nullptr) {
        m_services.logger->Error(u"Sync - PerformDownload {Step}: {Error}"_s, step, MessageOf(error));
    }
    QCoro::Task<void> telling = m_services.messageBox.ShowAsync(step + u' ' + DownloadFailureText(error),
                                                                Resources::SyncDownloadFailedCaption());
    co_await std::move(telling);
}

} // namespace vellora
