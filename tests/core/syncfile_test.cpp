#include "syncfilefixture.h"

namespace vellora {
namespace {

TEST_F(SyncFiles, NamesCarryDateRandomPartAndLanguageOfTheAnonymizedWord)
{
    const QString date = DateTime::Now().ToString(u"yyyyMMdd");
    const QRegularExpression plain(u"^vellora-sync-%1___[a-z0-9]{11}\\.vlsync$"_s.arg(date));
    EXPECT_TRUE(plain.match(m_backup->GetSyncFilename(false)).hasMatch())
        << m_backup->GetSyncFilename(false).toStdString();
    EXPECT_NE(m_backup->GetSyncFilename(false), m_backup->GetSyncFilename(false));
    EXPECT_TRUE(m_backup->GetSyncFilename(true).endsWith(u"_anonymized.vlsync"_s));
    LocalizedStrings::SetLanguage(u"de"_s);
    EXPECT_TRUE(m_backup->GetSyncFilename(true).endsWith(u"_anonymisiert.vlsync"_s));
    LocalizedStrings::SetLanguage(u"en"_s);
}

// The file is read by other installations: decrypt it and unpack it with tools of our own choosing.
TEST_F(SyncFiles, WrittenFileOpensWithIndependentTools)
{
    const QString name = WriteSyncFile();
    EXPECT_TRUE(WorkingCopies().filter(u"syncFolder"_s).isEmpty());
    EXPECT_EQ(m_steps, (QStringList{u"Compress data..."_s, u"EncryptData..."_s}));

    const QString out = m_scratch.path() + u"/outside"_s;
    QDir().mkpath(out);
    const QString script = uR"(
import hashlib, json, os, subprocess, sys
blob = open(sys.argv[1], 'rb').read()
salt, iv = blob[-48:-16], blob[-16:]
material = hashlib.pbkdf2_hmac('sha1', b'secret', salt, 1000, 48)
open(sys.argv[2] + '/c.bin', 'wb').write(blob[:-48])
subprocess.run(['openssl', 'enc', '-d', '-aes-256-cbc', '-K', material[:32].hex(), '-iv', material[32:].hex(),
                '-in', sys.argv[2] + '/c.bin', '-out', sys.argv[2] + '/s.zip'], check=True)
subprocess.run(['unzip', '-q', sys.argv[2] + '/s.zip', '-d', sys.argv[2] + '/x'], check=True)
meta = json.load(open(sys.argv[2] + '/x/metadata', encoding='utf-8'))
print(meta['protocolVersion'], meta['datamodelVersion'], meta['deviceName'], meta['appVersion'], meta['appName'])
for file in sorted(os.listdir(sys.argv[2] + '/x')):
    if file.endswith('.json'):
        raw = open(sys.argv[2] + '/x/' + file, 'rb').read()
        assert raw == b'' or raw.endswith(b'\r\n'), file
        rows = [json.loads(line) for line in raw.decode('utf-8').split('\r\n') if line]
        print(file, len(rows))
)"_s;
    QProcess python;
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, script, QDir(TemporaryPath()).filePath(name), out});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString output = QString::fromUtf8(python.readAllStandardOutput());
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_TRUE(output.startsWith(u"1 18 LAPTOP-7 1.2.3.4 Vellora\n"_s)) << output.toStdString();
    for (const QString& line : {u"Student.json 2"_s, u"Contact.json 1"_s, u"Course.json 1"_s,
                                u"ChecklistEntry.json 3"_s, u"Attendance.json 0"_s, u"Metadata.json"_s}) {
        EXPECT_TRUE(output.contains(line)) << line.toStdString() << "\n" << output.toStdString();
    }
    EXPECT_EQ(output.count(u".json"_s), 16);
}

// The table files hold the students' data in the clear: they are zipped from memory, so writing a
// sync file creates nothing in the temporary folder but the encrypted file itself.
TEST_F(SyncFiles, TheTableFilesOfASyncFileNeverTouchTheDisk)
{
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    const auto closing = qScopeGuard([watch] { close(watch); });
    ASSERT_GE(
        inotify_add_watch(watch, QFile::encodeName(TemporaryPath()).constData(), IN_CREATE | IN_MOVED_TO), 0);
    const QString name = WriteSyncFile();
    QStringList made;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t length; (length = read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0) {
                made << QFile::decodeName(event->name) + ((event->mask & IN_ISDIR) ? u"/"_s : QString());
            }
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    ASSERT_TRUE(made.contains(name)) << made.join(u' ').toStdString();
    for (const QString& entry : made) {
        // The sync file may be written beside its name and renamed over it.
        EXPECT_TRUE(entry.startsWith(name)) << entry.toStdString();
    }
}

TEST_F(SyncFiles, RoundTripRestoresEveryRowAndLeavesNoWorkingCopies)
{
    const QString before = DumpTables(*m_data->Connection());
    const QString name = WriteSyncFile();
    m_data->Connection()->Execute(u"DELETE FROM Contact"_s);
    m_data->Connection()->Execute(u"UPDATE Student SET firstName = 'changed'"_s);
    ASSERT_NE(DumpTables(*m_data->Connection()), before);
    m_steps.clear();
    const QStringList filesBefore = AllFiles(m_storage.GetLocalFolderPath());

    EXPECT_TRUE(Await(m_backup->Extract(name, false)));
    EXPECT_EQ(DumpTables(*m_data->Connection()), before);
    // Whatever the restore made is gone again, whatever its name: table files, the decrypted
    // archive, and above all the previous database in the clear.
    EXPECT_EQ(AllFiles(m_storage.GetLocalFolderPath()), filesBefore);
    EXPECT_EQ(m_fileRestores, 1);
    EXPECT_GT(m_settings.m_LastSyncDate, DateTime::UtcNow().AddHours(-1));
    EXPECT_EQ(m_steps, (QStringList{u"Decrypt data..."_s, u"Decompress data..."_s, u"Verify data..."_s,
                                    u"Import data..."_s}));
    EXPECT_TRUE(m_messageBox.shown.empty());
    EXPECT_TRUE(WorkingCopies().isEmpty()) << WorkingCopies().join(u' ').toStdString();
}

