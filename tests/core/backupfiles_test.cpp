/*
 * Runs BackupService with its pickers, dialogs, toasts and message boxes replaced by recording
 * fakes, and checks which names backups get, which files are offered for a restore and what is
 * left behind when nothing is restored. The fixture moves the program's home into a scratch
 * folder, stops the clock at 15 March 2024 and wires one set of fakes into the service. A test
 * chooses the file or folder, awaits a service call and then reads the recorded names and
 * messages, the temporary folder and the sync state.
 */
#include "core/backupservice.h"

#include "core/dataservice.h"
#include "core/syncstate.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "platform/applicationinfoservice.h"
#include "platform/await.h"
#include "platform/filestorageservice.h"

#include "contracts/iencryptionservice.h"
#include "contracts/ifileopenpickerservice.h"
#include "contracts/ifilesavepickerservice.h"

#include "fakenavigation.h"
#include "fakesettings.h"
#include "syncfakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::Await;

// Hands data and text back unchanged, so what these tests put on disk is also what a decryption
// yields. Nothing here may therefore be used to judge whether a file was really encrypted.
class NoEncryption final : public IEncryptionService
{
public:
    void GenerateKeyMaterial(const QString&, const QByteArray&, std::uint32_t, QByteArray*,
                             QByteArray*) const override
    {}
    QByteArray Encrypt(const QString&, const QByteArray& data) const override { return data; }
    QString Encrypt(const QString&, const QString& text) const override { return text; }
    QByteArray Decrypt(const QString&, const QByteArray& blob) const override { return blob; }
    QString Decrypt(const QString&, const QString& text) const override { return text; }
    std::optional<QString> DecryptText(const QByteArray&, const QByteArray&, const QByteArray&) const override
    {
        return std::nullopt;
    }
    QString GetHash(const QString& text) const override { return text; }
    QString ExtractHash(const QString& text) const override { return text; }
    bool VerifyHash(const QString&, const QString&) const override { return true; }
    QString CreateHash(const QString& text, const QString&) const override { return text; }
};

// Save dialogs that remember what they suggested and are cancelled.
class CancelledSavePickers final : public IFileSavePickerService
{
public:
    // Grows with each name a picker suggests and is not cleared between dialogs, so a comparison
    // with the whole list also proves how many names were suggested.
    QStringList suggested;
    class Picker final : public IFileSavePicker
    {
    public:
        explicit Picker(CancelledSavePickers& owner)
            : m_owner(owner)
        {}
        std::vector<std::pair<QString, QStringList>>& FileTypeChoices() override { return m_choices; }
        void SetDefaultFileExtension(const QString&) override {}
        void SetSuggestedFileName(const QString& name) override { m_owner.suggested << name; }
        void SetSettingsIdentifier(const QString&) override {}
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> PickSaveFileAsync() override
        {
            // An empty pointer inside a finished task stands for the cancelled dialog; the caller
            // has to test the pointer, as no exception tells it.
            co_return std::unique_ptr<IStorageFileWrapper>();
        }

    private:
        CancelledSavePickers& m_owner;
        std::vector<std::pair<QString, QStringList>> m_choices;
    };
    std::unique_ptr<IFileSavePicker> CreateFileSavePicker() override
    {
        // The picker keeps a reference to this service and writes into its list, so the service
        // must outlive the pickers it hands out.
        return std::make_unique<Picker>(*this);
    }
};

// Open dialogs that answer one file.
class OneFileOpenPickers final : public IFileOpenPickerService
{
public:
    // Copied into a picker when the picker is created. A test must set it before it starts the
    // restore; a later change does not reach a picker that already exists.
    QString path;
    class Picker final : public IFileOpenPicker
    {
    public:
        explicit Picker(QString path)
            : m_path(std::move(path))
        {}
        std::vector<FilePickerFileType>& FileTypeFilter() override { return m_filter; }
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> PickSingleFileAsync(QMap<QString, QString>) override
        {
            // The filter is collected but not applied here, so a file with an ending the real
            // dialog would hide still reaches the service. The test of exact endings depends on
            // this.
            co_return std::make_unique<GivenPathFileWrapper>(m_path);
        }

    private:
        QString m_path;
        std::vector<FilePickerFileType> m_filter;
    };
    std::unique_ptr<IFileOpenPicker> CreateFileOpenPicker() override
    {
        return std::make_unique<Picker>(path);
    }
};

class BackupFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        m_oldHome = qgetenv("VELLORA_HOME");
        // Must be set before the storage is asked for its folders, so that the local and the
        // temporary folder lie in the scratch folder and not in the user's own data.
        qputenv("VELLORA_HOME", QFile::encodeName(dir.filePath(u"home"_s)));
        QDir().mkpath(storage.GetLocalFolderPath());
        LocalizedStrings::SetLanguage(u"en"_s);
        // A fixed moment makes names built from today's date predictable: 15 March 2024 becomes
        // "15_03_2024" in the expected file names.
        DateTime::SetClock([] { return DateTime(2024, 3, 15, 11, 0, 0).SpecifyKind(DateTimeKind::Utc); });
        settings.m_SyncPassword = u"secret"_s;
        StoreEnvironment store;
        store.localFolder = storage.GetLocalFolderPath();
        store.temporaryFolder = storage.GetTemporaryFolderPath();
        // The service is created without opening a connection. The tests on this fixture stop
        // before a database would be needed.
        data = std::make_unique<DataService>(settings, store);
        SyncFileServices services;
        services.storage = &storage;
        services.applicationInfo = &applicationInfo;
        services.messageBox = &messages;
        services.toast = &toasts;
        services.syncState = &state;
        services.dialogs = &dialogs;
        services.savePicker = &savePickers;
        services.openPicker = &openPickers;
        backups = std::make_unique<BackupService>(*data, settings, encryption, BackupEnvironment{}, services);
    }
    void TearDown() override
    {
        // The backup service was built over the data service, so it goes first. The clock is
        // global and would otherwise stay fixed for tests that run later in the same process.
        backups.reset();
        data.reset();
        DateTime::SetClock({});
        qputenv("VELLORA_HOME", m_oldHome);
    }

    // Creates the folder if needed, writes twelve bytes that are no backup and returns the full
    // path. The file is flushed and closed when the local object goes out of scope, before the
    // caller uses the path.
    QString Write(const QString& folder, const QString& name)
    {
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a backup");
        return file.fileName();
    }

    QTemporaryDir dir;
    QByteArray m_oldHome;
    FileStorageService storage;
    ApplicationInfoService applicationInfo{u"Vellora"_s, u"2.1.0.0"_s};
    test::FakeSettings settings;
    NoEncryption encryption;
    test::FakeNavigation navigation;
    test::RecordingMessageBoxes messages;
    test::RecordingToasts toasts;
    // Built from the three fakes named here, which therefore have to be declared above it. The two
    // services at the end of the list are destroyed before anything they were given.
    SyncState state{navigation, messages, settings};
    test::FakeSyncDialogs dialogs;
    CancelledSavePickers savePickers;
    OneFileOpenPickers openPickers;
    std::unique_ptr<DataService> data;
    std::unique_ptr<BackupService> backups;
};

