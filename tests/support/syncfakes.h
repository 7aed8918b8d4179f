#pragma once

// Fakes of the cloud drives, the WebDAV server, the sign-in, the sync dialogs and the sync file
// writer, for the tests of the sync services and their view models. Files handed out are real files
// in a folder the test names (link vellora_platform).

#include "platform/givenpathfilewrapper.h"

#include "fakenavigation.h"
#include "fakesettings.h"
#include "nullshellservices.h"
#include "tokenonly.h"

#include "core/syncservice.h"
#include "core/syncstate.h"

#include "contracts/ibackupservice.h"
#include "contracts/iclouddriveservice.h"
#include "contracts/idispatchertimer.h"
#include "contracts/ifolderpickerservice.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inetworkservice.h"
#include "contracts/ioauthloginservice.h"
#include "contracts/ioauthservice.h"
#include "contracts/isyncdialogs.h"
#include "contracts/isyncstate.h"
#include "contracts/itoastservice.h"
#include "contracts/iwebdavservice.h"
#include "contracts/platformerrors.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <map>
#include <set>

namespace vellora::test {

using namespace Qt::StringLiterals;

// One stored file of a fake drive or server.
struct StoredCloudFile
{
    QByteArray Bytes;
    // Uploads stamp this with the current UTC time. A test that needs an older or later file puts
    // its own entry into the map.
    DateTime Modified;
};

// Writes the bytes to folder/name and hands back a wrapper for that path. The same name twice
// leaves one file with the later bytes, because WriteOnly truncates.
inline std::unique_ptr<IStorageFileWrapper> WriteLocalFile(const QString& folder, const QString& name,
                                                           const QByteArray& bytes)
{
    // QFile does not create parent folders, and SyncWorld names its temp folder without making it,
    // so the first write has to.
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    // The local QFile is destroyed on return, which flushes and closes it, so the caller finds the
    // whole content on disk.
    return std::make_unique<GivenPathFileWrapper>(path);
}

// A cloud drive in memory, with the drive's rules: newest first, the 10-second margin of the newer
// check, one "Vellora/Sync" folder.
class FakeCloudDrive final : public ICloudDriveService, public TokenOnly
{
public:
    FakeCloudDrive(CloudProviderKind kind, QString localFolder)
        : kind(kind)
        , localFolder(std::move(localFolder))
    {}

    // Also feeds the display names and IsOAuth, so drives of different kinds can be told apart in
    // what a service shows or records.
    CloudProviderKind kind;
    QString localFolder;
    bool folderExists = false;
    // A fixed answer for GetQuotaBytesLeft: uploads do not reduce it. Set it below the size of the
    // sync file to play a full drive.
    std::uint64_t quota = 1'000'000'000;
    // When false, UploadFile still stores the file and lists it in uploads but returns an empty
    // id, as a drive that took the bytes without confirming them.
    bool confirmUploads = true;
    // When set, an upload waits until its cancellation is asked for, then fails as cancelled.
    bool uploadWaitsForCancel = false;
    // The error every member throws, when set.
    QString failWith;
    // The error a download throws, when set.
    std::exception_ptr downloadError;
    // Keyed by plain name, while callers see ids of the form "id-" plus name. Seed it with
    // "a.vlsync" and the listing reports the id "id-a.vlsync".
    std::map<QString, StoredCloudFile> files;
    QStringList uploads;
    // Ids just as the caller passed them, with their "id-" prefix if they had one.
    QStringList deleted;
    // The fake keeps the handlers but does not call them; a test that wants progress invokes them
    // from here.
    std::vector<ProgressHandler> downloadHandlers;
    std::vector<ProgressHandler> uploadHandlers;

    QString AccountDisplayName() const override { return u"Account %1"_s.arg(static_cast<int>(kind)); }
    QString DisplayName() const override { return u"Provider %1"_s.arg(static_cast<int>(kind)); }
    CloudProviderKind CloudProvider() const override { return kind; }
    // WebDAV is the one kind that signs in without OAuth.
    bool IsOAuth() const override { return kind != CloudProviderKind::WebDav; }

    void AddDownloadProgressHandler(ProgressHandler handler) override { downloadHandlers.push_back(handler); }
    void AddUploadProgressHandler(ProgressHandler handler) override { uploadHandlers.push_back(handler); }