TEST_F(SyncFiles, AnonymizedFileNumbersPeopleAndKeepsSeats)
{
    std::map<QString, QByteArray> files;
    for (auto& [name, content] : SyncFolderService::BuildSyncFiles(*m_data->Connection(), true)) {
        files[name] = content;
    }
    const QList<QByteArray> students = files[u"Student.json"_s].split('\n');
    EXPECT_TRUE(students[0].startsWith(
        R"({"gender":0,"remark":null,"firstName":"0","lastName":"0","address":"0","studentId":null,"picture":null,"birthday":null,)"))
        << students[0].toStdString();
    EXPECT_TRUE(students[1].contains(R"("firstName":"1","lastName":"1")"));
    EXPECT_TRUE(files[u"Contact.json"_s].contains(R"("contactName":"0","contactContent":"0")"));
    const QByteArray entries = files[u"ChecklistEntry.json"_s];
    EXPECT_TRUE(entries.contains("Column")) << entries.toStdString();
    EXPECT_FALSE(entries.contains("forgot"));
    EXPECT_TRUE(entries.contains(R"("remark":"")"));
}

TEST_F(SyncFiles, StudentWithoutFirstNameStopsWritingButNotTheAnonymizedVariant)
{
    m_data->Connection()->Execute(u"UPDATE Student SET firstName = '' WHERE id = 2"_s);
    try {
        Await(m_backup->CreateSyncFile(false, true, nullptr));
        FAIL() << "written";
    } catch (const ModelValidationException& e) {
        EXPECT_EQ(e.Message(), u"All students need a first name"_s);
    }
    EXPECT_TRUE(WorkingCopies().isEmpty()) << WorkingCopies().join(u' ').toStdString();
    std::unique_ptr<IStorageFileWrapper> file = Await(m_backup->CreateSyncFile(true, true, nullptr));
    EXPECT_GT(Await(file->GetSizeAsync()), 0u);
    EXPECT_EQ(m_toast.titles, QStringList{u"Backup has been created"_s});
}

struct Refusal
{
    const char* name;
    std::function<std::vector<ZipArchive::Entry>(std::vector<ZipArchive::Entry>)> entries;
    const char* password;
    int cutArchiveTo;
    const char* expectedTitle; // null: the refusal is an error passed to the caller
    const char* expectedMessage;
    // Flips a byte this far before the salt, after encryption: a file damaged on its way.
    int damageBeforeSalt = 0;
};

// Each crafted file is refused with its message; the database stays byte for byte as it was and no
// decrypted or unpacked copy remains.
TEST_F(SyncFiles, CraftedFilesAreRefusedAndLeaveTheDatabaseUntouched)
{
    const auto withMeta = [](int protocol, int datamodel) {
        return [=](std::vector<ZipArchive::Entry> tables) {
            tables.push_back(MetaEntry(protocol, datamodel));
            return tables;
        };
    };
    const Refusal cases[] = {
        {"wrong password", withMeta(1, 18), "other", -1, "Synchronization failed", "The password is wrong"},
        {"its last block damaged, whole blocks long, the password right", withMeta(1, 18), "secret", -1,
         "Synchronization failed", "is damaged or is not a sync file.", 17},
        {"protocol 2 and data model 19", withMeta(2, 19), "secret", -1, "Protocol-Mismatch",
         "You need a newer version of Vellora."},
        {"data model 19", withMeta(1, 19), "secret", -1, "Datamodel-Mismatch",
         "You need a newer version of Vellora."},
        {"path traversal",
         [](std::vector<ZipArchive::Entry> tables) {
             tables.push_back(MetaEntry(1, 18));
             tables.push_back({u"../evil.json"_s, "x"});
             return tables;
         },
         "secret", -1, nullptr, "outside the target folder"},
        {"entry in a folder",
         [](std::vector<ZipArchive::Entry> tables) {
             tables.push_back(MetaEntry(1, 18));
             tables.push_back({u"sub\\Student.json"_s, "x"});
             return tables;
         },
         "secret", -1, nullptr, "entries in folders"},
        {"truncated archive", withMeta(1, 18), "secret", 300, nullptr, "archive"},
        {"student without first name",
         [](std::vector<ZipArchive::Entry> tables) {
             for (ZipArchive::Entry& entry : tables) {
                 if (entry.Name == u"Student.json"_s) {
                     entry.Data.replace("\"firstName\":\"Ben", "\"firstName\":\"\",\"x\":\"");
                 }
             }
             tables.push_back(MetaEntry(1, 18));
             return tables;
         },
         "secret", -1, "Download failed",
         "Invalid data: \"Student\" : \"Line: 1 All students need a first name\""},
        {"unknown table file",
         [](std::vector<ZipArchive::Entry> tables) {
             tables.push_back(MetaEntry(1, 18));
             tables.push_back({u"Teacher.json"_s, "{}\r\n"});
             return tables;
         },
         "secret", -1, "Import not successful", "Teacher.json"},
        {"metadata padded far beyond its few hundred bytes",
         [](std::vector<ZipArchive::Entry> tables) {
             ZipArchive::Entry meta = MetaEntry(1, 18);
             meta.Data.append(QByteArray(70000, ' '));
             tables.push_back(meta);
             return tables;
         },
         "secret", -1, nullptr, "larger than"},
        {"metadata nested deeply",
         [](std::vector<ZipArchive::Entry> tables) {
             ZipArchive::Entry meta = MetaEntry(1, 18);
             meta.Data.replace("{\"protocolVersion", "{\"x\":" + QByteArray(100, '[') + QByteArray(100, ']') +
                                                         ",\"protocolVersion");
             tables.push_back(meta);
             return tables;
         },
         "secret", -1, nullptr, "nested deeper"},
        {"appointment whose start leaves the calendar",
         [](std::vector<ZipArchive::Entry> tables) {
             for (ZipArchive::Entry& entry : tables) {
                 if (entry.Name == u"Appointment.json"_s) {
                     entry.Data =
                         R"({"appointmentruleFK":1,"firstDay":"0001-01-01 00:00:00","lastDay":"0001-01-01 00:00:00","startTime":"-00:45:00","endTime":"01:00:00","isCancelled":0,"isAllDay":0,"isDisconnected":0,"id":1})"
                         "\r\n";
                 }
             }
             tables.push_back(MetaEntry(1, 18));
             return tables;
         },
         "secret", -1, "Import not successful",
         "Appointment Line: 0 The record's FirstDayWithTime cannot be formed"},
        {"a line longer than any record",
         [](std::vector<ZipArchive::Entry> tables) {
             for (ZipArchive::Entry& entry : tables) {
                 if (entry.Name == u"Student.json"_s) {
                     entry.Data = QByteArray(33 * 1024 * 1024, 'a') + "\r\n";
                 }
             }
             tables.push_back(MetaEntry(1, 18));
             return tables;
         },
         "secret", -1, "Import not successful", "Student: Line 0 is longer than"},
        {"line that is no record",
         [](std::vector<ZipArchive::Entry> tables) {
             for (ZipArchive::Entry& entry : tables) {
                 if (entry.Name == u"Contact.json"_s) {
                     entry.Data = "null\r\n";
                 }
             }
             tables.push_back(MetaEntry(1, 18));
             return tables;
         },
         "secret", -1, "Import not successful", "null"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        Await(m_data->CloseConnection());
        Await(m_data->OpenConnection());
        const QByteArray before = FileBytes(DbPath());
        const QString name = Craft(c.entries(CurrentTableEntries()), QString::fromUtf8(c.password),
                                   c.cutArchiveTo, c.damageBeforeSalt);
        Await(m_data->CloseConnection());
        ASSERT_EQ(FileBytes(DbPath()), before);
        Await(m_data->OpenConnection());
        m_messageBox.shown.clear();
        bool restored = true;
        QString error;
        try {
            restored = Await(m_backup->Extract(name, false));
        } catch (const Error& e) {
            error = e.Message();
        }
        EXPECT_FALSE(restored && error.isEmpty());
        if (c.expectedTitle) {
            ASSERT_EQ(m_messageBox.shown.size(), 1u);
            EXPECT_EQ(m_messageBox.shown[0].title, QString::fromUtf8(c.expectedTitle));
            EXPECT_TRUE(m_messageBox.shown[0].message.contains(QString::fromUtf8(c.expectedMessage)))
                << m_messageBox.shown[0].message.left(500).toStdString();
            error = m_messageBox.shown[0].message;
        } else {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.expectedMessage)))
                << error.left(500).toStdString();
            // A file that is no sync file of ours is called so, by the name the user knows it by.
            EXPECT_TRUE(error.startsWith(u"\""_s + name + u"\" is damaged or is not a sync file."_s))
                << error.toStdString();
        }
        EXPECT_FALSE(error.contains(TemporaryPath()))
            << "a work copy named: " << error.left(500).toStdString();
        EXPECT_EQ(m_fileRestores, 0);
        Await(m_data->CloseConnection());
        EXPECT_EQ(FileBytes(DbPath()), before);
        Await(m_data->OpenConnection());
        EXPECT_TRUE(WorkingCopies().isEmpty()) << WorkingCopies().join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(TemporaryPath()).filePath(u"../evil.json"_s)));
    }
}

