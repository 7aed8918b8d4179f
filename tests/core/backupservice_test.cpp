/*
 * Writes database backups through BackupService and checks their names, their content and what the
 * user is told, on real files in a scratch folder. The fixture supplies a reversible fake cipher,
 * recording toasts and message boxes and a fixed clock, and builds the service over a storage that
 * a test can exchange. Tests open or close the data service themselves, because a backup must
 * leave the store in the state it found. They then start a backup directly, through the start-up
 * check or through a database update, and decrypt the files to compare them with the database.
 */
#include "fakesettings.h"
#include "storetestsupport.h"

#include "contracts/imessageboxservice.h"
#include "contracts/itoastservice.h"
#include "core/backupservice.h"
#include "core/dataservice.h"
#include "platform/applicationinfoservice.h"
#include "platform/filestorageservice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// Reversible stand-in for the real cipher; optionally returns other bytes on decryption.
class FakeEncryption final : public IEncryptionService
{
public:
    // Drops the last byte of what is decrypted, so that a backup written correctly fails its check
    // afterwards.
    bool corruptOnDecrypt = false;
    // Makes encryption throw before it returns data, which stands for a write that breaks off.
    bool failEncrypt = false;

    void GenerateKeyMaterial(const QString&, const QByteArray&, std::uint32_t, QByteArray*,
                             QByteArray*) const override
    {}
    QByteArray Encrypt(const QString& password, const QByteArray& data) const override
    {
        if (failEncrypt) {
            throw Error(u"No space left on device"_s);
        }
        // The 48 added bytes make a backup longer than its database, so code that compared the two
        // sizes without decrypting would be found out.
        return Flip(password, data) + QByteArray(48, 's');
    }
    QString Encrypt(const QString&, const QString& text) const override { return text; }
    QByteArray Decrypt(const QString& password, const QByteArray& blob) const override
    {
        // Takes off the 48 bytes that Encrypt appended. A shorter blob gives a negative length,
        // for which left() returns an empty array: the 28 bytes of a test file below thus decrypt
        // to nothing instead of failing.
        QByteArray plain = Flip(password, blob.left(blob.size() - 48));
        if (corruptOnDecrypt) {
            plain.chop(1);
        }
        return plain;
    }
    QString Decrypt(const QString&, const QString& text) const override { return text; }
    std::optional<QString> DecryptText(const QByteArray&, const QByteArray&, const QByteArray&) const override
    {
        return std::nullopt;
    }
    QString GetHash(const QString& text) const override { return text; }
    QString ExtractHash(const QString& text) const override { return text; }
    bool VerifyHash(const QString&, const QString&) const override { return true; }
    QString CreateHash(const QString& text, const QString&) const override { return text; }

private:
    // XOR with the repeated password, which is its own inverse: running it twice with one password
    // returns the data, with two different ones it does not. With "secret", the byte at index 7 is
    // combined with the key byte at 7 % 6 = 1. The password must not be empty when there is data,
    // as its length is the divisor.
    static QByteArray Flip(const QString& password, QByteArray data)
    {
        const QByteArray key = password.toUtf8();
        for (qsizetype i = 0; i < data.size(); ++i) {
            data[i] = static_cast<char>(data[i] ^ key[i % key.size()]);
        }
        return data;
    }
};

class RecordingToast final : public IToastService
{
public:
    QStringList shown; // title|text|seconds
    void Show(const QString& title, const QString& message, ToastDuration duration,
              std::function<void()>) override
    {
        // Anything but a short toast is recorded as 9, so a check for "|9" at the end asks for the
        // longer display. The click action is dropped.
        shown << u"%1|%2|%3"_s.arg(title, message).arg(duration == ToastDuration::Short ? 5 : 9);
    }
};

class RecordingMessageBox final : public IMessageBoxService
{
public:
    QStringList shown; // title: message
    QCoro::Task<void> ShowAsync(QString message, QString title) override
    {
        shown << title + u": "_s + message;
        co_return;
    }
    QCoro::Task<MessagingResult> ShowAsync(QString message, QString title, MessageBoxButtons) override
    {
        shown << title + u": "_s + message;
        // Questions are answered with Yes at once and land in the same list as plain messages, so
        // an empty list proves that neither kind was shown.
        co_return MessagingResult::Yes;
    }
};