    // Ignores the asked path and flips folderExists, so a GetFolder after it finds the folder
    // under the same id, "sync-folder".
    QCoro::Task<std::optional<QJsonObject>> CreateFolder(QString) override
    {
        Fail();
        folderExists = true;
        co_return QJsonObject{{u"id"_s, u"sync-folder"_s}};
    }
    // The file is taken by reference and read after possible suspension, so the caller must keep
    // it alive until the task has finished.
    QCoro::Task<QString> UploadFile(QString fileName, IStorageFileWrapper& file, QString,
                                    CancellationToken cancel) override
    {
        Fail();
        if (uploadWaitsForCancel) {
            // Polls every 5 ms. The awaited sleep gives the event loop its turn, without which the
            // test could not get to cancel; if nobody cancels, the upload stays pending.
            while (!cancel.IsCancellationRequested()) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            }
            // Throws here, before the file is read, so a cancelled upload leaves neither an entry
            // in files nor a name in uploads.
            cancel.ThrowIfCancellationRequested();
        }
        QCoro::Task<QByteArray> reading = file.ReadAllBytesAsync();
        // Awaited on a line of its own: GCC 12 frees a temporary twice when a co_await sits inside
        // an initializer list.
        QByteArray bytes = co_await std::move(reading);
        // A second upload of one name replaces bytes and time, so files holds one entry while
        // uploads lists the name twice.
        files[fileName] = StoredCloudFile{bytes, DateTime::UtcNow()};
        uploads << fileName;
        // DownloadFile and DeleteFile cut this "id-" prefix off again; the three must agree on it.
        co_return confirmUploads ? u"id-"_s + fileName : QString();
    }
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    DownloadFile(StorageFolderKind, QString fileId, QString fileName, CancellationToken cancel) override
    {
        // Order matters when several failures are set: failWith wins over downloadError, and both
        // win over a cancelled token.
        Fail();
        if (downloadError) {
            std::rethrow_exception(downloadError);
        }
        cancel.ThrowIfCancellationRequested();
        // "id-a.vlsync" becomes "a.vlsync"; a bare name is accepted as it is.
        const QString name = fileId.startsWith(u"id-"_s) ? fileId.mid(3) : fileId;
        // The local file gets the name the caller asked for, not the stored one. An id with no
        // stored file makes at() throw std::out_of_range.
        co_return WriteLocalFile(localFolder, fileName, files.at(name).Bytes);
    }
    QCoro::Task<std::optional<QJsonObject>> GetFolder(QString) override
    {
        Fail();
        if (!folderExists) {
            co_return std::nullopt;
        }
        co_return QJsonObject{{u"id"_s, u"sync-folder"_s}};
    }
    // Gives back the newest file when it changed later than the given time, and nothing when it
    // did not or the folder has no match. Just the first file of the listing is compared.
    QCoro::Task<std::optional<CloudFile>> CheckIfNewestFileIsOlderThan(QString folderId, QString extension,
                                                                       QString prefix, DateTime time) override
    {
        QCoro::Task<std::optional<CloudFile>> finding = GetNewestFile(folderId, extension, prefix);
        std::optional<CloudFile> newest = co_await std::move(finding);
        if (newest && ChangedLaterThan(*newest, time)) {
            co_return newest;
        }
        co_return std::nullopt;
    }
    // Takes the front of GetFiles, so its idea of newest is the sort order made there.
    QCoro::Task<std::optional<CloudFile>> GetNewestFile(QString folderId, QString extension,
                                                        QString prefix) override
    {
        QCoro::Task<std::vector<CloudFile>> listing = GetFiles(folderId, extension, prefix);
        std::vector<CloudFile> all = co_await std::move(listing);
        if (all.empty()) {
            co_return std::nullopt;
        }
        co_return all.front();
    }
    WebAuthenticationResponse ContinueLogin(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QCoro::Task<std::uint64_t> GetQuotaBytesLeft() override
    {
        Fail();
        co_return quota;
    }
    QCoro::Task<QString> GetUserName() override { co_return u"teacher@example.org"_s; }
    // Records the id before erasing. Erasing an unknown name does nothing, so deleting a file
    // twice lists it twice and raises no error.
    QCoro::Task<void> DeleteFile(QString fileId) override
    {
        Fail();
        deleted << fileId;
        files.erase(fileId.startsWith(u"id-"_s) ? fileId.mid(3) : fileId);
        co_return;
    }
    // The folder id is ignored, since the fake has a single folder. A file is listed when both its
    // ending and its beginning match.
    QCoro::Task<std::vector<CloudFile>> GetFiles(QString, QString extension, QString prefix) override
    {
        Fail();
        std::vector<CloudFile> found;
        for (const auto& [name, file] : files) {
            if (name.endsWith(extension) && name.startsWith(prefix)) {
                found.push_back(CloudFile{name, u"id-"_s + name, file.Bytes.size(), file.Modified});
            }
        }
        // Newest means the greatest name, not the latest Modified: a name with 20240316 comes
        // before one with 20240315. Tests that seed files must therefore give them names that sort
        // by date.
        std::sort(found.begin(), found.end(),
                  [](const CloudFile& a, const CloudFile& b) { return a.Name > b.Name; });
        co_return found;
    }

private:
    // Run at the start of the folder, file and quota members, before they change anything, so a
    // failing call leaves the maps and lists as they were.
    void Fail() const
    {
        if (!failWith.isEmpty()) {
            throw IoError(failWith);
        }
    }
};

// A WebDAV server in memory.
class FakeWebDav final : public IWebDavService
{
public:
    explicit FakeWebDav(QString localFolder)
        : localFolder(std::move(localFolder))
    {}

