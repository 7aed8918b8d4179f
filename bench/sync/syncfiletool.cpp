/*
 * Runs the store's backup and sync services without a user interface, to write a sync file,
 * restore one, or time an automatic upload. Each of the three entry points builds a Session, which
 * wires the services over a scratch folder, and opens the store before using it. Message boxes,
 * store messages and caught exceptions end up as text in the returned outcome. A restore reaches
 * the caller's database through ReplaceFile, once the store has been closed; the other two only
 * copy from it.
 */
#include "syncfiletool.h"

#include "fakenavigation.h"
#include "fakesettings.h"

#include "contracts/imessageboxservice.h"
#include "contracts/itoastservice.h"
#include "core/autosyncservice.h"
#include "core/backupservice.h"
#include "core/dataservice.h"
#include "core/syncfolderservice.h"
#include "core/syncservice.h"
#include "core/syncstate.h"
#include "localization/localizedstrings.h"
#include "platform/applicationinfoservice.h"
#include "platform/encryptionservice.h"
#include "platform/filestorageservice.h"
#include "platform/knownfolders.h"
#include "platform/localfilewrapper.h"
#include "syncfakes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <memory>

using namespace Qt::StringLiterals;

namespace vellora::bench {

namespace {

// Message boxes become lines of the outcome; a question is answered Yes (the tool never asks one).
class CollectingMessageBox final : public IMessageBoxService
{
public:
    // Lines stay in the order they were shown. Session's showMessage callback appends here as
    // well, so store messages and message boxes share one list.
    QStringList messages;

    QCoro::Task<void> ShowAsync(QString message, QString title) override
    {
        messages << title + u": "_s + message;
        co_return;
    }
    QCoro::Task<MessagingResult> ShowAsync(QString message, QString title, MessageBoxButtons) override
    {
        messages << title + u": "_s + message;
        co_return MessagingResult::Yes;
    }
};

// Drops toasts without a trace: no text reaches the outcome, and the callback passed along is
// never run.
class SilentToast final : public IToastService
{
public:
    void Show(const QString&, const QString&, ToastDuration, std::function<void()>) override {}
};

// The store, its sync files and the platform services over a scratch folder of their own.
class Session
{
public:
    // The store works in a folder of this user alone beside the database the tool was given, never
    // in the shared temporary folder: its work files hold every table in the clear. What a killed
    // run left there is removed by the next run before it starts.
    Session(const QString& password, const QString& databasePath)
        : m_scratch(QFileInfo(databasePath).absoluteDir().filePath(u".vellora-syncfile-work"_s))
    {
        QDir(m_scratch).removeRecursively();
        if (!KnownFolders::MakePrivateFolder(m_scratch)) {
            throw IoError(u"Cannot create the folder %1"_s.arg(m_scratch));
        }
        // Set before m_storage is first asked for a path below. The variable belongs to the whole
        // process and stays set after the session ends.
        qputenv("VELLORA_HOME", QFile::encodeName(m_scratch));
        LocalizedStrings::SetLanguage(u"en"_s);
        // Both folders must exist before an entry point runs, because QFile::copy does not create
        // missing folders; RestoreSyncFile copies straight into the temporary one.
        QDir().mkpath(m_storage.GetLocalFolderPath());
        QDir().mkpath(m_storage.GetTemporaryFolderPath());
        m_settings.m_SyncPassword = password;
        m_settings.m_DatabaseHasBeenDeleted = true; // a new database gets no demo rows
        StoreEnvironment environment{m_storage.GetLocalFolderPath(),
                                     m_storage.GetTemporaryFolderPath(),
                                     m_applicationInfo.GetApplicationVersion(),
                                     {}};
        environment.encryption = &m_encryption;
        // The callback captures this, so the session must stay at its address for as long as the
        // store may call it.
        environment.showMessage = [this](QString caption, QString text) -> QCoro::Task<void> {
            m_messageBox.messages << caption + u": "_s + text;
            co_return;
        };
        // From here the order matters: each service is handed references or pointers to those
        // built before it, and m_backup, which needs the store, the folders and the sync state,
        // comes last.
        m_data = std::make_unique<DataService>(m_settings, environment);
        m_folders = std::make_unique<SyncFolderService>(*m_data, m_messageBox);
        BackupEnvironment backupEnvironment;
        backupEnvironment.settleDelay = std::chrono::milliseconds(0);
        // The tool has no pages: a restore's follow-up navigates nowhere.
        m_syncState = std::make_unique<SyncState>(m_navigation, m_messageBox, m_settings);
        // These are plain pointers. The session keeps ownership, so the objects behind them have
        // to outlive m_backup.
        SyncFileServices services{m_folders.get(), &m_storage, &m_applicationInfo,
                                  &m_messageBox,   &m_toast,   m_syncState.get()};
        m_backup =
            std::make_unique<BackupService>(*m_data, m_settings, m_encryption, backupEnvironment, services);
    }