TEST_F(SyncFiles, ConfirmationNamesDeviceAndTimeAndOnlyYesProceeds)
{
    const QString before = DumpTables(*m_data->Connection());
    std::vector<ZipArchive::Entry> entries = CurrentTableEntries();
    entries.push_back(
        {u"metadata"_s,
         R"({"protocolVersion":1,"appVersion":"1.0.0.0","datamodelVersion":18,"deviceName":"LAPTOP-7","appName":"Vellora","timestamp":"2024-03-15 14:05:00"})"});
    m_data->Connection()->Execute(u"DELETE FROM Contact"_s);
    const QString changed = DumpTables(*m_data->Connection());

    for (MessagingResult answer : {MessagingResult::None, MessagingResult::No}) {
        m_messageBox.shown.clear();
        m_messageBox.answer = answer;
        EXPECT_FALSE(Await(m_backup->Extract(Craft(entries), true)));
        ASSERT_EQ(m_messageBox.shown.size(), 1u);
        EXPECT_EQ(m_messageBox.shown[0].title, u"Synchronize from \"LAPTOP-7\""_s);
        EXPECT_EQ(
            m_messageBox.shown[0].message,
            u"Do you want to import data from \"March 15, 2024 14:05\"? This will overwrite your local data."_s);
        EXPECT_EQ(DumpTables(*m_data->Connection()), changed);
    }
    m_messageBox.answer = MessagingResult::Yes;
    QDir().mkpath(m_scratch.path() + u"/picked"_s);
    const QString picked = m_scratch.path() + u"/picked/backup.vlsync"_s;
    QFile::copy(QDir(TemporaryPath()).filePath(Craft(entries)), picked);
    std::unique_ptr<IStorageFileWrapper> file = Await(m_storage.GetFileFromPathAsync(picked));
    EXPECT_TRUE(Await(m_backup->RestoreLocalSyncFile(*file)));
    EXPECT_EQ(DumpTables(*m_data->Connection()), before);
    EXPECT_TRUE(WorkingCopies().isEmpty()) << WorkingCopies().join(u' ').toStdString();
}