    QString localFolder;
    // What PerformWebDavLogin answers, success by default. The sign-in does not look at failWith
    // or failure, so a test can let it pass and have the requests after it fail.
    WebDavLoginResult loginResult{true, QString()};
    int logins = 0;
    bool folderExists = false;
    // When false, UploadFile returns false and stores nothing, unlike confirmUploads of the cloud
    // drive, which keeps the file.
    bool acceptUploads = true;
    // The size the server reports for a stored file; -1 for the real size.
    std::int64_t reportedSize = -1;
    QString failWith;
    // Thrown by each request after the sign-in when set: a server that cannot be reached, or one
    // gone in the middle of the sync.
    std::exception_ptr failure;
    // A download that fails once part of the file is written, as a cut connection does.
    bool downloadBreaks = false;
    std::map<QString, StoredCloudFile> files;
    QStringList uploads;

    QCoro::Task<WebDavLoginResult> PerformWebDavLogin(QString, QString, QString, bool) override
    {
        ++logins;
        co_return loginResult;
    }
    QCoro::Task<QString> CreateFolder(QString path) override
    {
        Fail();
        folderExists = true;
        co_return u"https://dav.example.org/"_s + path;
    }
    QCoro::Task<bool> ExistsAsync(QString) override
    {
        Fail();
        co_return folderExists;
    }
    // Goes by Modified here, not by name as the cloud drive does. The comparison is strict, so of
    // two files with one time the first by name stays.
    QCoro::Task<std::optional<CloudFile>> GetNewestFile(QString, QString extension, QString prefix) override
    {
        Fail();
        std::optional<CloudFile> newest;
        for (const auto& [name, file] : files) {
            if (name.endsWith(extension) && name.startsWith(prefix) &&
                (!newest || file.Modified > newest->ModifiedDate)) {
                newest = ToCloudFile(name, file);
            }
        }
        co_return newest;
    }
    // Looks up one exact name and wants a strictly later time, without a margin: a file changed at
    // exactly the given time is not newer.
    QCoro::Task<std::optional<CloudFile>> HasNewerFile(QString fileName, QString, DateTime time) override
    {
        const auto found = files.find(fileName);
        if (found == files.end() || !(found->second.Modified > time)) {
            co_return std::nullopt;
        }
        co_return ToCloudFile(found->first, found->second);
    }
    QCoro::Task<bool> UploadFile(QString fileName, IStorageFileWrapper& file, QString) override
    {
        Fail();
        if (!acceptUploads) {
            co_return false;
        }
        QCoro::Task<QByteArray> reading = file.ReadAllBytesAsync();
        // Awaited on a line of its own: GCC 12 frees a temporary twice when a co_await sits inside
        // an initializer list.
        QByteArray bytes = co_await std::move(reading);
        files[fileName] = StoredCloudFile{bytes, DateTime::UtcNow()};
        uploads << fileName;
        co_return true;
    }
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> DownloadFile(StorageFolderKind, QString,
                                                                   QString fileAddress, QString fileName,
                                                                   std::int64_t,
                                                                   CancellationToken cancel) override
    {
        Fail();
        cancel.ThrowIfCancellationRequested();
        const QByteArray& bytes = files.at(fileAddress.mid(fileAddress.lastIndexOf(u'/') + 1)).Bytes;
        // Leaves the first half on disk under the final name before throwing, 2 bytes of 5 for
        // instance, so a test can see what the caller does with a partial file.
        if (downloadBreaks) {
            WriteLocalFile(localFolder, fileName, bytes.left(bytes.size() / 2));
            throw IoError(u"The connection was closed."_s);
        }
        co_return WriteLocalFile(localFolder, fileName, bytes);
    }

private:
    CloudFile ToCloudFile(const QString& name, const StoredCloudFile& file) const
    {
        // A reportedSize of 0 or more replaces the real one in the listing alone; the download
        // still has the full bytes. That is how a test makes listed and received sizes differ.
        return CloudFile{name, u"https://dav.example.org/Vellora/Sync/"_s + name,
                         reportedSize >= 0 ? reportedSize : file.Bytes.size(), file.Modified};
    }
    // An exception in failure may be of whatever type the caller must tell apart, and it goes
    // before failWith, which is thrown as an IoError.
    void Fail() const
    {
        if (failure) {
            std::rethrow_exception(failure);
        }
        if (!failWith.isEmpty()) {
            throw IoError(failWith);
        }
    }
};

// The browser sign-in: a refresh succeeds while the refresh token of the settings is set.
class FakeOAuthLogin final : public IOauthLoginService
{
public:
    // Keeps a reference, so the state must outlive this object.
    explicit FakeOAuthLogin(ISyncState& state)
        : state(state)
    {}
    ISyncState& state;
    // This flag alone decides a refresh; the settings are not consulted.
    bool refreshSucceeds = true;
    bool loginSucceeds = false;
    int logins = 0;
    int refreshes = 0;

