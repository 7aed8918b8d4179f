#include "core/backupservice.h"
#include "core/dataservice.h"
#include "fakesettings.h"
#include "storetestsupport.h"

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
    bool corruptOnDecrypt = false;

    void GenerateKeyMaterial(const QString&, const QByteArray&, std::uint32_t, QByteArray*,
                             QByteArray*) const override
    {}
    QByteArray Encrypt(const QString& password, const QByteArray& data) const override
    {
        return Flip(password, data) + QByteArray(48, 's');
    }
    QString Encrypt(const QString&, const QString& text) const override { return text; }
    QByteArray Decrypt(const QString& password, const QByteArray& blob) const override
    {
        QByteArray plain = Flip(password, blob.left(blob.size() - 48));
        if (corruptOnDecrypt) {
            plain.chop(1);
        }
        return plain;
    }
    QString Decrypt(const QString&, const QString& text) const override { return text; }
    QString GetHash(const QString& text) const override { return text; }
    QString ExtractHash(const QString& text) const override { return text; }
    bool VerifyHash(const QString&, const QString&) const override { return true; }
    QString CreateHash(const QString& text, const QString&) const override { return text; }

private:
    static QByteArray Flip(const QString& password, QByteArray data)
    {
        const QByteArray key = password.toUtf8();
        for (qsizetype i = 0; i < data.size(); ++i) {
            data[i] = static_cast<char>(data[i] ^ key[i % key.size()]);
        }
        return data;
    }
};

class BackupServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(u"local"_s);
        // 15 March 2024, midday in Berlin.
        DateTime::SetClock([] { return DateTime(2024, 3, 15, 11, 0, 0).SpecifyKind(DateTimeKind::Utc); });
        settings.m_SyncPassword = u"secret"_s;
        settings.m_DatabaseHasBeenDeleted = true;
        StoreEnvironment store;
        store.localFolder = dir.filePath(u"local"_s);
        store.temporaryFolder = dir.filePath(u"local"_s);
        data = std::make_unique<DataService>(settings, store);
        BackupEnvironment environment;
        environment.downloadsBackupFolder = dir.filePath(u"Downloads/Vellora"_s);
        environment.applicationVersion = u"2.1.0.0"_s;
        environment.showToast = [this](QString title, QString text, int seconds) {
            toasts << u"%1|%2|%3"_s.arg(title, text).arg(seconds);
        };
        environment.showMessage = [this](QString caption, QString text) -> QCoro::Task<void> {
            messages << caption + u": "_s + text;
            co_return;
        };
        backups = std::make_unique<BackupService>(*data, settings, encryption, environment);
    }
    void TearDown() override { DateTime::SetClock({}); }

    QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    test::FakeSettings settings;
    FakeEncryption encryption;
    std::unique_ptr<DataService> data;
    std::unique_ptr<BackupService> backups;
    QStringList toasts;
    QStringList messages;
};

TEST_F(BackupServiceTest, WritesAnEncryptedCopyNamedAfterDayAndReason)
{
    struct Case
    {
        const char* name;
        const char* customFolder;
        QStringList files;
        const char* folder;
    };
    const Case cases[] = {
        {"custom folder: a second backup of the day finds the first and leaves it",
         "Custom",
         {u"20240315_manual.vellora"_s},
         "Custom"},
        {"downloads: a second backup of the day gets a number",
         "",
         {u"20240315_manual (1).vellora"_s, u"20240315_manual.vellora"_s},
         "Downloads/Vellora"},
    };
    test::Await(data->InitConnection({}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        settings.m_AutomaticDailyBackupFolderPath =
            qstrlen(c.customFolder) ? dir.filePath(QString::fromUtf8(c.customFolder)) : QString();
        test::Await(backups->BackupDbFile(BackupReason::Manual, true));
        test::Await(backups->BackupDbFile(u"manual"_s, true));
        const QString folder = dir.filePath(QString::fromUtf8(c.folder));
        EXPECT_EQ(Files(folder), c.files);
        ASSERT_NE(data->Connection(), nullptr) << "the connection is open again";
        const QByteArray database = Read(data->DBPath());
        for (const QString& file : Files(folder)) {
            EXPECT_EQ(encryption.Decrypt(u"secret"_s, Read(QDir(folder).filePath(file))), database);
        }
        EXPECT_EQ(toasts, QStringList(2, u"|Backup has been created|5"_s));
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BackupServiceTest, WithoutSyncPasswordNothingIsWritten)
{
    settings.m_SyncPassword.clear();
    test::Await(data->InitConnection({}));
    test::Await(backups->BackupDbFile(BackupReason::Manual, false));
    EXPECT_FALSE(QDir(dir.filePath(u"Downloads"_s)).exists());
    EXPECT_NE(data->Connection(), nullptr);
}

TEST_F(BackupServiceTest, ABackupThatDoesNotDecryptToTheDatabaseIsAFailure)
{
    encryption.corruptOnDecrypt = true;
    test::Await(data->InitConnection({}));
    test::Await(backups->BackupDbFile(BackupReason::Manual, true));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(),
              u"Backup failed: Backuo failed. The filesize of the backup is not valid. Expected: "
              "128.00 kB Actual: 128.00 kB"_s);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts.first().startsWith(u"Automatic Backup failed|"_s)) << toasts.first().toStdString();
    // The check decrypts in memory: no plain copy of the database is left anywhere.
    EXPECT_EQ(Files(dir.filePath(u"local"_s)), QStringList{u"db"_s});
    EXPECT_EQ(Files(QDir::tempPath()).filter(u"sbv_"_s), QStringList());
}

TEST_F(BackupServiceTest, AnUpdateIsBackedUpBeforeTheFirstScriptRuns)
{
    {
        QTemporaryDir scratch;
        QFile::copy(test::CreateSchemaDatabase(scratch, 16), data->DBPath());
    }
    const QByteArray before = Read(data->DBPath());
    settings.m_DataModelVersion = 16;
    test::Await(data->InitConnection(
        [this](QString reason, bool showToast) { return backups->BackupDbFile(reason, showToast); }));
    const QString backup = dir.filePath(u"Downloads/Vellora/20240315_dbupdate_from_16_to_18.vellora"_s);
    ASSERT_TRUE(QFile::exists(backup));
    EXPECT_EQ(encryption.Decrypt(u"secret"_s, Read(backup)), before);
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
        QDir(dir.filePath(u"Downloads"_s)).removeRecursively();
        settings.m_SeenUpdateHistoryVersion = QString::fromUtf8(c.seenVersion);
        settings.m_LastAutomaticBackup = c.lastDaily;
        settings.m_IsAutomaticDailyBackupActive = c.dailyActive;
        EXPECT_EQ(test::Await(backups->PerformDbBackupsOnInit()), c.attempted);
        const QStringList expected = qstrlen(c.file) ? QStringList{QString::fromUtf8(c.file)} : QStringList();
        EXPECT_EQ(Files(dir.filePath(u"Downloads/Vellora"_s)), expected);
        EXPECT_EQ(settings.m_LastAutomaticBackup, c.lastDailyAfter);
    }
}

} // namespace