TEST_F(SyncFiles, EncryptingStoresPersonalFieldsEncryptedWhileMemoryStaysPlain)
{
    DbConnection& c = *m_data->Connection();
    const QString before = DumpTables(c);
    Await(m_data->LoadInMemory());
    const QString id = m_data->EncryptionId().value_or(QString());
    ASSERT_EQ(id.size(), 36);
    ASSERT_FALSE(m_data->IsEncrypted());
    c.Execute(u"DELETE FROM Metadata WHERE title = 'is_e'"_s);

    Await(m_data->EncryptDatabase());
    EXPECT_TRUE(m_data->IsEncrypted());
    EXPECT_EQ(Column(c, u"SELECT content FROM Metadata WHERE title = 'is_e'"_s), QStringList{u"1"_s});
    const QStringList firstNames = Column(c, u"SELECT firstName FROM Student ORDER BY id"_s);
    ASSERT_EQ(firstNames.size(), 2);
    EXPECT_NE(firstNames[0], u"Anna"_s);
    EXPECT_EQ(m_encryption.Decrypt(id, firstNames[0]), u"Anna"_s);
    EXPECT_EQ(m_encryption.Decrypt(id, Column(c, u"SELECT remark FROM CourseMembership"_s).value(0)),
              u"quiet"_s);
    EXPECT_EQ(Column(c, u"SELECT contactType FROM Contact"_s), QStringList{u"phone"_s});
    EXPECT_EQ(Column(c, u"SELECT count(*) FROM Student WHERE birthday IS NULL"_s), QStringList{u"2"_s});
    const auto students = m_data->Tables().students.Get();
    ASSERT_EQ(students->size(), 2);
    EXPECT_EQ(students->at(0).firstName, u"Anna"_s);
    EXPECT_EQ(m_data->Tables().contacts.Get()->at(0).contactName, u"Mother"_s);

    // A second call changes nothing; a new student is stored encrypted and kept plain in memory.
    Await(m_data->EncryptDatabase());
    EXPECT_EQ(Column(c, u"SELECT firstName FROM Student ORDER BY id"_s), firstNames);
    Student carl;
    carl.firstName = u"Carl"_s;
    carl.lastName = u"Adler"_s;
    m_data->InsertObject(carl);
    const QString storedCarl =
        Column(c, u"SELECT firstName FROM Student WHERE id = %1"_s.arg(carl.id)).value(0);
    EXPECT_NE(storedCarl, u"Carl"_s);
    EXPECT_EQ(m_encryption.Decrypt(id, storedCarl), u"Carl"_s);
    EXPECT_EQ(carl.firstName, u"Carl"_s);
    // The same name encrypts to a new text each time.
    const QString carlLastName =
        Column(c, u"SELECT lastName FROM Student WHERE id = %1"_s.arg(carl.id)).value(0);
    const QString annaLastName = Column(c, u"SELECT lastName FROM Student WHERE id = 1"_s).value(0);
    EXPECT_NE(carlLastName, annaLastName);
    EXPECT_EQ(m_encryption.Decrypt(id, carlLastName), m_encryption.Decrypt(id, annaLastName));
    m_data->DeleteObject(carl);

    Await(m_data->DecryptDatabase());
    EXPECT_FALSE(m_data->IsEncrypted());
    EXPECT_EQ(Column(c, u"SELECT content FROM Metadata WHERE title = 'is_e'"_s), QStringList{u"0"_s});
    c.Execute(u"DELETE FROM Metadata WHERE title = 'is_e'"_s);
    EXPECT_EQ(DumpTables(c), before);
}

TEST_F(SyncFiles, EncryptingWithoutKeyChangesNothing)
{
    DbConnection& c = *m_data->Connection();
    c.Execute(u"DELETE FROM Metadata WHERE title = 'id'"_s);
    Await(m_data->LoadInMemory());
    const QString before = DumpTables(c);
    try {
        Await(m_data->EncryptDatabase());
        FAIL() << "encrypted";
    } catch (const NotSupportedError& e) {
        EXPECT_EQ(e.Message(), u"No Encryption Key found"_s);
    }
    EXPECT_EQ(DumpTables(c), before);
}

// The values are decrypted on several threads; one that does not decrypt still fails the whole
// conversion and the reload, and the database stays as it was.
TEST_F(SyncFiles, AValueThatDoesNotDecryptFailsConversionAndLoad)
{
    DbConnection& c = *m_data->Connection();
    Await(m_data->LoadInMemory());
    Await(m_data->EncryptDatabase());
    // Base64 of three bytes: far too short to be an encrypted value.
    c.Execute(u"UPDATE CourseMembership SET remark = 'AAAA'"_s);
    const QString before = DumpTables(c);
    EXPECT_THROW(Await(m_data->DecryptDatabase()), ArgumentError);
    EXPECT_EQ(DumpTables(c), before);
    EXPECT_TRUE(m_data->IsEncrypted());
    c.Execute(u"UPDATE CourseMembership SET remark = NULL"_s);
    c.Execute(u"UPDATE Student SET lastName = 'not base64 !'"_s);
    EXPECT_THROW(Await(m_data->LoadInMemory()), FormatError);
}

// The key travels with the data: a restored encrypted database reads with the id it came with.
TEST_F(SyncFiles, EncryptedDatabaseTravelsWithItsKey)
{
    Await(m_data->LoadInMemory());
    Await(m_data->EncryptDatabase());
    const QString sourceId = m_data->EncryptionId().value_or(QString());
    std::map<QString, QByteArray> files;
    for (auto& [name, content] : SyncFolderService::BuildSyncFiles(*m_data->Connection(), false)) {
        files[name] = content;
    }
    EXPECT_FALSE(files[u"Student.json"_s].contains("Anna"));
    EXPECT_TRUE(files[u"Metadata.json"_s].contains(R"("title":"is_e","content":"1")"));
    EXPECT_TRUE(files[u"Metadata.json"_s].contains(sourceId.toUtf8()));
    const QString name = WriteSyncFile();

    m_data->Connection()->Execute(u"UPDATE Metadata SET content = ? WHERE title = 'id'"_s,
                                  {u"00000000-0000-0000-0000-000000000000"_s});
    Await(m_data->DecryptDatabase());
    ASSERT_TRUE(Await(m_backup->Extract(name, false)));
    EXPECT_TRUE(m_data->IsEncrypted());
    EXPECT_EQ(m_data->EncryptionId(), sourceId);
    EXPECT_EQ(m_data->Tables().students.Get()->at(0).firstName, u"Anna"_s);
}

// The table files, by name: written from the image where it holds a table, else read from the
// database table by table.
std::map<QString, QByteArray> TableFiles(DbConnection& connection, bool anonymize,
                                         const MemoryImage* image = nullptr)
{
    std::map<QString, QByteArray> files;
    for (auto& [name, content] : SyncFolderService::BuildSyncFiles(connection, anonymize, image)) {
        files[name] = content;
    }
    return files;
}