    // With loginSucceeds false, the default, the attempt is counted and the state left as it was;
    // it is not set to signed out.
    QCoro::Task<void> Login(IOAuthService&, LoginCause cause) override
    {
        ++logins;
        if (loginSucceeds) {
            // The flag is set before the change is published, so a listener that asks the state
            // finds it signed in already.
            state.SetIsSignedIn(true);
            state.PublishSignInChange(cause);
        }
        co_return;
    }
    // Returns false without touching the state or the counters.
    QCoro::Task<bool> ContinueOAuthLogin(WebAuthenticationResponse, IOAuthService&, LoginCause) override
    {
        co_return false;
    }
    QCoro::Task<bool> RefreshAccessToken(IOAuthService&, LoginCause cause) override
    {
        ++refreshes;
        if (refreshSucceeds) {
            state.SetIsSignedIn(true);
            state.PublishSignInChange(cause);
        }
        co_return refreshSucceeds;
    }
};

// The sync dialogs, remembered: which progress dialogs are open, what the lists offered.
class FakeSyncDialogs final : public ISyncDialogs
{
public:
    std::set<int> open;
    // Counts the progress dialogs ever opened and doubles as the last handle given out. Handles
    // start at 1, which leaves 0 free for FakeSyncFiles to answer when it has no dialogs.
    int shown = 0;
    // Added to OpenDialogCount, so a test can pretend that a dialog from elsewhere is on screen.
    int otherDialogs = 0;
    // Returned from ShowSelection unchecked, so a test must choose an index that suits the items
    // offered.
    int selection = -1;
    // Holds the items of the latest ShowSelection; an earlier list is overwritten.
    QStringList offered;
    bool continueLegacy = false;
    int legacyWarnings = 0;
    std::optional<WebDavLoginEntry> webDavEntry;
    QStringList webDavDialogs; // "url|user"