TEST(BackupFileNames, ListEntriesOfLocalBackups)
{
    // These tests call static functions without the fixture, so the language has to be set here
    // for the expected English texts to match.
    LocalizedStrings::SetLanguage(u"en"_s);
    const DateTime written(2024, 3, 15, 7, 30, 0);
    // Taken from the program's own formatting, so the cases check where the time stands in the
    // entry and not how a time is written.
    const QString time = Resources::FormatArgument(written);
    struct Case
    {
        QString date;
        QString reason;
        std::optional<QString> text;
    };
    // The date part must have eight digits: "2024031" has seven and gives no entry at all. The
    // reason is compared with its case, so "Daily" is unknown and leaves the text after the dash
    // empty, while the file is still listed. The number in "restore (1)" is carried into the text.
    const Case cases[] = {
        {u"20240315"_s, u"daily"_s, u"Mar 15 "_s + time + u"  - daily"_s},
        {u"20240315"_s, u"dbupdate_from_15_to_18"_s, u"Mar 15 "_s + time + u"  - Database update"_s},
        {u"20240315"_s, u"restore (1)"_s, u"Mar 15 "_s + time + u"  - Before restore of backup 1"_s},
        {u"20240315"_s, u"Daily"_s, u"Mar 15 "_s + time + u"  - "_s},
        {u"2024031"_s, u"daily"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        EXPECT_EQ(BackupService::GetDisplayFilename(written, c.date, c.reason), c.text);
    }
    // No time of writing is passed for these names, so the entry has just the day found in the
    // name: both 20240315 and 15_03_2024 give "Mar 15".
    EXPECT_EQ(BackupService::GetSyncFileDisplayName(u"vellora-sync-20240315___x4kq2mzo1ab"_s),
              std::optional<QString>(u"Mar 15 - copied"_s));
    EXPECT_EQ(BackupService::GetSyncFileDisplayName(u"Vellora_Backup15_03_2024"_s),
              std::optional<QString>(u"Mar 15 - copied"_s));
    // An anonymized file yields no entry, while a name without a date, as in the next check, is
    // still offered as plain "copied".
    EXPECT_EQ(BackupService::GetSyncFileDisplayName(u"Vellora_Backup15_03_2024_anonymized"_s), std::nullopt);
    EXPECT_EQ(BackupService::GetSyncFileDisplayName(u"from a colleague"_s),
              std::optional<QString>(u"copied"_s));
}

TEST_F(BackupFilesTest, NamesOfSavedAndSentBackups)
{
    // The subject sets the addition off with " - ", the suggested file name below with an
    // underscore; the two are built differently and are checked apart.
    EXPECT_EQ(BackupService::GetSyncFileSubjectForSharing(false), u"Vellora_Backup15_03_2024"_s);
    EXPECT_EQ(BackupService::GetSyncFileSubjectForSharing(true), u"Vellora_Backup15_03_2024 - anonymized"_s);

    Await(backups->BackupSyncFileAs(true));
    EXPECT_EQ(savePickers.suggested, QStringList{u"Vellora_Backup15_03_2024_anonymized"_s});
    // Cancelled: nothing written, nothing said, the run ended.
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(toasts.shown.isEmpty());
    EXPECT_FALSE(state.IsSyncInProgress());
}

TEST_F(BackupFilesTest, OnlyExactEndingsAreRestored)
{
    // The bytes are the same "not a backup" that gives a damage message under the ending .vlsync
    // in the next test. Here no message appears, which shows that the upper-case ending stops the
    // restore before the content is judged.
    openPickers.path = Write(dir.filePath(u"picked"_s), u"backup.VLSYNC"_s);
    EXPECT_FALSE(Await(backups->LoadBackupFrom()));
    EXPECT_TRUE(messages.shown.isEmpty());
    // One dialog was opened, and the empty list of open ones shows that it was closed again on the
    // way out.
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_TRUE(dialogs.open.empty());
    EXPECT_FALSE(state.IsSyncInProgress());
    // The work copy is gone again.
    EXPECT_TRUE(QDir(storage.GetTemporaryFolderPath()).entryList(QDir::Files).isEmpty());
}

// A picked file that is cut short or no backup at all is named as the teacher picked it, never
// by the work copy the restore reads.
TEST_F(BackupFilesTest, APickedFileThatIsNoBackupIsNamedAsPicked)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The second content is 48 + 320 + 5 = 373 bytes. Without the first 48 that leaves 325, which
    // is 20 blocks of 16 and 5 bytes over, so it cannot be whole cipher blocks.
    const Case cases[] = {
        {"a few words", QByteArray("not a backup")},
        {"cut short within a cipher block", QByteArray(48 + 16 * 20 + 5, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(u"picked"_s);
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(u"Class 7b.vlsync"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        openPickers.path = file.fileName();
        // Messages pile up in the fake, so they are cleared for the check that exactly one belongs
        // to this case.
        messages.shown.clear();
        EXPECT_FALSE(Await(backups->LoadBackupFrom()));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown.front().contains(
            Resources::Format(Resources::SyncFileDamaged(), u"Class 7b.vlsync"_s)))
            << messages.shown.front().toStdString();
        EXPECT_FALSE(messages.shown.front().contains(u"localsync"_s)) << messages.shown.front().toStdString();
        EXPECT_FALSE(state.IsSyncInProgress());
        EXPECT_TRUE(QDir(storage.GetTemporaryFolderPath()).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(BackupFilesTest, ListsTheLocalBackupsOfTheChosenFolder)
{
    const QString folder = dir.filePath(u"backups"_s);
    settings.m_AutomaticDailyBackupFolderPath = folder;
    // Two of the four names may be offered: the anonymized file is left out, and "notes.vellora"
    // has no date and reason to read.
    for (const QString& name : {u"20240315_daily.vellora"_s, u"vellora-sync-20240315___x4kq2mzo1ab.vlsync"_s,
                                u"Vellora_Backup15_03_2024_anonymized.vlsync"_s, u"notes.vellora"_s}) {
        Write(folder, name);
    }
    EXPECT_FALSE(Await(backups->LoadBackup()));
    ASSERT_EQ(dialogs.offered.size(), 2);
    // The time in the middle is not fixed by this test, so the entry is compared at its start and
    // its end.
    EXPECT_TRUE(dialogs.offered[0].startsWith(u"Mar 15 "_s));
    EXPECT_TRUE(dialogs.offered[0].endsWith(u"  - daily"_s));
    EXPECT_EQ(dialogs.offered[1], u"Mar 15 - copied"_s);
    EXPECT_FALSE(state.IsSyncInProgress());

    settings.m_AutomaticDailyBackupFolderPath = dir.filePath(u"missing"_s);
    EXPECT_FALSE(Await(backups->LoadBackup()));
    // The list was not cleared after the first run, so this comparison also proves that the run
    // with files showed no message.
    EXPECT_EQ(messages.shown, QStringList{u"No backups found: There are no local backups to restore."_s});
    // Looking for backups must not create the folder it looks in.
    EXPECT_FALSE(QDir(dir.filePath(u"missing"_s)).exists());
}

TEST_F(BackupFilesTest, SendingDuringASyncDoesNothing)
{
    // Marks a run as in progress, as if a sync had begun elsewhere; both calls below have to
    // notice it and return.
    Await(state.StartSync());
    Await(backups->SendSyncFile(true));
    Await(backups->ShareSyncFile(false));
    // Folders count here as well as files, so a work folder made too early would be noticed.
    EXPECT_TRUE(
        QDir(storage.GetTemporaryFolderPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(toasts.shown.isEmpty());
    // The refused calls did not start this run and so must not end it; the state is released by
    // FinishSync below.
    EXPECT_TRUE(state.IsSyncInProgress());
    state.FinishSync();
    EXPECT_FALSE(state.IsSyncInProgress());
}

} // namespace
} // namespace vellora