// Memory follows the store's writes by patching its lists; the files written from it are the bytes
// the tables give when read again, in their order, with the values as stored, also encrypted ones.
TEST_F(SyncFiles, FilesWrittenFromMemoryAreTheBytesOfTheTables)
{
    Course course = m_data->Tables().courses.Get()->at(0);
    course.title = u"5a Maths, second term"_s;
    m_data->UpdateObject(course);
    AppointmentRule rule;
    rule.courseFK = course.id;
    rule.firstDay = rule.lastDay = DateTime(2024, 3, 15);
    rule.startTime = TimeSpan::FromHours(8);
    rule.endTime = TimeSpan::FromHours(9);
    m_data->InsertObject(rule);
    Appointment lesson;
    lesson.appointmentruleFK = rule.id;
    lesson.courseFK = course.id;
    lesson.firstDay = lesson.lastDay = rule.firstDay;
    lesson.startTime = rule.startTime;
    lesson.endTime = rule.endTime;
    m_data->InsertObject(lesson);
    CourseMembership second;
    second.studentFK = 2;
    second.courseFK = course.id;
    m_data->InsertObject(second);
    Contact father;
    father.studentFK = 2;
    father.contactName = u"Father"_s;
    father.contactContent = u"0172"_s;
    father.contactType = u"phone"_s;
    m_data->InsertObject(father);
    Student carl;
    carl.firstName = u"Carl"_s;
    carl.lastName = u"Cramer"_s;
    carl.picture = u"BBBB"_s;
    m_data->InsertObject(carl);
    Contact carlsMother = father;
    carlsMother.studentFK = carl.id;
    carlsMother.contactName = u"Mother"_s;
    m_data->InsertObject(carlsMother);
    // Deleting a student re-reads the lists below it: done before the attendance batch.
    m_data->DeleteObject(carl);
    const std::int32_t firstMembership = m_data->Tables().courseMemberships.Get()->at(0).id;
    // One batch: memory appends its attendance rows from the batch's end, out of key order.
    m_data->BeginTransaction();
    Attendance late;
    late.appointmentFK = lesson.id;
    late.coursemembershipFK = firstMembership;
    late.attendancestatusFK = u"late"_s;
    late.minutesLate = 5;
    m_data->InsertObject(late);
    Attendance absent;
    absent.appointmentFK = lesson.id;
    absent.coursemembershipFK = second.id;
    absent.attendancestatusFK = u"excused_absent"_s;
    absent.remark = u"ill"_s;
    // Marked as made in memory; the stored row knows no such mark.
    absent.IsNew = true;
    m_data->InsertObject(absent);
    m_data->Commit();
    late.remark = u"bus"_s;
    m_data->UpdateObject(late);
    const auto attendances = m_data->Tables().attendances.Get();
    ASSERT_EQ(attendances->size(), 2);
    ASSERT_GT(attendances->at(0).id, attendances->at(1).id) << "the case of rows out of key order";

    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        if (encrypted) {
            Await(m_data->EncryptDatabase());
            Contact aunt = father;
            aunt.contactName = u"Aunt"_s;
            m_data->InsertObject(aunt);
        }
        DbConnection& c = *m_data->Connection();
        const std::optional<MemoryImage> image = m_data->MirroredImage();
        ASSERT_TRUE(image);
        for (const bool anonymize : {false, true}) {
            SCOPED_TRACE(anonymize ? "anonymized" : "as is");
            const std::map<QString, QByteArray> read = TableFiles(c, anonymize);
            EXPECT_EQ(TableFiles(c, anonymize, &*image), read);
            EXPECT_EQ(read.size(), 16u);
        }
    }
}

// Memory refreshed inside an open transaction holds rows a rollback can still take back: the files
// hold only what was committed.
TEST_F(SyncFiles, FilesHoldNoRowOfATransactionStillOpen)
{
    m_data->BeginTransaction();
    Course course;
    course.title = u"Not yet committed"_s;
    course.courseColor = u"#336699"_s;
    m_data->InsertObject(course);
    m_data->InvalidateAll();
    ASSERT_EQ(m_data->Tables().courses.Get()->size(), 2);
    const std::vector<ArchiveEntry> files = Await(m_folders->CreateSyncFiles(false));
    m_data->Rollback();
    for (const ArchiveEntry& file : files) {
        EXPECT_FALSE(file.Data.contains("Not yet committed")) << file.Name.toStdString();
    }
}

// Memory's lists are taken before the students are read on the worker; a change committed in
// between is in the files all the same, and so is everything that goes with it.
TEST_F(SyncFiles, AChangeMadeWhileTheFilesAreWrittenIsInThem)
{
    QSemaphore release;
    // Holds the worker, so that the files are written only after the change below.
    QCoro::Task<int> holding = m_data->AsyncConnection()->Run([&release](DbConnection&) {
        release.acquire();
        return 0;
    });
    QCoro::Task<std::vector<ArchiveEntry>> writing = m_folders->CreateSyncFiles(false);
    Student dora;
    dora.firstName = u"Dora"_s;
    dora.lastName = u"Dahl"_s;
    m_data->InsertObject(dora);
    Contact contact;
    contact.studentFK = dora.id;
    contact.contactName = u"Mother of Dora"_s;
    contact.contactContent = u"0173"_s;
    contact.contactType = u"phone"_s;
    m_data->InsertObject(contact);
    release.release();
    Await(std::move(holding));
    std::map<QString, QByteArray> files;
    for (auto& [name, content] : Await(std::move(writing))) {
        files[name] = content;
    }
    EXPECT_TRUE(files[u"Student.json"_s].contains("Dora"));
    EXPECT_TRUE(files[u"Contact.json"_s].contains("Mother of Dora"));
    EXPECT_EQ(files, TableFiles(*m_data->Connection(), false));
}