    int ShowSyncInProgress() override
    {
        open.insert(++shown);
        return shown;
    }
    // Erasing a handle that is not in the set does nothing, so closing twice does not disturb the
    // count.
    void CloseSyncInProgress(int handle) override { open.erase(handle); }
    int OpenDialogCount() const override { return static_cast<int>(open.size()) + otherDialogs; }
    QCoro::Task<int> ShowSelection(QString, QString, QStringList items) override
    {
        offered = items;
        co_return selection;
    }
    QCoro::Task<bool> ConfirmLegacyGoogleSignIn() override
    {
        ++legacyWarnings;
        co_return continueLegacy;
    }
    QCoro::Task<std::optional<WebDavLoginEntry>> ShowWebDavLogin(QString url, QString user) override
    {
        webDavDialogs << url + u'|' + user;
        co_return webDavEntry;
    }
};

// Internet and local network are separate switches, both on at first, so a test can take the
// internet away and leave a local server reachable.
class FakeNetwork final : public INetworkService
{
public:
    bool internet = true;
    bool local = true;
    bool IsNetworkAvailable() override { return internet; }
    bool IsLocalNetworkAvailable() override { return local; }
};

// Message boxes that record "title: message" and answer questions with `answer`.
class RecordingMessageBoxes final : public IMessageBoxService
{
public:
    // Both ShowAsync overloads write here, so notices and questions stand in the order they were
    // shown.
    QStringList shown;
    MessagingResult answer = MessagingResult::Yes;
    QCoro::Task<void> ShowAsync(QString message, QString title) override
    {
        shown << title + u": "_s + message;
        co_return;
    }
    QCoro::Task<MessagingResult> ShowAsync(QString message, QString title, MessageBoxButtons) override
    {
        shown << title + u": "_s + message;
        co_return answer;
    }
};

// Toasts recorded as "title|message", their click actions kept.
class RecordingToasts final : public IToastService
{
public:
    QStringList shown;
    // Gets one entry per toast, even for an empty action, so clicks[i] belongs to shown[i]. Check
    // an entry before calling it: an empty std::function throws.
    std::vector<std::function<void()>> clicks;
    void Show(const QString& title, const QString& message, ToastDuration,
              std::function<void()> onClick) override
    {
        shown << title + u'|' + message;
        clicks.push_back(std::move(onClick));
    }
};

// The sync file writer and restore: writes "vellora-sync-20240315___x4kq2mzo1ab.vlsync" of `size`
// bytes into the folder, and answers restores with `restores`.
class FakeSyncFiles final : public IBackupService
{
public:
    explicit FakeSyncFiles(QString folder)
        : folder(std::move(folder))
    {}
    QString folder;
    qsizetype size = 1000;
    bool writeFails = false;
    bool restores = true;
    bool extractThrows = false;
    QStringList extracted; // "name|confirm"
    QStringList loaded;
    // Counts the files really made; a call refused by writeFails does not raise it.
    int written = 0;

