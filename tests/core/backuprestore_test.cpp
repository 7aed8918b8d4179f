/*
 * Restores encrypted database backups over an existing database and checks that a refused or
 * failed restore leaves its file byte for byte as it was. A test makes a backup, or bytes that
 * merely look like one, hands it to LoadBackupFile and then compares the database, the message
 * boxes, the navigation and the security copies. The open connection and the test share one
 * database file, so the connection is closed before the final bytes are read. Connection pointers
 * do not survive this and are fetched anew from the data service.
 */
#include "syncfilefixture.h"

namespace vellora {
namespace {

class BackupRestore : public SyncFiles
{
protected:
    // A database backup of the current database, encrypted with the password.
    QString MakeBackup(const QString& password)
    {
        // Closed while the file is copied, so that the bytes read are a complete database with no
        // write still pending in the connection.
        Await(m_data->CloseConnection());
        // The name is fixed, so a second call in one test overwrites the earlier backup.
        const QString path = m_scratch.path() + u"/20240315_manual.vellora"_s;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(m_encryption.Encrypt(password, FileBytes(DbPath())));
        file.close();
        // Opens the store again for the caller, who must ask for the connection afresh after this
        // call.
        Await(m_data->OpenConnection());
        return path;
    }
    QStringList SecurityCopies() const
    {
        // Found by their name in the local folder, next to the database. A successful restore
        // leaves one; the refusals below leave none.
        return QDir(m_storage.GetLocalFolderPath()).entryList({u"seccopy_*"_s}, QDir::Files);
    }
};

TEST_F(BackupRestore, RestoresTheBackupAndKeepsTheSecurityCopy)
{
    const QString backup = MakeBackup(u"secret"_s);
    // Dumped before the deletion, so the dump describes what the backup holds. Student 2 is then
    // missing from the live database, and the dumps agree again only if the backup was really
    // brought in.
    const QString before = DumpTables(*m_data->Connection());
    m_data->Connection()->Execute(u"DELETE FROM Student WHERE id = 2"_s);
    // Restored from the sync settings page.
    m_navigation.stack = {{u"Views.HomeView"_s, {}}, {u"Views.SettingsView"_s, u"Views.SyncView"_s}};
    // An old date on purpose: the later check for a change within the last hour can then pass only
    // if the restore itself set the value.
    m_settings.m_LastLocalDataChange = DateTime(2020, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    std::unique_ptr<IStorageFileWrapper> file = Await(m_storage.GetFileFromPathAsync(backup));
    EXPECT_TRUE(Await(m_backup->LoadBackupFile(file.get())));
    EXPECT_EQ(DumpTables(*m_data->Connection()), before);
    EXPECT_EQ(SecurityCopies().size(), 1);
    ASSERT_EQ(m_messageBox.shown.size(), 1u);
    EXPECT_EQ(m_messageBox.shown[0].title, u"Restore backup"_s);
    // The sync state follows up: the data counts as changed, the pages are told, only home stays.
    EXPECT_EQ(m_fileRestores, 1);
    EXPECT_GT(m_settings.m_LastLocalDataChange, DateTime::UtcNow().AddHours(-1));
    EXPECT_EQ(m_navigation.Keys(), QStringList{u"Views.HomeView"_s});
    // The order counts: decryption is reported before the import begins.
    EXPECT_EQ(m_steps, (QStringList{u"Decrypt data..."_s, u"Import data..."_s}));
}

TEST_F(BackupRestore, RefusalsPutTheDatabaseBack)
{
    struct Case
    {
        const char* name;
        MessagingResult answer;
        const char* password;
        int expectedSecurityCopies;
        const char* expectedLastTitle;
    };
    // A closed box counts like No. In the third case the user agrees, but the backup was encrypted
    // with "other" while the settings hold another password, so the failure comes after the
    // question.
    const Case cases[] = {
        {"answer No", MessagingResult::No, "secret", 0, "Restore backup"},
        {"box closed", MessagingResult::None, "secret", 0, "Restore backup"},
        {"other password", MessagingResult::Yes, "other", 0, "Import failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the row 'later' is inserted. The backup and the live database thus differ,
        // and a restore that wrongly went through would show in the byte comparison.
        const QString backup = MakeBackup(QString::fromUtf8(c.password));
        m_data->Connection()->Execute(
            u"INSERT INTO Course (title, isHidden, demoData) VALUES ('later', 0, 0)"_s);
        Await(m_data->CloseConnection());
        const QByteArray before = FileBytes(DbPath());
        Await(m_data->OpenConnection());
        m_messageBox.shown.clear();
        m_messageBox.answer = c.answer;
        std::unique_ptr<IStorageFileWrapper> file = Await(m_storage.GetFileFromPathAsync(backup));
        EXPECT_FALSE(Await(m_backup->LoadBackupFile(file.get())));
        Await(m_data->CloseConnection());
        EXPECT_EQ(FileBytes(DbPath()), before);
        Await(m_data->OpenConnection());
        EXPECT_EQ(SecurityCopies().size(), c.expectedSecurityCopies);
        ASSERT_FALSE(m_messageBox.shown.empty());
        // The last box is compared because the third case may show the question first and the
        // failure after it; for No and the closed box the question itself is the last one.
        EXPECT_EQ(m_messageBox.shown.back().title, QString::fromUtf8(c.expectedLastTitle));
        EXPECT_EQ(m_fileRestores, 0);
    }
    // Only the wrong password takes the user to the sync settings.
    EXPECT_EQ(m_navigation.calls, QStringList{u"InternalNavigate Views.SettingsView Views.SyncView"_s});
}

// A refused backup names its cause: only a backup of another password is called a wrong password
// and sends the teacher to the password; a file that is no backup of the program (no ciphertext,
// too short, or one of the right password that holds no database) is called so.
TEST_F(BackupRestore, ARefusedBackupNamesItsCause)
{
    // Repeated and cut to 48 + 1024 = 1072 bytes. Less 48, that is 64 whole blocks of 16, so the
    // length gives no hint and the content has to be recognized as no ciphertext.
    QByteArray page;
    while (page.size() < 48 + 16 * 64) {
        page += "<html><body>Please sign in</body></html>\n";
    }
    page.truncate(48 + 16 * 64);
    const QString noBackup =
        u"\"20240315_manual.vellora\" is not a backup of Vellora, or it is damaged. Nothing was restored; your data are as they were."_s;
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString message;
        bool toThePassword;
    };
    // The last case decrypts properly with the right password but yields an archive instead of a
    // database. It must not be blamed on the password, so no navigation is expected.
    const Case cases[] = {
        {"another password", m_encryption.Encrypt(u"other"_s, FileBytes(DbPath())),
         Resources::RestoreBackupDecryptionNotPossibleMessage(), true},
        {"a web page of whole cipher blocks", page, noBackup, false},
        {"a few bytes", QByteArray("not a backup"), noBackup, false},
        {"a sync file of the password",
         m_encryption.Encrypt(u"secret"_s, ZipArchive::Write({MetaEntry(1, 18)})), noBackup, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_scratch.path() + u"/20240315_manual.vellora"_s;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        Await(m_data->CloseConnection());
        const QByteArray before = FileBytes(DbPath());
        Await(m_data->OpenConnection());
        // Both recordings are cleared for each case, since the checks below count navigation calls
        // per case and read the last message.
        m_messageBox.shown.clear();
        m_navigation.calls.clear();
        std::unique_ptr<IStorageFileWrapper> backup = Await(m_storage.GetFileFromPathAsync(path));
        EXPECT_FALSE(Await(m_backup->LoadBackupFile(backup.get())));
        ASSERT_FALSE(m_messageBox.shown.empty());
        EXPECT_EQ(m_messageBox.shown.back().title, u"Import failed"_s);
        EXPECT_EQ(m_messageBox.shown.back().message, c.message);
        EXPECT_EQ(m_navigation.calls.size(), c.toThePassword ? 1 : 0)
            << m_navigation.calls.join(u' ').toStdString();
        EXPECT_EQ(m_fileRestores, 0);
        Await(m_data->CloseConnection());
        EXPECT_EQ(FileBytes(DbPath()), before);
        Await(m_data->OpenConnection());
    }
}

TEST_F(BackupRestore, AFailingNavigationAfterAWrongPasswordStillPutsTheDatabaseBack)
{
    const QString backup = MakeBackup(u"other"_s);
    Await(m_data->CloseConnection());
    const QByteArray before = FileBytes(DbPath());
    Await(m_data->OpenConnection());
    // Makes the jump to the sync settings throw. The error may reach the caller, but the database
    // has to be put back and opened first.
    m_navigation.fail = true;
    std::unique_ptr<IStorageFileWrapper> file = Await(m_storage.GetFileFromPathAsync(backup));
    EXPECT_THROW(Await(m_backup->LoadBackupFile(file.get())), Error);
    ASSERT_NE(m_data->Connection(), nullptr) << "the connection is open again";
    EXPECT_TRUE(SecurityCopies().isEmpty());
    Await(m_data->CloseConnection());
    EXPECT_EQ(FileBytes(DbPath()), before);
    Await(m_data->OpenConnection());
}

// A restore that rescues a start runs over a database that cannot be read. When the backup proves
// damaged too, the database put back still cannot be read; the teacher is told why the restore
// failed before that, and the file is as it was.
TEST_F(BackupRestore, ADamagedBackupOverADatabaseThatCannotBeReadIsStillTold)
{
    // Stays closed from here on: the test overwrites the file itself, and the restore has to begin
    // without a usable store.
    Await(m_data->CloseConnection());
    const QByteArray valid = FileBytes(DbPath());
    const QString backup = m_scratch.path() + u"/20240315_daily.vellora"_s;
    QFile file(backup);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Half a database under the right password: it decrypts, and its header still names the full
    // size, which is how the missing half is noticed.
    file.write(m_encryption.Encrypt(u"secret"_s, valid.left(valid.size() / 2)));
    file.close();
    const QByteArray damaged = QByteArray("Dear teacher, this is no database.\n").repeated(200);
    QFile db(DbPath());
    ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    db.write(damaged);
    db.close();
    m_messageBox.shown.clear();
    std::unique_ptr<IStorageFileWrapper> chosen = Await(m_storage.GetFileFromPathAsync(backup));
    // The error comes from the database put back, which cannot be opened. The message about the
    // backup must already have been shown by then.
    EXPECT_THROW(Await(m_backup->LoadBackupFile(chosen.get())), Error);
    ASSERT_FALSE(m_messageBox.shown.empty());
    EXPECT_EQ(m_messageBox.shown.back().title, u"Restore failed"_s);
    EXPECT_TRUE(m_messageBox.shown.back().message.contains(u"shorter than its header says"_s))
        << m_messageBox.shown.back().message.toStdString();
    Await(m_data->CloseConnection());
    EXPECT_EQ(FileBytes(DbPath()), damaged);
}

TEST_F(BackupRestore, ABackupOfANewerDataModelIsRefusedAndTheDatabaseStays)
{
    // A backup made by a newer version: a later schema number and a table this version lacks.
    m_data->Connection()->Execute(u"UPDATE Metadata SET content = '20' WHERE title = 'schema'"_s);
    // Together with the schema number 20 set above, this goes into the backup; both are undone
    // afterwards, so the live database is at 19 and has no such table.
    m_data->Connection()->Execute(u"CREATE TABLE Future (id INTEGER PRIMARY KEY)"_s);
    const QString backup = MakeBackup(u"secret"_s);
    m_data->Connection()->Execute(u"UPDATE Metadata SET content = '19' WHERE title = 'schema'"_s);
    m_data->Connection()->Execute(u"DROP TABLE Future"_s);
    Await(m_data->CloseConnection());
    // Read after the undoing, not before the first change: SQL that restores the content need not
    // restore the same bytes in the file.
    const QByteArray before = FileBytes(DbPath());
    Await(m_data->OpenConnection());
    m_messageBox.shown.clear();
    std::unique_ptr<IStorageFileWrapper> file = Await(m_storage.GetFileFromPathAsync(backup));
    EXPECT_FALSE(Await(m_backup->LoadBackupFile(file.get())));
    ASSERT_FALSE(m_messageBox.shown.empty());
    EXPECT_TRUE(m_messageBox.shown.back().message.contains(u"newer version"_s))
        << m_messageBox.shown.back().message.toStdString();
    Await(m_data->CloseConnection());
    EXPECT_EQ(FileBytes(DbPath()), before);
    Await(m_data->OpenConnection());
}

} // namespace
} // namespace vellora