    ~Session()
    {
        // The services go in reverse order of construction, users before what they use. They are
        // reset by hand because members are otherwise destroyed after this body, which would
        // delete the scratch folder while the store still existed.
        m_backup.reset();
        m_syncState.reset();
        m_folders.reset();
        m_data.reset();
        QDir(m_scratch).removeRecursively();
    }
    // Deleting the copy also rules out a move, which keeps the pointers and references between the
    // members valid.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Usable before InitConnection: WriteSyncFile and AutoUpload copy the given database to this
    // path first and then let the store open it.
    QString DatabasePath() const { return m_data->DBPath(); }
    QString TemporaryPath() { return m_storage.GetTemporaryFolderPath(); }
    DataService& Data() { return *m_data; }
    BackupService& Backup() { return *m_backup; }
    SyncState& State() { return *m_syncState; }
    test::FakeSettings& Settings() { return m_settings; }
    IMessageBoxService& MessageBox() { return m_messageBox; }
    QStringList Messages() const { return m_messageBox.messages; }

private:
    QString m_scratch;
    FileStorageService m_storage;
    // One settings object serves the store, the sync state and the backup service, so what
    // AutoUpload changes through Settings() is seen by all of them.
    test::FakeSettings m_settings;
    EncryptionService m_encryption;
    ApplicationInfoService m_applicationInfo;
    CollectingMessageBox m_messageBox;
    SilentToast m_toast;
    std::unique_ptr<DataService> m_data;
    std::unique_ptr<SyncFolderService> m_folders;
    test::FakeNavigation m_navigation;
    std::unique_ptr<SyncState> m_syncState;
    std::unique_ptr<BackupService> m_backup;
};

// Puts a copy of source at target in one rename over it, after the copy reached the disk: a kill or
// a power cut at any moment leaves either the old or the new database at target, never none.
void ReplaceFile(const QString& source, const QString& target)
{
    // The staged copy lies beside the target, school.db.restoring for school.db, because a rename
    // is atomic only within one file system.
    const QString staged = target + u".restoring"_s;
    // QFile::copy refuses to overwrite, so a staged file left by a killed run would otherwise make
    // the copy fail.
    QFile::remove(staged);
    bool done = QFile::copy(source, staged);
    if (done) {
        QFile copy(staged);
        // ReadWrite opens the copy without truncating it. The flush has to come before the rename,
        // or a power cut could leave the new name on incomplete data.
        done = copy.open(QIODevice::ReadWrite) && ::fsync(copy.handle()) == 0;
    }
    std::error_code error;
    if (done) {
        // This rename replaces an existing target, which QFile::rename would refuse to do. With
        // the error argument a failed rename is reported there, so the cleanup below still runs.
        std::filesystem::rename(QFile::encodeName(staged).toStdString(),
                                QFile::encodeName(target).toStdString(), error);
        done = !error;
    }
    if (!done) {
        // Reached only while the target is still the old file, so dropping the staged copy loses
        // nothing.
        QFile::remove(staged);
        throw IoError(u"Cannot write %1"_s.arg(target));
    }
    // The rename itself is durable only once the folder is written.
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY);
    // By now the new database is already in place, so a folder that cannot be opened is not
    // reported as a failure.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Counts the calling thread alone, so both readings of a difference must be taken on the same
// thread.
double ThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds become milliseconds: 2 s and 500000 ns give 2000.5.
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Sums the CPU time of all threads, so a difference can exceed the wall time when several work at
// once.
double ProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

QCoro::Task<SyncFileOutcome> WriteSyncFile(QString databasePath, QString password, QString outPath)
{
    SyncFileOutcome outcome;
    Session session(password, databasePath);
    try {
        // Tested apart from the copy, so that a missing database gets its own message and not the
        // general one for a failed read.
        if (!QFileInfo(databasePath).isFile()) {
            throw FileNotFoundError(u"Could not find file '%1'."_s.arg(databasePath));
        }
        // The copy must come before InitConnection, and it relies on the session's fresh scratch
        // folder, since an existing file at that path would make it fail.
        if (!QFile::copy(databasePath, session.DatabasePath())) {
            throw IoError(u"Cannot read %1"_s.arg(databasePath));
        }
        QCoro::Task<void> opening = session.Data().InitConnection(nullptr);
        co_await std::move(opening);
        QElapsedTimer timer;
        timer.start();
        // Both clocks start after the store is open and are read before it closes, so neither step
        // counts towards the write.
        const double cpuBefore = ProcessCpuMilliseconds();
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> writing = session.Backup().CreateSyncFile(
            false, false, std::make_unique<LocalFileWrapper>(QFileInfo(outPath).absoluteFilePath()));
        co_await std::move(writing);
        outcome.writeMilliseconds = double(timer.nsecsElapsed()) / 1e6;
        outcome.writeCpuMilliseconds = ProcessCpuMilliseconds() - cpuBefore;
        QCoro::Task<void> closing = session.Data().CloseConnection();
        co_await std::move(closing);
    } catch (const std::exception& e) {
        // A failure before the timings are stored leaves them at 0.
        outcome.messages << ErrorText(e);
        outcome.exitCode = 1;
    }
    // What the services showed comes first, then the exception's text. Messages can be present on
    // success too, so callers go by exitCode.
    outcome.messages = session.Messages() + outcome.messages;
    co_return outcome;
}

QCoro::Task<SyncFileOutcome> RestoreSyncFile(QString syncFilePath, QString password, QString databasePath)
{
    SyncFileOutcome outcome;
    Session session(password, databasePath);
    bool restored = false;
    try {
        // The restore replaces every table, and the target is only replaced once it succeeded: the
        // session starts from a new database, so the old one is never loaded just to be dropped.
        QCoro::Task<void> opening = session.Data().InitConnection(nullptr);
        co_await std::move(opening);
        const QString name = u"localsync.vlsync"_s;
        // Extract is given a bare name, so the file is first placed under that name in the
        // session's temporary folder. A source that exists but cannot be copied gets the same
        // message as a missing one.
        if (!QFile::copy(syncFilePath, QDir(session.TemporaryPath()).filePath(name))) {
            throw FileNotFoundError(u"Could not find file '%1'."_s.arg(syncFilePath));
        }
        QCoro::Task<bool> extracting = session.Backup().Extract(name, false, syncFilePath);
        restored = co_await std::move(extracting);
        // The store is closed before its file is copied over the target, so ReplaceFile does not
        // read a database that is still open.
        QCoro::Task<void> closing = session.Data().CloseConnection();
        co_await std::move(closing);
        if (restored) {
            ReplaceFile(session.DatabasePath(), databasePath);
        }
    } catch (const std::exception& e) {
        outcome.messages << ErrorText(e);
        // ReplaceFile can throw after Extract returned true; without this reset the outcome would
        // report success for a database that was not replaced.
        restored = false;
    }
    outcome.messages = session.Messages() + outcome.messages;
    outcome.exitCode = restored ? 0 : 1;
    // Extract can return false without an exception or a message; this line gives the caller
    // something to print with the non-zero status.
    if (!restored && outcome.messages.isEmpty()) {
        outcome.messages << u"The sync file was not restored."_s;
    }
    co_return outcome;
}

QCoro::Task<AutoUploadOutcome> AutoUpload(QString databasePath, QString password)
{
    AutoUploadOutcome outcome;
    Session session(password, databasePath);
    try {
        if (!QFile::copy(databasePath, session.DatabasePath())) {
            throw IoError(u"Cannot read %1"_s.arg(databasePath));
        }
        QCoro::Task<void> opening = session.Data().InitConnection(nullptr);
        co_await std::move(opening);
        test::FakeSettings& settings = session.Settings();
        settings.m_RefreshToken = u"refresh"_s;
        settings.m_IsAutoSyncActive = true;
        // The last local change is 59 minutes later than the last sync, so the local data counts
        // as changed since then.
        settings.m_LastSyncDate = DateTime::UtcNow().AddHours(-1);
        settings.m_LastLocalDataChange = DateTime::UtcNow().AddMinutes(-1);
        const QString temporary = session.TemporaryPath();
        // The fakes are declared before the services that refer to them and inside the try block,
        // so they outlive sync and autoSync but are gone before the session.
        test::FakeSyncDialogs dialogs;
        test::FakeNetwork network;
        test::RecordingToasts toasts;
        test::FakeOAuthLogin oauth{session.State()};
        test::FakeWebDav webDav{temporary};
        test::FakeCloudDrive drive{CloudProviderKind::MicrosoftOneDrive, temporary};
        SyncService sync(SyncServiceServices{session.State(),
                                             settings,
                                             session.MessageBox(),
                                             dialogs,
                                             network,
                                             session.Backup(),
                                             toasts,
                                             oauth,
                                             webDav,
                                             {&drive},
                                             {},
                                             nullptr});
        AutoSyncService autoSync(
            AutoSyncServices{settings, sync, toasts, session.State(), session.Backup(), dialogs,
                             [] { return std::make_unique<test::ManualTimer>(); }, nullptr});

        // A timer that would fire at every turn of the event loop: the gaps between its ticks are
        // the times the GUI thread was busy, or waited for a core on a busy machine; the thread's
        // CPU time over the same gap tells the two apart.
        QTimer ticker;
        ticker.setInterval(0);
        QElapsedTimer sinceTick;
        double cpuAtTick = ThreadCpuMilliseconds();
        double longest = 0;
        double longestCpu = 0;
        // The two maxima are kept separately and may come from different gaps: gaps of 40 ms wall
        // with 5 ms CPU and 20 ms wall with 18 ms CPU give 40 and 18.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double cpu = ThreadCpuMilliseconds();
            longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
            longestCpu = std::max(longestCpu, cpu - cpuAtTick);
            sinceTick.restart();
            cpuAtTick = cpu;
        });
        QElapsedTimer total;
        total.start();
        sinceTick.start();
        // Both baselines are taken just before the ticker starts, so the setup above does not
        // count as a stall.
        cpuAtTick = ThreadCpuMilliseconds();
        ticker.start();
        QCoro::Task<void> uploading = autoSync.PerformAutoSyncUpload(true, false);
        co_await std::move(uploading);
        ticker.stop();
        outcome.totalMilliseconds = total.nsecsElapsed() / 1e6;
        // The stretch since the last tick has not been recorded by the handler. Adding it here
        // catches a stall that lasts right up to the end of the upload.
        outcome.longestStallMilliseconds = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        outcome.longestStallCpuMilliseconds = std::max(longestCpu, ThreadCpuMilliseconds() - cpuAtTick);
        // Timings mean nothing unless exactly one upload arrived. They are already stored at this
        // point, so a caller must look at exitCode before using them.
        if (drive.uploads.size() != 1) {
            throw Error(u"The automatic upload did not reach the drive."_s);
        }
        QCoro::Task<void> closing = session.Data().CloseConnection();
        co_await std::move(closing);
    } catch (const std::exception& e) {
        outcome.messages << ErrorText(e);
        outcome.exitCode = 1;
    }
    outcome.messages = session.Messages() + outcome.messages;
    co_return outcome;
}

} // namespace vellora::bench