    // Reports failure as a null pointer, not as an exception, so callers have to test the result.
    // The wrapper passed in is not used.
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>>
    CreateSyncFile(bool, bool, std::unique_ptr<IStorageFileWrapper>) override
    {
        if (writeFails) {
            co_return std::unique_ptr<IStorageFileWrapper>();
        }
        ++written;
        co_return WriteLocalFile(folder, GetSyncFilename(false), QByteArray(size, 'x'));
    }
    // A constant name: repeated sync files overwrite each other in the folder and, once uploaded,
    // on the fake drive.
    QString GetSyncFilename(bool) override { return u"vellora-sync-20240315___x4kq2mzo1ab.vlsync"_s; }
    QCoro::Task<bool> RestoreLocalSyncFile(IStorageFileWrapper&) override { co_return restores; }
    QCoro::Task<bool> Extract(QString syncFileName, bool confirm, QString) override
    {
        // Recorded before the throw below, so an attempt that fails is still seen.
        extracted << syncFileName + (confirm ? u"|confirm"_s : u"|at once"_s);
        if (extractThrows) {
            throw IoError(u"No space left on device"_s);
        }
        co_return restores;
    }
    QCoro::Task<bool> LoadBackupFile(IStorageFileWrapper*) override { co_return restores; }
    QCoro::Task<bool> LoadBackupFromFile(IStorageFileWrapper& file) override
    {
        loaded << file.Name();
        co_return restores;
    }
    QCoro::Task<bool> LoadBackupFrom() override { co_return restores; }
    QCoro::Task<bool> LoadBackup() override { co_return restores; }
    QCoro::Task<void> BackupSyncFileAs(bool) override { co_return; }
    QCoro::Task<void> SendSyncFile(bool) override { co_return; }
    QCoro::Task<void> ShareSyncFile(bool) override { co_return; }
    // Passes on to the shared dialogs, so a progress dialog opened through the file service counts
    // in the same OpenDialogCount.
    int ShowSyncInProgressDialog() override { return dialogs != nullptr ? dialogs->ShowSyncInProgress() : 0; }
    void CloseSyncInProgressDialog(int handle) override
    {
        if (dialogs != nullptr) {
            dialogs->CloseSyncInProgress(handle);
        }
    }
    // Not owned. SyncWorld sets it; while it is null, showing answers 0 and closing does nothing.
    ISyncDialogs* dialogs = nullptr;
};

// A log kept in memory: "level|rendered message".
class RecordingLogger final : public ILogger
{
public:
    QStringList lines;
    void Write(LogLevel level, QStringView, const QString& renderedMessage,
               const QString& exceptionText) override
    {
        // The level is written as its number and the second argument is dropped. Level 3 with an
        // exception text reads "3|Upload failed | timeout"; without one, the last part is missing.
        lines << QString::number(static_cast<int>(level)) + u'|' + renderedMessage +
                     (exceptionText.isEmpty() ? QString() : u" | "_s + exceptionText);
    }
};

// A timer that ticks only when the test says so.
class ManualTimer final : public IDispatcherTimer
{
public:
    std::function<void()> tick;
    std::chrono::milliseconds interval{0};
    bool running = false;
    // Starting again while running replaces both the interval and the work, so one Fire runs just
    // the latest.
    void Start(std::chrono::milliseconds newInterval, std::function<void()> work) override
    {
        interval = newInterval;
        tick = std::move(work);
        running = true;
    }
    void Stop() override { running = false; }
    bool IsRunning() const override { return running; }
    // Runs the work at once on the caller's stack. The timer stays running afterwards, so it can
    // be fired repeatedly until Stop; after Stop the work is kept but Fire does nothing.
    void Fire()
    {
        if (running && tick) {
            tick();
        }
    }
};

// Answers at once with a null folder, so code that asks for one must handle getting none.
class NoFolderPicker final : public IFolderPickerService
{
public:
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> OpenFolder() override
    {
        co_return std::unique_ptr<IStorageFolderWrapper>();
    }
};

// The sync state and every fake a sync service works with, their files in a scratch folder:
// OneDrive, the two Google drives and WebDAV, in the order the service offers them. Fixtures
// derive from it.
struct SyncWorld
{
    // The file writer, server and drives share one temp folder, so a download under the name of
    // the written sync file replaces it on disk.
    SyncWorld()
        : files(dir.filePath(u"temp"_s))
        , webDav(dir.filePath(u"temp"_s))
        , oneDrive(CloudProviderKind::MicrosoftOneDrive, dir.filePath(u"temp"_s))
        , googleLegacy(CloudProviderKind::GoogleDriveLegacy, dir.filePath(u"temp"_s))
        , google(CloudProviderKind::GoogleDrive, dir.filePath(u"temp"_s))
        , webDavProvider(CloudProviderKind::WebDav, dir.filePath(u"temp"_s))
    {
        files.dialogs = &dialogs;
    }

    // The drives are handed over by address, so this world must outlive the service built from the
    // result. By default deleteDatabase is empty and the logger null.
    SyncServiceServices Services(std::function<QCoro::Task<void>()> deleteDatabase = {},
                                 ILogger* logger = nullptr)
    {
        return SyncServiceServices{state,
                                   settings,
                                   messages,
                                   dialogs,
                                   network,
                                   files,
                                   toasts,
                                   oauth,
                                   webDav,
                                   {&oneDrive, &googleLegacy, &google, &webDavProvider},
                                   std::move(deleteDatabase),
                                   logger,
                                   dir.filePath(u"temp"_s)};
    }

    // Declared first because the constructor takes paths from it for the members below; it is also
    // destroyed last, when they are gone.
    QTemporaryDir dir;
    FakeSettings settings;
    FakeNavigation navigation;
    RecordingMessageBoxes messages;
    // Built from navigation, messages and settings, so it has to stay below them, as members are
    // made in the order of declaration. The oauth member depends on state in the same way.
    SyncState state{navigation, messages, settings};
    FakeSyncDialogs dialogs;
    FakeNetwork network;
    FakeSyncFiles files;
    RecordingToasts toasts;
    FakeOAuthLogin oauth{state};
    FakeWebDav webDav;
    FakeCloudDrive oneDrive;
    FakeCloudDrive googleLegacy;
    FakeCloudDrive google;
    // The WebDAV entry in the list of drives, with a file map of its own. Files the test puts into
    // webDav do not appear here, nor the other way round.
    FakeCloudDrive webDavProvider;
};

} // namespace vellora::test