// Empty, cut short or some other file: no password can help, so none is asked for; the message
// names the user's file, not the work copy.
TEST_F(SyncFiles, AFileThatIsNoSyncFileIsCalledDamagedUnderTheUsersName)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"shorter than salt and vector", QByteArray(47, 'x')},
        {"no whole cipher blocks", QByteArray(48 + 16 * 20 + 5, 'x')},
        {"a student list", QByteArray("Name;First name\r\nAdler;Anna\r\n")},
    };
    const QByteArray before = FileBytes(DbPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile copy(QDir(TemporaryPath()).filePath(u"localsynccopy.vlsync"_s));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(c.bytes);
        copy.close();
        m_messageBox.shown.clear();
        EXPECT_FALSE(Await(m_backup->Extract(u"localsynccopy.vlsync"_s, false, u"Class 7b.vlsync"_s)));
        ASSERT_EQ(m_messageBox.shown.size(), 1u);
        EXPECT_EQ(m_messageBox.shown[0].title, u"Synchronization failed"_s);
        EXPECT_EQ(m_messageBox.shown[0].message, u"\"Class 7b.vlsync\" is damaged or is not a sync file."_s);
    }
    // One that decrypts but holds no whole archive is damaged too, and said so under the same name.
    const QString cut = Craft(CurrentTableEntries(), u"secret"_s, 300);
    try {
        Await(m_backup->Extract(cut, false, u"Class 7b.vlsync"_s));
        ADD_FAILURE() << "restored";
    } catch (const IoError& e) {
        EXPECT_TRUE(e.Message().startsWith(u"\"Class 7b.vlsync\" is damaged or is not a sync file."_s))
            << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(TemporaryPath())) << e.Message().toStdString();
    }
    Await(m_data->CloseConnection());
    EXPECT_EQ(FileBytes(DbPath()), before);
    Await(m_data->OpenConnection());
}