// The real storage, except that it answers no folder for one path, as a platform may.
class StorageWithoutFolder final : public FileStorageService
{
public:
    // Compared with the whole path as text; other paths go to the real storage.
    QString noFolderFor;
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetFolderFromPathAsync(QString path) override
    {
        if (path == noFolderFor) {
            // This override passes on the task of the base class with a plain return and so cannot
            // use co_return itself. The empty result is therefore made by a small coroutine of its
            // own.
            return NoFolder();
        }
        return FileStorageService::GetFolderFromPathAsync(std::move(path));
    }

private:
    static QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> NoFolder()
    {
        co_return std::unique_ptr<IStorageFolderWrapper>();
    }
};

// The real storage seen only through IStorageService: a platform without a downloads folder.
class StorageWithoutDownloads final : public IStorageService
{
public:
    // Keeps a reference, so the real storage must outlive this object. The wrapper is no
    // FileStorageService, and what that class offers beyond the interface cannot be reached
    // through it.
    explicit StorageWithoutDownloads(IStorageService& real)
        : m_real(real)
    {}
    QString GetLocalFolderPath() override { return m_real.GetLocalFolderPath(); }
    QString GetTemporaryFolderPath() override { return m_real.GetTemporaryFolderPath(); }
    // The tasks of the real storage are handed on without being awaited here, so results and
    // errors reach the caller as they are.
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetLocalFolder() override
    {
        return m_real.GetLocalFolder();
    }
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetTemporaryFolder() override
    {
        return m_real.GetTemporaryFolder();
    }
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetCacheFolder() override
    {
        return m_real.GetCacheFolder();
    }
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetFolder(StorageFolderKind kind) override
    {
        return m_real.GetFolder(kind);
    }
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetFolderFromPathAsync(QString path) override
    {
        return m_real.GetFolderFromPathAsync(std::move(path));
    }
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> GetFileFromPathAsync(QString path) override
    {
        return m_real.GetFileFromPathAsync(std::move(path));
    }
    QCoro::Task<void> CopyStream(QIODevice& source, QIODevice& destination,
                                 std::function<void(qint64)> progress) override
    {
        return m_real.CopyStream(source, destination, std::move(progress));
    }
    QCoro::Task<QByteArray> ZipAsync(std::vector<ArchiveEntry> entries) override
    {
        return m_real.ZipAsync(std::move(entries));
    }

private:
    IStorageService& m_real;
};

class BackupServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        m_oldHome = qgetenv("VELLORA_HOME");
        // Set before the storage is asked for a folder, so that the database and the default
        // backup folder both lie below the scratch folder.
        qputenv("VELLORA_HOME", QFile::encodeName(dir.filePath(u"home"_s)));
        QDir().mkpath(storage.GetLocalFolderPath());
        // 15 March 2024, midday in Berlin.
        DateTime::SetClock([] { return DateTime(2024, 3, 15, 11, 0, 0).SpecifyKind(DateTimeKind::Utc); });
        settings.m_SyncPassword = u"secret"_s;
        settings.m_DatabaseHasBeenDeleted = true;
        StoreEnvironment store;
        store.localFolder = storage.GetLocalFolderPath();
        store.temporaryFolder = storage.GetTemporaryFolderPath();
        // No connection is opened and no database file is made here. A test that needs one calls
        // InitConnection itself, and some rely on its absence.
        data = std::make_unique<DataService>(settings, store);
        UseStorage(storage);
    }
    void TearDown() override
    {
        // The backup service uses the data service and is destroyed before it; the global clock is
        // given back afterwards.
        backups.reset();
        data.reset();
        DateTime::SetClock({});
        qputenv("VELLORA_HOME", m_oldHome);
    }

    // Builds a new service over the given storage and replaces the former one. The storage is kept
    // by address and must live as long as the service. Pickers, dialogs and the sync state stay
    // unset, which is enough for writing backups.
    void UseStorage(IStorageService& service)
    {
        SyncFileServices services;
        services.storage = &service;
        services.applicationInfo = &applicationInfo;
        services.messageBox = &messageBox;
        services.toast = &toast;
        backups = std::make_unique<BackupService>(*data, settings, encryption, BackupEnvironment{}, services);
    }

    QByteArray Read(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so two missing files would compare as
        // equal; the tests also check file names or existence for this reason.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Sorted by name, so expected lists must be in that order. A missing folder gives an empty
    // list, just like an empty one.
    QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    // The default backup folder: the application's folder among the downloads.
    QString DownloadsFolder() const { return dir.filePath(u"home/downloads/Vellora"_s); }

    // Declared first and so destroyed last: the scratch folder is removed after the objects that
    // hold files in it.
    QTemporaryDir dir;
    QByteArray m_oldHome;
    StorageWithoutFolder storage;
    ApplicationInfoService applicationInfo{u"Vellora"_s, u"2.1.0.0"_s};
    test::FakeSettings settings;
    FakeEncryption encryption;
    RecordingToast toast;
    RecordingMessageBox messageBox;
    std::unique_ptr<DataService> data;
    std::unique_ptr<BackupService> backups;
};