// A file of whole cipher blocks is judged before it is decrypted: bytes that are no ciphertext are
// no sync file, and a file of another password is called so, also when the cipher's padding check
// lets the wrong password through (one time in 256), where it used to be called damaged.
TEST_F(SyncFiles, ARefusedFileIsCalledAWrongPasswordOnlyWhenItIsOne)
{
    const QByteArray archive = ZipArchive::Write({MetaEntry(1, 18)});
    QByteArray throughThePadding;
    for (int tries = 0; tries < 10000 && throughThePadding.isEmpty(); ++tries) {
        const QByteArray blob = m_encryption.Encrypt(u"another"_s, archive);
        try {
            m_encryption.Decrypt(u"secret"_s, blob);
            throughThePadding = blob;
        } catch (const Error&) {
        }
    }
    ASSERT_FALSE(throughThePadding.isEmpty());
    QByteArray page;
    while (page.size() < 48 + 16 * 64) {
        page += "<html><body>Please sign in</body></html>\n";
    }
    page.truncate(48 + 16 * 64);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    const Case cases[] = {
        {"another password", m_encryption.Encrypt(u"another"_s, archive),
         Resources::RestoreSyncDecryptionNotPossibleMessage()},
        {"another password that passes the padding check", throughThePadding,
         Resources::RestoreSyncDecryptionNotPossibleMessage()},
        {"a web page of whole cipher blocks", page,
         u"\"Class 7b.vlsync\" is not a sync file: it holds no encrypted backup of Vellora. Nothing was restored."_s},
        {"zeros of whole cipher blocks", QByteArray(48 + 16 * 64, '\0'),
         u"\"Class 7b.vlsync\" is not a sync file: it holds no encrypted backup of Vellora. Nothing was restored."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile copy(QDir(TemporaryPath()).filePath(u"handed.vlsync"_s));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(c.bytes);
        copy.close();
        m_messageBox.shown.clear();
        EXPECT_FALSE(Await(m_backup->Extract(u"handed.vlsync"_s, false, u"Class 7b.vlsync"_s)));
        ASSERT_EQ(m_messageBox.shown.size(), 1u);
        EXPECT_EQ(m_messageBox.shown[0].title, u"Synchronization failed"_s);
        EXPECT_EQ(m_messageBox.shown[0].message, c.message);
        EXPECT_EQ(m_fileRestores, 0);
        EXPECT_TRUE(WorkingCopies().isEmpty()) << WorkingCopies().join(u' ').toStdString();
    }
}

// A contact without a name, as old versions wrote them, is left out like the other incomplete
// records; how many of each were left out is said, not dropped without a word.
TEST_F(SyncFiles, IncompleteRecordsAreLeftOutAndSaid)
{
    std::vector<ZipArchive::Entry> entries = CurrentTableEntries();
    for (ZipArchive::Entry& entry : entries) {
        if (entry.Name == u"Contact.json"_s) {
            ASSERT_TRUE(entry.Data.contains("\"contactName\":\"Mother\""));
            entry.Data.replace("\"contactName\":\"Mother\"", "\"contactName\":null");
        }
    }
    entries.push_back(MetaEntry(1, 18));
    const QString name = Craft(entries);
    m_messageBox.shown.clear();
    EXPECT_TRUE(Await(m_backup->Extract(name, false)));
    EXPECT_EQ(Column(*m_data->Connection(), u"SELECT COUNT(*) FROM Contact"_s), QStringList{u"0"_s});
    EXPECT_EQ(Column(*m_data->Connection(), u"SELECT COUNT(*) FROM Student"_s), QStringList{u"2"_s});
    EXPECT_EQ(m_folders->SkippedRecords(), (std::vector<std::pair<QString, int>>{{u"Contact"_s, 1}}));
    ASSERT_EQ(m_messageBox.shown.size(), 1u);
    EXPECT_EQ(m_messageBox.shown[0].title, u"Records left out"_s);
    EXPECT_EQ(m_messageBox.shown[0].message,
              u"The data has been restored, but incomplete records were left out: Contact: 1"_s);
}

// Work files of a run that a crash cut short hold students' data in the clear; the next start
// removes them and nothing else of the temporary folder (logs, crash reports).
TEST_F(SyncFiles, StartUpClearsTheWorkFilesOfUnfinishedRuns)
{
    const QDir temporary(TemporaryPath());
    const auto write = [&](const QString& relative) {
        temporary.mkpath(QFileInfo(relative).path());
        QFile file(temporary.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Adler;Anna");
    };
    for (const QString& leftover :
         {u"unsyncab12cd34.xyz"_s, u"localsyncq1w2e3r4.abc"_s,
          u"vellora-sync-20240315___abcdefgh123.vlsync"_s, u"dbbzz99yy88.qqq"_s,
          u"syncFolderx1y2z3w4.abc/Student.json"_s, u"unsyncFolderk9l8m7n6.abc/metadata"_s,
          u"k2j3h4g5.f6dsyncdownload"_s, u"k2j3h4g5.f6dsyncdownload.Ab12Cd"_s}) {
        write(leftover);
    }
    write(u"log20240315.txt"_s);
    write(u"crash-reports/report.txt"_s);
    Await(m_data->CloseConnection());
    Await(m_data->InitConnection(nullptr));
    EXPECT_EQ(AllFiles(TemporaryPath()), (QStringList{u"crash-reports/report.txt"_s, u"log20240315.txt"_s}));
    EXPECT_EQ(temporary.entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"crash-reports"_s});
}

TEST_F(SyncFiles, PicturesAreReadOnDemandAndKeptInAShortList)
{
    DbConnection& c = *m_data->Connection();
    for (int i = 0; i < 23; ++i) {
        c.Execute(u"INSERT INTO Student (firstName, lastName, picture) VALUES ('S', 'T', ?)"_s,
                  {u"P%1"_s.arg(i)});
    }
    Await(m_data->LoadInMemory());
    const auto students = m_data->Tables().students.Get();
    ASSERT_EQ(students->size(), 25);
    EXPECT_FALSE(students->at(0).picture.has_value());

    EXPECT_EQ(Await(m_data->GetPictureAsync(students->at(0))), u"AAAA"_s);
    EXPECT_EQ(Await(m_data->GetPictureAsync(students->at(0))), u"AAAA"_s);
    EXPECT_EQ(m_data->Tables().recentPictures.Get()->size(), 1);
    for (const Student& student : *students) {
        Await(m_data->GetPictureAsync(student));
    }
    const auto recent = m_data->Tables().recentPictures.Get();
    ASSERT_EQ(recent->size(), 21);
    EXPECT_EQ(recent->last().id, students->last().id);
    EXPECT_EQ(Await(m_data->GetPictureAsync(std::nullopt)), std::nullopt);

    // Changing a picture reloads the students, which empties the list; a deleted picture is the
    // empty text, read from the database on every call.
    m_data->ChangePicture(1, u"BBBB"_s);
    EXPECT_TRUE(m_data->Tables().recentPictures.Get()->isEmpty());
    EXPECT_EQ(Await(m_data->GetPictureAsync(students->at(0))), u"BBBB"_s);
    m_data->DeletePicture(1);
    EXPECT_EQ(Await(m_data->GetPictureAsync(students->at(0))), u""_s);
    EXPECT_EQ(Await(m_data->GetPictureAsync(students->at(0))), u""_s);
    EXPECT_EQ(m_data->Tables().recentPictures.Get()->size(), 2);
    EXPECT_EQ(Column(c, u"SELECT firstName || picture FROM Student WHERE id = 1"_s), QStringList{u"Anna"_s});
}

TEST_F(SyncFiles, AStoreThatGoesWhileReadingEndsItsReadsWithoutTouchingItself)
{
    Await(m_data->LoadInMemory());
    const auto students = m_data->Tables().students.Get();
    ASSERT_FALSE(students->isEmpty());
    // Reads and a reload still on the worker when the store goes, as when a window closes: their
    // answers arrive after it and must end with nothing rather than write into it. A slow job ahead
    // of them on the worker keeps them waiting until the store has gone.
    QCoro::Task<void> ahead = m_data->AsyncConnection()->Run([](DbConnection&) { QThread::msleep(200); });
    QCoro::Task<std::optional<QString>> picture = m_data->GetPictureAsync(students->at(0));
    QCoro::Task<void> loading = m_data->LoadInMemory();
    m_data.reset();
    EXPECT_EQ(Await(std::move(picture)), std::nullopt);
    Await(std::move(loading));
    Await(std::move(ahead));
}

QString PngPicture(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(buffer.data().toBase64());
}

TEST_F(SyncFiles, OptimizingPicturesMakesThumbnailsOrChangesNothing)
{
    DbConnection& c = *m_data->Connection();
    Await(m_data->LoadInMemory());
    const QString before = DumpTables(c);
    // The pictures of the fixture are no images: the first one stops the optimisation.
    EXPECT_THROW(Await(m_data->OptimizePictures()), Error);
    // The progress dialog is closed before the error is shown, not left open behind it.
    EXPECT_EQ(m_closedDialogs, (std::vector<std::pair<int, std::size_t>>{{2, 0}}));
    ASSERT_EQ(m_messageBox.shown.size(), 1u);
    EXPECT_EQ(m_messageBox.shown[0].title, u"Optimizing failed"_s);
    EXPECT_TRUE(m_messageBox.shown[0].message.startsWith(u"The pictures could not be optimized.\n"_s));
    EXPECT_EQ(DumpTables(c), before);
    EXPECT_FALSE(m_settings.m_PicturesOptimized);

    const QString large = PngPicture(400);
    c.Execute(u"UPDATE Student SET picture = ?, demoData = 0 WHERE id = 1"_s, {large});
    c.Execute(u"UPDATE Student SET picture = ?, demoData = 1 WHERE id = 2"_s, {large});
    m_messageBox.shown.clear();
    m_closedDialogs.clear();
    Await(m_data->OptimizePictures());
    EXPECT_TRUE(m_settings.m_PicturesOptimized);
    EXPECT_EQ(m_closedDialogs, (std::vector<std::pair<int, std::size_t>>{{2, 0}}));
    ASSERT_EQ(m_messageBox.shown.size(), 1u);
    EXPECT_EQ(m_messageBox.shown[0].title, u"Optimize pictures"_s);
    EXPECT_TRUE(m_messageBox.shown[0].message.startsWith(u"Optimizing pictures saved you "_s));
    const QString thumbnail = Column(c, u"SELECT picture FROM Student WHERE id = 1"_s).value(0);
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(thumbnail.toLatin1())).size(), QSize(140, 140));
    EXPECT_EQ(Column(c, u"SELECT picture FROM Student WHERE id = 2"_s), QStringList{large});
}

TEST_F(SyncFiles, PicturesCountAsOptimizedOnlyOnceTheBatchCommits)
{
    DbConnection& c = *m_data->Connection();
    c.Execute(u"UPDATE Student SET picture = ?, demoData = 0 WHERE id = 1"_s, {PngPicture(400)});
    c.Execute(u"UPDATE Student SET demoData = 1 WHERE id = 2"_s);
    // The commit fails: a row the optimisation writes leaves a reference that is checked only then.
    c.Execute(u"CREATE TRIGGER BreakCommit AFTER UPDATE ON Student BEGIN "
              "INSERT INTO CourseAncestry (courseId, parentId) VALUES (998, 999); END"_s);
    Await(m_data->LoadInMemory());
    const QString before = DumpTables(c);
    EventCreatorService creator;
    EXPECT_THROW(Await(m_data->AddEvent(creator.CreateEvent(V1::PicturesOptimized()))), Error);
    EXPECT_EQ(DumpTables(c), before);
    EXPECT_FALSE(m_settings.m_PicturesOptimized);

    c.Execute(u"DROP TRIGGER BreakCommit"_s);
    Await(m_data->AddEvent(creator.CreateEvent(V1::PicturesOptimized())));
    EXPECT_TRUE(m_settings.m_PicturesOptimized);
}

// Long work runs on worker threads and, for an event, keeps the transaction of the synchronous
// connection open across its awaits. A command sent meanwhile waits for its end: it is neither
// undone by the long work's rollback after it was reported done, nor written into the open
// transaction from a second thread, nor written beside a conversion of the whole database.
TEST_F(SyncFiles, ACommandSentDuringLongWorkWaitsForItsEnd)
{
    EventCreatorService creator;
    DbConnection& c = *m_data->Connection();
    // A time stored as ticks gives the repair something to rewrite and reload.
    c.Execute(u"INSERT INTO AppointmentRule (id, courseFK, firstDay, lastDay, startTime, endTime) VALUES "
              "(1, 1, '2024-03-15T00:00:00.000', '2024-03-15T00:00:00.000', '288000000000', "
              "'324000000000')"_s);
    c.Execute(u"INSERT INTO Appointment (id, appointmentruleFK, courseFK, firstDay, lastDay, startTime, "
              "endTime) VALUES (1, 1, 1, '2024-03-15T00:00:00.000', '2024-03-15T00:00:00.000', "
              "'08:00:00', '09:00:00')"_s);
    // Enough duplicates that the repair is still at work when the command comes.
    const auto addDuplicates = [&] {
        for (int i = 0; i < 150; ++i) {
            c.Execute(u"INSERT INTO Attendance (appointmentFK, coursemembershipFK, attendancestatusFK, "
                      "minutesLate) VALUES (1, 1, 'present', ?)"_s,
                      {i});
        }
        Await(m_data->LoadInMemory());
    };
    // The message boxes stay open until the event loop has run again.
    m_messageBoxesWait = true;
    Await(m_data->LoadInMemory());
    const QString key = m_data->EncryptionId().value_or(QString());
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        std::function<QCoro::Task<void>(QStringList&)> start;
        bool fails;
    };
    const std::vector<Case> cases = {
        // The fixture's pictures are no images: the optimisation fails and its batch rolls back.
        {"failing picture optimisation", [] {},
         [&](QStringList& ends) {
             return Finish(m_data->AddEvent(creator.CreateEvent(V1::PicturesOptimized())), ends, u"long"_s);
         },
         true},
        {"repair as an event", addDuplicates,
         [&](QStringList& ends) {
             return Finish(m_data->AddEvent(creator.CreateEvent(V1::FixDatabase())), ends, u"long"_s);
         },
         false},
        {"repair from the settings page", addDuplicates,
         [&](QStringList& ends) { return Finish(m_data->FixDatabase(), ends, u"long"_s); }, false},
        {"encrypting the database", [] {},
         [&](QStringList& ends) { return Finish(m_data->EncryptDatabase(), ends, u"long"_s); }, false},
        {"decrypting the database", [] {},
         [&](QStringList& ends) { return Finish(m_data->DecryptDatabase(), ends, u"long"_s); }, false},
    };
    int round = 0;
    for (const Case& work : cases) {
        SCOPED_TRACE(work.name);
        work.prepare();
        const QString name = u"Berta %1"_s.arg(++round);
        QStringList ends;
        QCoro::Task<void> longWork = work.start(ends);
        // Two commands wait; they go in the order they came.
        QCoro::Task<void> firstRename = Finish(
            m_data->AddEvent(creator.CreateEvent(V1::StudentRenamed(1, u"Zoe"_s, u"Adler"_s, std::nullopt))),
            ends, u"first rename"_s);
        QCoro::Task<void> rename = Finish(
            m_data->AddEvent(creator.CreateEvent(V1::StudentRenamed(1, name, u"Adler"_s, std::nullopt))),
            ends, u"rename"_s);
        if (work.fails) {
            EXPECT_THROW(Await(std::move(longWork)), Error);
        } else {
            Await(std::move(longWork));
        }
        Await(std::move(firstRename));
        Await(std::move(rename));
        EXPECT_EQ(ends,
                  (QStringList{work.fails ? u"long failed"_s : u"long"_s, u"first rename"_s, u"rename"_s}));
        const QString stored = Column(c, u"SELECT firstName FROM Student WHERE id = 1"_s).value(0);
        EXPECT_EQ(m_data->IsEncrypted() ? m_encryption.Decrypt(key, stored) : stored, name);
        EXPECT_EQ(m_data->Tables().students.Get()->at(0).firstName, name);
    }
    EXPECT_EQ(Column(c, u"SELECT startTime || '-' || endTime FROM AppointmentRule"_s),
              QStringList{u"08:00:00-09:00:00"_s});
    EXPECT_EQ(m_data->Tables().appointmentRules.Get()->at(0).startTime, TimeSpan::FromHours(8));
    EXPECT_EQ(Column(c, u"SELECT count(*) FROM Attendance"_s), QStringList{u"1"_s});
    EXPECT_EQ(m_data->Tables().attendances.Get()->size(), 1);
}

} // namespace
} // namespace vellora