TEST_F(BackupServiceTest, WritesAnEncryptedCopyNamedAfterDayAndReason)
{
    struct Case
    {
        const char* name;
        const char* customFolder;
        QStringList files;
        QString secondToast;
    };
    // In the custom folder the second backup of a day is refused and the longer toast names the
    // file that was kept. Among the downloads it is written with a number. "20240315_manual
    // (1).vellora" is listed first because a space sorts before a dot.
    const Case cases[] = {
        {"custom folder: a second backup of the day finds the first, leaves it and says so",
         "Custom",
         {u"20240315_manual.vellora"_s},
         u"|A backup of today, \"20240315_manual.vellora\", already lies in the backup folder. It was kept; "
         u"no new backup was written.|9"_s},
        {"downloads: a second backup of the day gets a number",
         "",
         {u"20240315_manual (1).vellora"_s, u"20240315_manual.vellora"_s},
         u"|Backup has been created|5"_s},
    };
    test::Await(data->InitConnection({}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toast.shown.clear();
        const bool custom = qstrlen(c.customFolder) > 0;
        // An empty path selects the default folder among the downloads.
        settings.m_AutomaticDailyBackupFolderPath =
            custom ? dir.filePath(QString::fromUtf8(c.customFolder)) : QString();
        test::Await(backups->BackupDbFile(BackupReason::Manual, true));
        const QString folder = custom ? settings.m_AutomaticDailyBackupFolderPath : DownloadsFolder();
        // Kept from before the second run, to prove that the file was not rewritten with equal
        // content under a new encryption or cut short.
        const QByteArray first = Read(QDir(folder).filePath(u"20240315_manual.vellora"_s));
        // The reason is passed as text this time; it must lead to the same file name as the
        // enumerator, or the two backups would not meet.
        test::Await(backups->BackupDbFile(u"manual"_s, true));
        EXPECT_EQ(Files(folder), c.files);
        EXPECT_EQ(Read(QDir(folder).filePath(u"20240315_manual.vellora"_s)), first)
            << "the first stays as it was";
        ASSERT_NE(data->Connection(), nullptr) << "the connection is open again";
        // Nothing has been written to the database in between, so its present bytes must equal
        // what each backup of this case decrypts to.
        const QByteArray database = Read(data->DBPath());
        for (const QString& file : Files(folder)) {
            EXPECT_EQ(encryption.Decrypt(u"secret"_s, Read(QDir(folder).filePath(file))), database);
        }
        EXPECT_EQ(toast.shown, (QStringList{u"|Backup has been created|5"_s, c.secondToast}));
    }
    EXPECT_TRUE(messageBox.shown.isEmpty());
}

TEST_F(BackupServiceTest, WithoutSyncPasswordNothingIsWritten)
{
    settings.m_SyncPassword.clear();
    test::Await(data->InitConnection({}));
    // Remembered as an address to be compared later, not to be used: another address would mean
    // that the store was closed and opened again.
    const DbConnection* open = data->Connection();
    test::Await(backups->BackupDbFile(BackupReason::Manual, true));
    // Not even the folder may appear, so the password has to be checked before the target folder
    // is made.
    EXPECT_FALSE(QDir(dir.filePath(u"home/downloads"_s)).exists());
    EXPECT_NE(data->Connection(), nullptr);
    // Nothing is backed up, so the open store is not closed and opened again for it.
    EXPECT_EQ(data->Connection(), open);
    EXPECT_TRUE(toast.shown.isEmpty());
}

TEST_F(BackupServiceTest, WithoutDatabaseFileNothingIsWrittenAndTheConnectionStaysClosed)
{
    // InitConnection was not called, so there is no database file. The backup must not open the
    // store, since that could create an empty one.
    test::Await(backups->BackupDbFile(BackupReason::Manual, true));
    EXPECT_FALSE(QDir(dir.filePath(u"home/downloads"_s)).exists());
    EXPECT_EQ(data->Connection(), nullptr);
    EXPECT_TRUE(toast.shown.isEmpty());
}

// The backup at start runs before the database is opened: it leaves the store closed, so the start
// opens the database once.
TEST_F(BackupServiceTest, TheStartUpBackupLeavesAClosedStoreClosed)
{
    // Opened once so that the database file exists, then closed to give the state in which a start
    // finds it.
    test::Await(data->InitConnection({}));
    test::Await(data->CloseConnection());
    settings.m_LastAutomaticBackup = DateTime(2024, 3, 14);
    settings.m_IsAutomaticDailyBackupActive = true;
    // Equal to the application's version, so no update backup is due and the daily one is chosen.
    settings.m_SeenUpdateHistoryVersion = u"2.1.0.0"_s;
    // The first pass has no password and writes nothing, so the daily backup is still due in the
    // second. Both answer true, which means that a backup was due, not that a file was written.
    for (const QString& password : {QString(), u"secret"_s}) {
        SCOPED_TRACE(password.toStdString());
        settings.m_SyncPassword = password;
        EXPECT_TRUE(test::Await(backups->PerformDbBackupsOnInit()));
        EXPECT_EQ(data->Connection(), nullptr);
        EXPECT_EQ(data->AsyncConnection(), nullptr);
    }
    EXPECT_EQ(Files(DownloadsFolder()), QStringList{u"20240315_daily.vellora"_s});
}

TEST_F(BackupServiceTest, ABackupThatDoesNotDecryptToTheDatabaseIsAFailure)
{
    encryption.corruptOnDecrypt = true;
    test::Await(data->InitConnection({}));
    test::Await(backups->BackupDbFile(BackupReason::Manual, true));
    ASSERT_EQ(messageBox.shown.size(), 1);
    // One byte is missing, but the sizes are shown with two decimals, so both read 128.00 kB.
    // Equal numbers in this text do not mean equal sizes.
    EXPECT_EQ(messageBox.shown.first(),
              u"Backup failed: Backup failed. The filesize of the backup is not valid. Expected: "
              "128.00 kB Actual: 128.00 kB"_s);
    ASSERT_EQ(toast.shown.size(), 1);
    EXPECT_TRUE(toast.shown.first().startsWith(u"Automatic Backup failed|"_s))
        << toast.shown.first().toStdString();
    // The backup stays for the user to judge.
    EXPECT_EQ(Files(DownloadsFolder()), QStringList{u"20240315_manual.vellora"_s});
    // The check decrypts in memory: no plain copy of the database is left anywhere.
    EXPECT_EQ(Files(storage.GetLocalFolderPath()), QStringList{u"db"_s});
    EXPECT_EQ(Files(storage.GetTemporaryFolderPath()).filter(u"sbv_"_s), QStringList());
    // The system's temporary folder is shared with other programs, so it is searched for the
    // prefix and not expected to be empty.
    EXPECT_EQ(Files(QDir::tempPath()).filter(u"sbv_"_s), QStringList());
}

TEST_F(BackupServiceTest, WhereNoBackupCanBeWrittenNoneIsReportedAsWritten)
{
    enum class Storage
    {
        NoFolderForTheCustomPath,
        WithoutDownloads,
        // The complete storage without any restriction, not one that has run out of space; the
        // failure in these cases comes from the folder path or the missing name.
        Full,
    };
    struct Case
    {
        const char* name;
        Storage kind;
        const char* customFolder; // below the scratch folder; empty: none
        const char* appName;
        const char* toastTitle; // empty: no toast at all
    };
    // In the cases with a custom path the user chose a folder, so the failure has to be told and
    // the backup must not quietly go to the downloads. The other two leave no default folder to
    // write to.
    const Case cases[] = {
        {"the storage answers no folder for the custom path: said, and the default is not tried",
         Storage::NoFolderForTheCustomPath, "Custom", "Vellora", "Automatic Backup failed"},
        {"no downloads folder on this platform", Storage::WithoutDownloads, "", "Vellora",
         "Automatic Backup failed"},
        {"the custom folder cannot be made: the default is not tried", Storage::Full, "blocked/Custom",
         "Vellora", "Automatic Backup failed"},
        {"no application name to name the default folder", Storage::Full, "", "", "Automatic Backup failed"},
    };
    // A file where the custom folder's parent should be.
    QFile blocker(dir.filePath(u"blocked"_s));
    // A plain file called "blocked" makes it impossible to create the folder "blocked/Custom" on
    // any platform, without relying on access rights.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Local to this test, while the service keeps its address. The last cases switch back to the
    // fixture's storage, so the service that TearDown destroys no longer points here.
    StorageWithoutDownloads withoutDownloads(storage);
    test::Await(data->InitConnection({}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toast.shown.clear();
        const QString custom =
            qstrlen(c.customFolder) ? dir.filePath(QString::fromUtf8(c.customFolder)) : QString();
        settings.m_AutomaticDailyBackupFolderPath = custom;
        // Cleared for the other kinds, or the setting of the first case would carry over.
        storage.noFolderFor = c.kind == Storage::NoFolderForTheCustomPath ? custom : QString();
        // Assigned in place, so the address given to the service stays the same. It is done before
        // UseStorage, so the new service finds the name of this case.
        applicationInfo = ApplicationInfoService(QString::fromUtf8(c.appName), u"2.1.0.0"_s);
        // The two classes are different types, so both sides are cast to their common interface to
        // give the conditional one type.
        UseStorage(c.kind == Storage::WithoutDownloads ? static_cast<IStorageService&>(withoutDownloads)
                                                       : static_cast<IStorageService&>(storage));
        test::Await(backups->BackupDbFile(BackupReason::Manual, true));
        // Proves for each case that the default folder was not used as a way out.
        EXPECT_FALSE(QDir(dir.filePath(u"home/downloads"_s)).exists());
        EXPECT_FALSE(QDir(dir.filePath(u"Custom"_s)).exists());
        // The store was open before the backup and has to be open after a failed one too.
        EXPECT_NE(data->Connection(), nullptr);
        if (qstrlen(c.toastTitle)) {
            ASSERT_EQ(toast.shown.size(), 1);
            EXPECT_TRUE(toast.shown.first().startsWith(QString::fromUtf8(c.toastTitle) + u'|'))
                << toast.shown.first().toStdString();
            EXPECT_TRUE(toast.shown.first().endsWith(u"|9"_s));
        } else {
            EXPECT_TRUE(toast.shown.isEmpty()) << toast.shown.join(u'\n').toStdString();
        }
    }
    // A backup that could not be written is told by toast; the message box in the test above
    // belongs to a written backup that failed its check.
    EXPECT_TRUE(messageBox.shown.isEmpty());
}

TEST_F(BackupServiceTest, AFailedWriteLeavesNoEmptyBackupThatWouldPassForTheDaysBackup)
{
    // A custom folder matters here: an existing file of the day's name is kept there, so an empty
    // remainder could block the day's real backup.
    settings.m_AutomaticDailyBackupFolderPath = dir.filePath(u"Custom"_s);
    test::Await(data->InitConnection({}));
    encryption.failEncrypt = true;
    test::Await(backups->BackupDbFile(BackupReason::Manual, true));
    // The target must be gone after the failure, not merely be empty.
    EXPECT_EQ(Files(dir.filePath(u"Custom"_s)), QStringList());
    ASSERT_EQ(toast.shown.size(), 1);
    EXPECT_TRUE(toast.shown.first().startsWith(u"Automatic Backup failed|"_s));

    encryption.failEncrypt = false;
    toast.shown.clear();
    test::Await(backups->BackupDbFile(BackupReason::Manual, true));
    const QString backup = dir.filePath(u"Custom/20240315_manual.vellora"_s);
    EXPECT_EQ(encryption.Decrypt(u"secret"_s, Read(backup)), Read(data->DBPath()));
    // The toast for a new backup, not the one about a file that already lies there, shows that the
    // failed attempt left nothing that counts.
    EXPECT_EQ(toast.shown, QStringList{u"|Backup has been created|5"_s});
}

// A file of today's backup name that is empty (a write cut short by a crash) or holds no backup is
// never taken for the day's backup: the start writes the backup in its place.
TEST_F(BackupServiceTest, AnEmptyOrUnreadableFileOfTheDaysNameIsReplacedByTheBackup)
{
    struct Case
    {
        const char* name;
        const char* customFolder; // below the scratch folder; empty: the default folder
        QByteArray content;
    };
    // Both folders are tried because they treat an existing name differently, one keeping the file
    // and the other adding a number. The 5000 bytes are long enough to decrypt to 4952 bytes of
    // something that is no database, while the short texts decrypt to nothing.
    const Case cases[] = {
        {"custom folder, an empty file", "Custom", QByteArray()},
        {"custom folder, other bytes", "Custom", QByteArray("no backup at all, only words")},
        {"default folder, an empty file", "", QByteArray()},
        {"default folder, other bytes", "", QByteArray(5000, 'x')},
    };
    test::Await(data->InitConnection({}));
    // Closed as at a start; the database can then also be read below without a connection in the
    // way.
    test::Await(data->CloseConnection());
    settings.m_SeenUpdateHistoryVersion = u"2.1.0.0"_s;
    settings.m_IsAutomaticDailyBackupActive = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool custom = qstrlen(c.customFolder) > 0;
        const QString folder = custom ? dir.filePath(QString::fromUtf8(c.customFolder)) : DownloadsFolder();
        // Starts each case with an empty folder, so that the backup of the case before is not
        // found.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        settings.m_AutomaticDailyBackupFolderPath = custom ? folder : QString();
        QFile bad(QDir(folder).filePath(u"20240315_daily.vellora"_s));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(c.content);
        bad.close();
        // Set back for each case, because a successful run moves it to the 15th and the next daily
        // backup would not be due.
        settings.m_LastAutomaticBackup = DateTime(2024, 3, 14);
        EXPECT_TRUE(test::Await(backups->PerformDbBackupsOnInit()));
        // Exactly one file: the bad one is replaced under its own name, and no numbered copy
        // appears beside it in the default folder.
        EXPECT_EQ(Files(folder), QStringList{u"20240315_daily.vellora"_s});
        EXPECT_EQ(encryption.Decrypt(u"secret"_s, Read(bad.fileName())), Read(data->DBPath()));
        EXPECT_EQ(settings.m_LastAutomaticBackup, DateTime(2024, 3, 15));
    }
    EXPECT_TRUE(messageBox.shown.isEmpty()) << messageBox.shown.join(u'\n').toStdString();
}

TEST_F(BackupServiceTest, AnUpdateIsBackedUpBeforeTheFirstScriptRuns)
{
    {
        QTemporaryDir scratch;
        // Copied inside this block, since the scratch folder is deleted at its end. QFile::copy
        // does not overwrite, so this has to happen before the data service creates its own
        // database.
        QFile::copy(test::CreateSchemaDatabase(scratch, 16), data->DBPath());
    }
    // The state before any update script, against which the backup is compared.
    const QByteArray before = Read(data->DBPath());
    settings.m_DataModelVersion = 16;
    // The data service calls this function with a reason and awaits the backup before it changes
    // the schema. The reason becomes part of the file name.
    test::Await(data->InitConnection(
        [this](QString reason, bool showToast) { return backups->BackupDbFile(reason, showToast); }));
    const QString backup = QDir(DownloadsFolder()).filePath(u"20240315_dbupdate_from_16_to_18.vellora"_s);
    ASSERT_TRUE(QFile::exists(backup));
    EXPECT_EQ(encryption.Decrypt(u"secret"_s, Read(backup)), before);
    // Shows that the update did run after the backup. The schema ends at 19 although the file name
    // says 18, so the name is no source for the final schema number.
    EXPECT_EQ(data->GetSchemaVersion(), 19);
}

TEST_F(BackupServiceTest, StartUpWritesTheUpdateOrTheDailyBackup)
{
    struct Case
    {
        const char* seenVersion;
        DateTime lastDaily;
        bool dailyActive;
        bool attempted;
        const char* file; // empty: none
        DateTime lastDailyAfter;
    };
    const DateTime today(2024, 3, 15);
    const Case cases[] = {
        {"2.0.9.0", DateTime(2024, 3, 14), true, true, "20240315_update.vellora", DateTime(2024, 3, 14)},
        {"", DateTime(2024, 3, 14), true, true, "20240315_daily.vellora", today},
        {"2.1.0.0", today, true, false, "", today},
        {"2.1.0.0", DateTime(2024, 3, 14), false, false, "", DateTime(2024, 3, 14)},
    };
    test::Await(data->InitConnection({}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seenVersion);
        // Removed between the cases, so that the list shows what this start alone has written.
        QDir(DownloadsFolder()).removeRecursively();
        settings.m_SeenUpdateHistoryVersion = QString::fromUtf8(c.seenVersion);
        settings.m_LastAutomaticBackup = c.lastDaily;
        settings.m_IsAutomaticDailyBackupActive = c.dailyActive;
        EXPECT_EQ(test::Await(backups->PerformDbBackupsOnInit()), c.attempted);
        const QStringList expected = qstrlen(c.file) ? QStringList{QString::fromUtf8(c.file)} : QStringList();
        EXPECT_EQ(Files(DownloadsFolder()), expected);
        EXPECT_EQ(settings.m_LastAutomaticBackup, c.lastDailyAfter);
    }

    // A daily backup that failed is tried again at the next start.
    QDir(DownloadsFolder()).removeRecursively();
    settings.m_SeenUpdateHistoryVersion = u"2.1.0.0"_s;
    settings.m_LastAutomaticBackup = DateTime(2024, 3, 14);
    settings.m_IsAutomaticDailyBackupActive = true;
    encryption.failEncrypt = true;
    // True although the encryption failed: the result tells that a backup was attempted.
    EXPECT_TRUE(test::Await(backups->PerformDbBackupsOnInit()));
    EXPECT_EQ(Files(DownloadsFolder()), QStringList());
    // The date moves on only after a success. Had it become the 15th here, the next start would
    // take the day as done and there would be no backup.
    EXPECT_EQ(settings.m_LastAutomaticBackup, DateTime(2024, 3, 14));
    encryption.failEncrypt = false;
    EXPECT_TRUE(test::Await(backups->PerformDbBackupsOnInit()));
    EXPECT_EQ(Files(DownloadsFolder()), QStringList{u"20240315_daily.vellora"_s});
    EXPECT_EQ(settings.m_LastAutomaticBackup, today);
}

} // namespace
