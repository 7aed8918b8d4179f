#include "core/databasefile.h"
#include "core/dataservice.h"
#include "core/dbconnection.h"
#include "core/eventcreatorservice.h"
#include "core/schemascripts.h"
#include "fakesettings.h"
#include "storetestsupport.h"

#include "contracts/v1.h"
#include "localization/localizedstrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;
using namespace vellora;
using vellora::test::Column;

namespace {

class DataServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(u"local"_s);
        QDir(dir.path()).mkpath(u"temp"_s);
        settings.m_DataModelVersion = 18;
        settings.m_DemoDataDeleted = true; // the demo school has tests of its own
    }

    StoreEnvironment Environment()
    {
        StoreEnvironment environment;
        environment.localFolder = dir.filePath(u"local"_s);
        environment.temporaryFolder = dir.filePath(u"temp"_s);
        environment.applicationVersion = u"1.2.3.4"_s;
        environment.showMessage = [this](QString caption, QString text) -> QCoro::Task<void> {
            messages << caption + u": "_s + text;
            co_return;
        };
        environment.loadBegins = loadBegins;
        return environment;
    }
    DataService& Service()
    {
        if (!service) {
            service = std::make_unique<DataService>(settings, Environment());
        }
        return *service;
    }
    BackupCallback RecordBackups()
    {
        return [this](QString reason, bool) -> QCoro::Task<void> {
            backups << reason;
            co_return;
        };
    }
    QString Local(const QString& name) const { return dir.filePath(u"local/"_s + name); }
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(Local(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A database as an older version left it: the schema scripts up to that pass.
    void CreateOldDatabase(int pass, const QString& name = u"db"_s)
    {
        QTemporaryDir scratch;
        const QString path = test::CreateSchemaDatabase(scratch, pass);
        ASSERT_TRUE(QFile::copy(path, Local(name)));
    }
    QStringList Query(const QString& sql)
    {
        DbConnection connection(Local(u"db"_s));
        return Column(connection, sql);
    }

    QTemporaryDir dir;
    test::FakeSettings settings;
    std::unique_ptr<DataService> service;
    QStringList messages;
    QStringList backups;
    // Runs on the store's worker as each load begins (see StoreEnvironment::loadBegins).
    std::function<void()> loadBegins;
};

TEST_F(DataServiceTest, ANewDatabaseIsBuiltToTheCurrentSchema)
{
    settings.m_DataModelVersion = 0;
    QSignalSpy initialized(&Service(), &DataService::Initialized);
    test::Await(Service().InitConnection(RecordBackups()));
    EXPECT_EQ(initialized.count(), 1);
    EXPECT_EQ(settings.m_DataModelVersion, 18);
    EXPECT_EQ(settings.m_CurrentVersion, u"1.2.3.4"_s);
    EXPECT_EQ(Service().GetSchemaVersion(), 19);
    EXPECT_TRUE(backups.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(Column(*Service().Connection(), u"PRAGMA foreign_keys"_s), QStringList{u"1"_s});
    EXPECT_EQ(Column(*Service().Connection(), u"PRAGMA journal_mode"_s), QStringList{u"delete"_s});
}

TEST_F(DataServiceTest, AdoptsTheLegacyFileAndMovesAnEmptyFileAside)
{
    struct Case
    {
        const char* name;
        bool legacy;
        std::optional<int> dbPass; // 0: a file of 0 bytes
        bool legacyRemains;
        bool oneAside;
    };
    const Case cases[] = {
        {"only the legacy file: it becomes db", true, std::nullopt, false, false},
        {"both: db is used, the legacy file stays", true, 19, true, false},
        {"an empty db is moved aside", false, 0, false, true},
        {"no file: a new one", false, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.reset();
        QDir local(dir.filePath(u"local"_s));
        local.removeRecursively();
        local.mkpath(u"."_s);
        if (c.legacy) {
            CreateOldDatabase(19, u"ombrix.sqlite"_s);
            DbConnection legacy(Local(u"ombrix.sqlite"_s));
            legacy.Execute(u"INSERT INTO Course (title) VALUES ('from the legacy file')"_s);
        }
        if (c.dbPass == 0) {
            WriteFile(u"db"_s, {});
        } else if (c.dbPass) {
            CreateOldDatabase(*c.dbPass);
        }
        test::Await(Service().InitConnection(RecordBackups()));
        EXPECT_EQ(QFile::exists(Local(u"ombrix.sqlite"_s)), c.legacyRemains);
        const QStringList aside = local.entryList({u"zero_db_*"_s}, QDir::Files);
        EXPECT_EQ(aside.size(), c.oneAside ? 1 : 0);
        if (c.oneAside) {
            EXPECT_TRUE(QRegularExpression(u"^zero_db_[a-z0-9]{11}$"_s).match(aside.value(0)).hasMatch());
        }
        const bool adopted = c.legacy && !c.legacyRemains;
        EXPECT_EQ(Column(*Service().Connection(), u"SELECT count(*) FROM Course"_s),
                  QStringList{adopted ? u"1"_s : u"0"_s});
        EXPECT_EQ(Service().GetSchemaVersion(), 19);
    }
}

// A run killed in the middle of a restore, a replacement or a key-cache save leaves its work copies
// (whole plain copies of the database among them); the next start removes those and nothing else.
TEST_F(DataServiceTest, TheStartRemovesTheWorkCopiesOfAKilledRunAndNothingElse)
{
    CreateOldDatabase(19);
    const QStringList leftovers = {u"seccopy_q7Xz0a1b2c3"_s, u"copy_Ab3dE5gH9jK"_s, u"db.a1B2c3"_s,
                                   u"fieldkeys.Zz9Yy8"_s};
    const QStringList kept = {u"seccopy"_s,   u"copy"_s,      u"db.a1B2c3d"_s,
                              u"db.a1-2c3"_s, u"notes.txt"_s, u"mydb.a1B2c3"_s};
    for (const QString& name : leftovers + kept) {
        WriteFile(name, "plain rows");
    }
    test::Await(Service().InitConnection(RecordBackups()));
    for (const QString& name : leftovers) {
        EXPECT_FALSE(QFile::exists(Local(name))) << name.toStdString();
    }
    for (const QString& name : kept) {
        EXPECT_TRUE(QFile::exists(Local(name))) << name.toStdString();
    }
    EXPECT_TRUE(QFile::exists(Local(u"db"_s)));
    EXPECT_EQ(Service().GetSchemaVersion(), 19);
}

TEST_F(DataServiceTest, AFileLeftInWriteAheadLogModeOpensInRollbackJournalMode)
{
    CreateOldDatabase(19);
    {
        DbConnection other(Local(u"db"_s));
        EXPECT_EQ(Column(other, u"PRAGMA journal_mode=WAL"_s), QStringList{u"wal"_s});
    }
    test::Await(Service().InitConnection(RecordBackups()));
    EXPECT_EQ(Column(*Service().Connection(), u"PRAGMA journal_mode"_s), QStringList{u"delete"_s});
}

// What a kill in the middle of a commit that grows the database leaves: the journal beside the
// file, the first page already telling the new length, the new pages not yet written.
TEST_F(DataServiceTest, ACommitCutShortIsRolledBackAndTheOldDataOpens)
{
    CreateOldDatabase(19);
    {
        DbConnection before(Local(u"db"_s));
        before.Execute(u"INSERT INTO Course (title) VALUES ('kept')"_s);
    }
    const qint64 oldSize = QFileInfo(Local(u"db"_s)).size();
    {
        DbConnection growing(Local(u"db"_s));
        // A small cache makes SQLite write pages of the open transaction into the file.
        growing.Execute(u"PRAGMA cache_size=8"_s);
        growing.Execute(u"BEGIN"_s);
        for (int i = 0; i < 200; ++i) {
            growing.Execute(u"INSERT INTO Course (title) VALUES (?)"_s, {QString(4000, u'x')});
        }
        ASSERT_TRUE(QFile::exists(Local(u"db-journal"_s)));
        ASSERT_GT(QFileInfo(Local(u"db"_s)).size(), oldSize) << "the transaction reached the file";
        ASSERT_TRUE(QFile::copy(Local(u"db"_s), Local(u"crashed"_s)));
        ASSERT_TRUE(QFile::copy(Local(u"db-journal"_s), Local(u"crashed-journal"_s)));
        growing.Execute(u"ROLLBACK"_s);
    }
    ASSERT_TRUE(QFile::remove(Local(u"db"_s)));
    ASSERT_TRUE(QFile::rename(Local(u"crashed"_s), Local(u"db"_s)));
    ASSERT_TRUE(QFile::rename(Local(u"crashed-journal"_s), Local(u"db-journal"_s)));
    {
        QFile crashed(Local(u"db"_s));
        ASSERT_TRUE(crashed.open(QIODevice::ReadWrite));
        QByteArray header = crashed.read(100);
        const quint32 pageSize = (quint32(quint8(header[16])) << 8) | quint32(quint8(header[17]));
        const quint32 newCount = quint32(crashed.size() / pageSize) + 50;
        for (int i = 0; i < 4; ++i) {
            header[28 + i] = char(newCount >> (24 - 8 * i));
            header[92 + i] = header[24 + i];
        }
        crashed.seek(0);
        crashed.write(header);
        ASSERT_TRUE(crashed.resize(oldSize));
    }

    test::Await(Service().InitConnection(RecordBackups()));
    EXPECT_EQ(Column(*Service().Connection(), u"SELECT title FROM Course"_s), QStringList{u"kept"_s});
    EXPECT_FALSE(QFile::exists(Local(u"db-journal"_s)));
}

// What a kill early in a commit leaves: a journal whose header is not written yet, with the old
// content of the first pages. The file never changed; the journal must not stay beside it.
TEST_F(DataServiceTest, AJournalOfACommitThatChangedNothingGoesAtTheStart)
{
    CreateOldDatabase(19);
    {
        DbConnection before(Local(u"db"_s));
        before.Execute(u"INSERT INTO Course (title) VALUES ('kept')"_s);
    }
    QFile journal(Local(u"db-journal"_s));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(QByteArray(512, '\0') + QByteArray("Kontreres ").repeated(400));
    journal.close();

    test::Await(Service().InitConnection(RecordBackups()));
    EXPECT_EQ(Column(*Service().Connection(), u"SELECT title FROM Course"_s), QStringList{u"kept"_s});
    EXPECT_FALSE(QFile::exists(Local(u"db-journal"_s)));
}

TEST_F(DataServiceTest, AFileThatIsNoDatabaseIsReportedAndLeftAlone)
{
    QByteArray valid;
    {
        QTemporaryDir scratch;
        valid = ReadFile(test::CreateSchemaDatabase(scratch));
    }
    QByteArray random(5000, '\0');
    for (int i = 0; i < random.size(); ++i) {
        random[i] = static_cast<char>((i * 7919 + 13) % 251);
    }
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"random bytes", random},
        {"a database cut short", valid.left(valid.size() / 2)},
        {"a header alone", valid.left(100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.reset();
        QFile::remove(Local(u"db"_s));
        WriteFile(u"db"_s, c.bytes);
        QSignalSpy initialized(&Service(), &DataService::Initialized);
        EXPECT_THROW(test::Await(Service().InitConnection(RecordBackups())), DatabaseFileError);
        EXPECT_EQ(initialized.count(), 0);
        EXPECT_EQ(ReadFile(Local(u"db"_s)), c.bytes);
        EXPECT_TRUE(backups.isEmpty());
    }
}

// The store tests' shared start fails the test whose store cannot start: it waited on the failed
// start for good, and such a test hung until its time-out without a word of the error.
TEST(EmptyStore, AStartThatFailsRaisesItsError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(u"db"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(5000, 'x'));
    file.close();
    test::FakeSettings settings;
    EXPECT_THROW(test::StartEmptyStore(dir, settings), DatabaseFileError);
}

// The start loads the database beside its check of the file: only a file that opens without a
// write is read then, and the open after the check takes what was loaded.
TEST_F(DataServiceTest, LoadsAheadOfTheCheckOnlyWhatOpensWithoutAWrite)
{
    struct Case
    {
        const char* name;
        int schemaPass; // 0: no file
        bool journal;
        bool writeAheadLog;
        bool loadsAhead;
    };
    const Case cases[] = {
        {"a current database", 19, false, false, true},
        {"the schema before the last pass", 18, false, false, true},
        {"a schema the open updates", 16, false, false, false},
        {"a journal beside it", 19, true, false, false},
        {"a file in write-ahead log mode", 19, false, true, false},
        {"no file", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.reset();
        backups.clear();
        for (const QString& name : {u"db"_s, u"db-journal"_s, u"db-wal"_s, u"db-shm"_s}) {
            QFile::remove(Local(name));
        }
        if (c.schemaPass > 0) {
            CreateOldDatabase(c.schemaPass);
            DbConnection before(Local(u"db"_s));
            before.Execute(u"INSERT INTO Course (title) VALUES ('kept')"_s);
            if (c.writeAheadLog) {
                EXPECT_EQ(Column(before, u"PRAGMA journal_mode=WAL"_s), QStringList{u"wal"_s});
            }
        }
        // A journal that no commit left behind: SQLite ignores it, the load ahead must not.
        if (c.journal) {
            WriteFile(u"db-journal"_s, QByteArray(512, '\0'));
        }
        const QByteArray file = ReadFile(Local(u"db"_s));

        // What waits for the load to begin (the graphics driver) starts at the open, as without
        // the load ahead, and once.
        QSignalSpy begun(&Service(), &DataService::LoadBegun);
        Service().BeginLoadAhead();
        test::Await(Service().SettleLoadAhead());
        EXPECT_EQ(begun.count(), 0);
        EXPECT_EQ(Service().Connection() != nullptr, c.loadsAhead);
        EXPECT_EQ(ReadFile(Local(u"db"_s)), file) << "nothing is written before the check";
        EXPECT_EQ(QFile::exists(Local(u"db-journal"_s)), c.journal);
        if (c.loadsAhead) {
            ASSERT_EQ(Service().CourseList()->size(), 1);
            EXPECT_EQ(Service().CourseList()->first().title, u"kept"_s);
        }

        QSignalSpy initialized(&Service(), &DataService::Initialized);
        test::Await(Service().InitConnection(RecordBackups()));
        EXPECT_EQ(initialized.count(), 1);
        EXPECT_EQ(begun.count(), 1);
        EXPECT_EQ(Service().CourseList()->size(), c.schemaPass > 0 ? 1 : 0);
        EXPECT_EQ(backups.isEmpty(), c.schemaPass != 16);
        EXPECT_EQ(Column(*Service().Connection(), u"PRAGMA journal_mode"_s), QStringList{u"delete"_s});
    }
}

// The open may begin before the load ahead has its file test back from the worker (a test begun
// late): the load ahead still loads, the open takes what it loaded, and what waits for the load to
// begin (the graphics driver) is told once all the same.
TEST_F(DataServiceTest, TellsTheLoadBegunWhenTheOpenOvertakesTheFileTest)
{
    CreateOldDatabase(19);
    {
        DbConnection before(Local(u"db"_s));
        before.Execute(u"INSERT INTO Course (title) VALUES ('kept')"_s);
    }
    QSignalSpy begun(&Service(), &DataService::LoadBegun);
    QSignalSpy initialized(&Service(), &DataService::Initialized);
    Service().BeginLoadAhead();
    test::Await(Service().InitConnection(RecordBackups()));
    EXPECT_EQ(begun.count(), 1);
    EXPECT_EQ(initialized.count(), 1);
    ASSERT_EQ(Service().CourseList()->size(), 1);
    EXPECT_EQ(Service().CourseList()->first().title, u"kept"_s);
}

// When the open overtakes the load ahead, what waits for the load to begin (the graphics driver)
// is told as the load starts: told only once the load had ended, it began as late as without the
// load ahead. The load waits on its worker until the GUI thread has been told, a few seconds at most.
TEST_F(DataServiceTest, TellsTheLoadBegunWhileTheLoadRunsWhenTheOpenOvertakesTheFileTest)
{
    CreateOldDatabase(19);
    QSemaphore told;
    std::atomic<bool> loadWentOn = false;
    loadBegins = [&told, &loadWentOn] {
        told.tryAcquire(1, 5000);
        loadWentOn = true;
    };
    bool loadHeldWhenTold = false;
    QObject::connect(&Service(), &DataService::LoadBegun, &Service(),
                     [&told, &loadWentOn, &loadHeldWhenTold] {
                         loadHeldWhenTold = !loadWentOn;
                         told.release();
                     });
    QSignalSpy begun(&Service(), &DataService::LoadBegun);
    Service().BeginLoadAhead();
    test::Await(Service().InitConnection(RecordBackups()));
    EXPECT_EQ(begun.count(), 1);
    EXPECT_TRUE(loadHeldWhenTold);
}

// The open after a load ahead leaves the attendances, which the first screen does not show, for a
// read on the worker once the window has shown that screen. Meanwhile the GUI thread's read returns
// at once instead of waiting for them, a worker's read waits for them and sees them all, and a
// write of one waits behind them: applied before, its patch of the held list let the readers go on
// with that one row, and the late read could put back what it had read before the write.
// A current database of one course with one lesson and an attendance of each of its two students.
class LateAttendancesTest : public DataServiceTest
{
protected:
    void SetUp() override
    {
        DataServiceTest::SetUp();
        CreateOldDatabase(19);
        DbConnection before(Local(u"db"_s));
        before.Execute(u"INSERT INTO Course (id, title) VALUES (1, 'kept')"_s);
        before.Execute(
            u"INSERT INTO Student (id, firstName, lastName) VALUES (1, 'Ada', 'L'), (2, 'Bo', 'M')"_s);
        before.Execute(
            u"INSERT INTO CourseMembership (id, courseFK, studentFK) VALUES (1, 1, 1), (2, 1, 2)"_s);
        before.Execute(u"INSERT INTO AppointmentRule (id, courseFK, firstDay, lastDay, startTime, endTime) "
                       "VALUES (1, 1, '2024-03-15T00:00:00.000', '2024-03-15T00:00:00.000', '08:00:00', "
                       "'09:00:00')"_s);
        before.Execute(
            u"INSERT INTO Appointment (id, appointmentruleFK, courseFK, firstDay, lastDay, startTime, "
            "endTime, cancelsLessons) VALUES (1, 1, 1, '2024-03-15T00:00:00.000', "
            "'2024-03-15T00:00:00.000', '08:00:00', '09:00:00', 0)"_s);
        before.Execute(
            u"INSERT INTO Attendance (id, appointmentFK, coursemembershipFK) VALUES (1, 1, 1), (2, 1, 2)"_s);
    }
    // The start's open: loaded beside the check, the attendances left for later and not begun.
    void OpenAsAtTheStart()
    {
        Service().BeginLoadAhead();
        test::Await(Service().InitConnection(RecordBackups()));
        ASSERT_NE(Service().AsyncConnection(), nullptr) << "the store loaded ahead";
        ASSERT_EQ(Service().CourseList()->size(), 1);
        ASSERT_TRUE(Service().AttendancesComing());
        EXPECT_TRUE(Service().Tables().AttendancesLater());
    }
};

TEST_F(LateAttendancesTest, TheAttendancesReadAfterTheOpenHoldNeitherTheGuiThreadNorAWrite)
{
    const int first = 1;
    QSignalSpy attendancesLoaded(&Service(), &DataService::AttendancesLoaded);
    OpenAsAtTheStart();

    // Not begun yet, as before the window's first frame: a read that waited would never end.
    EXPECT_TRUE(Service().AttendanceList()->isEmpty());
    std::atomic<qsizetype> seenOnWorker = -1;
    std::thread reader([this, &seenOnWorker] { seenOnWorker = Service().AttendanceList()->size(); });
    EventCreatorService creator;
    QCoro::Task<DataResult> writing = Service().AddEvent(
        creator.CreateEvent(V1::AttendanceUpdated(1, 1, first, AttendanceStatusEnum::Missing)));
    Service().BeginAttendances();
    try {
        test::Await(std::move(writing));
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the write failed: " << error.what();
    }
    reader.join();
    EXPECT_EQ(seenOnWorker, 2);
    EXPECT_EQ(attendancesLoaded.count(), 1);
    EXPECT_FALSE(Service().AttendancesComing());
    const auto attendances = Service().AttendanceList();
    ASSERT_EQ(attendances->size(), 2);
    const QString missing = AttendanceStatusExtensions::GetDBId(AttendanceStatusEnum::Missing);
    for (const Attendance& attendance : *attendances) {
        SCOPED_TRACE(attendance.id);
        EXPECT_EQ(attendance.attendancestatusFK == missing, attendance.id == first);
    }
    EXPECT_EQ(Query(u"SELECT attendancestatusFK FROM Attendance WHERE id = %1"_s.arg(first)),
              QStringList{missing});
    EXPECT_FALSE(Service().Tables().AttendancesLater());
    test::Await(Service().AttendancesIn());
}

// The sync files are made from memory when it is an image of the database: while the attendances
// are still coming it is none, and the files are read from the database, attendances and all.
TEST_F(LateAttendancesTest, MemoryIsNoImageOfTheDatabaseUntilTheAttendancesAreIn)
{
    OpenAsAtTheStart();
    EXPECT_FALSE(Service().MirroredImage().has_value());
    Service().BeginAttendances();
    test::Await(Service().AttendancesIn());
    const std::optional<MemoryImage> image = Service().MirroredImage();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->attendances->size(), 2);
}

// A close while the attendances are still coming (a backup, a restore, the window's close) waits
// for their read; the next open, as after a restore that starts again, reads them once more and
// lets the writes go on, instead of holding them behind a read that never begins.
TEST_F(LateAttendancesTest, ACloseWaitsForTheAttendancesAndTheNextOpenReadsThemAgain)
{
    OpenAsAtTheStart();
    QCoro::Task<void> closing = Service().CloseConnection();
    Service().BeginAttendances();
    test::Await(std::move(closing));
    EXPECT_FALSE(Service().AttendancesComing());
    EXPECT_EQ(Service().AttendanceList()->size(), 2);
    EXPECT_EQ(Service().Connection(), nullptr);

    {
        DbConnection between(Local(u"db"_s));
        between.Execute(u"INSERT INTO Attendance (id, appointmentFK, coursemembershipFK) VALUES (3, 1, 1)"_s);
    }
    OpenAsAtTheStart();
    EXPECT_TRUE(Service().AttendanceList()->isEmpty()) << "none of the last open's rows on the GUI thread";
    Service().BeginAttendances();
    test::Await(Service().AttendancesIn());
    EXPECT_FALSE(Service().AttendancesComing());
    EXPECT_EQ(Service().AttendanceList()->size(), 3);
    EventCreatorService creator;
    test::Await(
        Service().AddEvent(creator.CreateEvent(V1::AttendanceUpdated(1, 1, 1, AttendanceStatusEnum::Late))));
    EXPECT_EQ(Query(u"SELECT attendancestatusFK FROM Attendance WHERE id = 1"_s),
              QStringList{AttendanceStatusExtensions::GetDBId(AttendanceStatusEnum::Late)});
    test::Await(Service().CloseConnection());
}

// The store goes while the attendances are still coming, before their read began or during it
// (a start that failed, a test's end): nothing is left waiting, nothing runs on what went.
TEST_F(LateAttendancesTest, AStoreThatGoesWhileTheAttendancesComeLeavesNothingBehind)
{
    for (const bool begun : {false, true}) {
        SCOPED_TRACE(begun ? "read begun" : "read not begun");
        OpenAsAtTheStart();
        if (begun) {
            Service().BeginAttendances();
        }
        service.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The check refused the file: what was loaded beside it is dropped and the store closed, as if
// nothing had been read, and an open after a restore loads anew.
TEST_F(DataServiceTest, DropsWhatItLoadedAheadAndOpensAnew)
{
    CreateOldDatabase(19);
    Service().BeginLoadAhead();
    test::Await(Service().DropLoadedAhead());
    EXPECT_EQ(Service().Connection(), nullptr);
    EXPECT_EQ(Service().AsyncConnection(), nullptr);
    {
        DbConnection restored(Local(u"db"_s));
        restored.Execute(u"INSERT INTO Course (title) VALUES ('restored')"_s);
    }
    QSignalSpy initialized(&Service(), &DataService::Initialized);
    test::Await(Service().InitConnection(RecordBackups()));
    EXPECT_EQ(initialized.count(), 1);
    ASSERT_EQ(Service().CourseList()->size(), 1);
    EXPECT_EQ(Service().CourseList()->first().title, u"restored"_s);
}

// The file's test of a start has ended when the load ahead begins (see DataService::TestFileAhead).
QCoro::Task<bool> OpensWithoutWrite()
{
    co_return true;
}

// With its file test done, the load ahead opens and loads on its worker while the caller's thread
// is busy (at a start, showing the splash): the load waited for that thread to come back from the
// worker's open before it began.
TEST_F(DataServiceTest, TheLoadAheadBeginsWhileTheCallersThreadIsBusy)
{
    CreateOldDatabase(19);
    {
        DbConnection before(Local(u"db"_s));
        before.Execute(u"INSERT INTO Course (title) VALUES ('kept')"_s);
    }
    QSemaphore begun;
    loadBegins = [&begun] { begun.release(); };
    Service().BeginLoadAhead(OpensWithoutWrite());
    // Blocks this thread: no event is handled until the load has begun or the wait gave up.
    EXPECT_TRUE(begun.tryAcquire(1, 5000));
    test::Await(Service().SettleLoadAhead());
    ASSERT_NE(Service().AsyncConnection(), nullptr);
    EXPECT_TRUE(Service().AsyncConnection()->IsOpen());
    QSignalSpy initialized(&Service(), &DataService::Initialized);
    test::Await(Service().InitConnection(RecordBackups()));
    EXPECT_EQ(initialized.count(), 1);
    ASSERT_EQ(Service().CourseList()->size(), 1);
    EXPECT_EQ(Service().CourseList()->first().title, u"kept"_s);
}

// The store may go while its load ahead still fills the lists on the worker (the window closed at
// the splash): it waits for the worker before its lists go.
TEST_F(DataServiceTest, GoesWhileItsLoadAheadRuns)
{
    CreateOldDatabase(19);
    QSemaphore inLoad;
    loadBegins = [&inLoad] {
        inLoad.release();
        QThread::msleep(100);
    };
    Service().BeginLoadAhead(OpensWithoutWrite());
    ASSERT_TRUE(inLoad.tryAcquire(1, 5000));
    // AddressSanitizer reports the worker's writes into lists already freed.
    service.reset();
    // The load ahead's awaiter learns that the store has gone.
    QEventLoop settling;
    QTimer::singleShot(50, &settling, &QEventLoop::quit);
    settling.exec();
}

// A page that no read at start meets (an index's) is found by the check of every page, so that
// the start refuses the file before anything is written over the damage.
TEST(DatabaseFile, CheckPagesRefusesADatabaseWithOneDamagedPage)
{
    QTemporaryDir scratch;
    const QString path = test::CreateSchemaDatabase(scratch);
    EXPECT_NO_THROW(DatabaseFile::CheckPages(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray header = file.read(100);
    const int pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
    const qint64 pages = file.size() / pageSize;
    ASSERT_GT(pages, 4);
    // The page of an index, which every query of the start passes by.
    DbConnection reader(path, DbConnection::ReadWrite);
    const qint64 indexPage =
        reader
            .ExecuteScalar(
                u"SELECT rootpage FROM sqlite_master WHERE type = 'index' ORDER BY rootpage DESC"_s)
            .value_or(QVariant())
            .toLongLong();
    ASSERT_GT(indexPage, 1);
    file.seek((indexPage - 1) * pageSize);
    file.write(QByteArray(pageSize, 'Z'));
    file.close();
    EXPECT_NO_THROW(DatabaseFile::CheckIsDatabase(path)) << "the header and the size are whole";
    EXPECT_THROW(DatabaseFile::CheckPages(path), DatabaseFileError);
}

TEST(DatabaseFile, CheckIsProgramDatabaseRefusesAnotherProgramsDatabase)
{
    QTemporaryDir scratch;
    EXPECT_NO_THROW(DatabaseFile::CheckIsProgramDatabase(test::CreateSchemaDatabase(scratch)));
    const QString foreign = QDir(scratch.path()).filePath(u"notes.sqlite"_s);
    {
        DbConnection other(foreign);
        other.Execute(u"CREATE TABLE Note (id INTEGER PRIMARY KEY, body TEXT)"_s);
        other.Execute(u"CREATE TABLE Course (id INTEGER PRIMARY KEY, name TEXT)"_s);
    }
    EXPECT_NO_THROW(DatabaseFile::CheckPages(foreign)) << "a sound file";
    EXPECT_THROW(DatabaseFile::CheckIsProgramDatabase(foreign), DatabaseFileError);
}

TEST(DatabaseFile, KeepAsideCopiesTheFileUnderADatedNameAndNeverOverAnEarlierCopy)
{
    QTemporaryDir scratch;
    const QString path = QDir(scratch.path()).filePath(u"db"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("damaged");
    file.close();
    // The hour that a change to summer time skips: the name is the clock's, not the zone's.
    const DateTime now(2026, 3, 29, 2, 30, 5, 0, DateTimeKind::Local);
    const QString first = DatabaseFile::KeepAside(path, now);
    const QString second = DatabaseFile::KeepAside(path, now);
    EXPECT_EQ(QFileInfo(first).fileName(), u"db-damaged-20260329-023005"_s);
    EXPECT_EQ(QFileInfo(second).fileName(), u"db-damaged-20260329-023005 (2)"_s);
    for (const QString& kept : {path, first, second}) {
        QFile copy(kept);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << kept.toStdString();
        EXPECT_EQ(copy.readAll(), QByteArray("damaged"));
    }
    // The start's clean-up of work copies leaves it alone.
    DatabaseFile::Prepare(scratch.path());
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
}

TEST_F(DataServiceTest, UpdatesAnOlderSchemaAfterTheBackup)
{
    struct Case
    {
        int schemaPass;
        int settingsVersion;
        const char* backupReason; // empty: no update runs
        bool updateMessage;
    };
    const Case cases[] = {
        {16, 16, "dbupdate_from_16_to_18", true},
        {18, 18, "", false},
        {19, 18, "", false},
        {14, 14, "dbupdate_from_14_to_18", true},
        // No schema row and nothing that tells a version: the setting stands in.
        {5, 0, "dbupdate_from_0_to_18", false},
        // The tables tell the version even when the setting does not.
        {10, 0, "dbupdate_from_10_to_18", true},
        {13, 10, "dbupdate_from_13_to_18", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schemaPass);
        service.reset();
        backups.clear();
        messages.clear();
        QFile::remove(Local(u"db"_s));
        CreateOldDatabase(c.schemaPass);
        settings.m_DataModelVersion = c.settingsVersion;
        test::Await(Service().InitConnection(RecordBackups()));
        const QString reason = QString::fromUtf8(c.backupReason);
        EXPECT_EQ(backups, reason.isEmpty() ? QStringList() : QStringList{reason});
        EXPECT_EQ(messages.size(), c.updateMessage ? 1 : 0) << messages.join(u'\n').toStdString();
        EXPECT_EQ(settings.m_DataModelVersion, 18);
        EXPECT_EQ(Service().GetSchemaVersion(), c.schemaPass == 18 ? 18 : 19);
    }
}

TEST_F(DataServiceTest, TheUpdateMessageIsInTheCurrentLanguage)
{
    struct Case
    {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"en",
         "Database update: Make sure to update Vellora on all devices to be able to synchronize your data."},
        {"de", "Datenbank aktualisiert: Denke daran, auf allen Geräten das neueste Update für Vellora zu "
               "installieren, um weiterhin zwischen den Apps Daten synchronisieren zu können."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        service.reset();
        messages.clear();
        QFile::remove(Local(u"db"_s));
        CreateOldDatabase(16);
        settings.m_DataModelVersion = 16;
        LocalizedStrings::SetLanguage(QString::fromUtf8(c.code));
        test::Await(Service().InitConnection(RecordBackups()));
        LocalizedStrings::SetLanguage(u"en"_s);
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
    }
}

// The rows of an older version, written in the shape of its tables.
void FillVersion10(DbConnection& c)
{
    const char* rows[] = {
        "INSERT INTO Course (id, title, courseColor) VALUES (1, 'Math', '#ff99cc00')",
        "INSERT INTO Student (id, firstName, lastName, remark) VALUES (1, 'Ada', 'Lovelace', 'likes "
        "numbers')",
        "INSERT INTO Student (id, firstName, lastName) VALUES (2, 'Alan', 'Turing')",
        "INSERT INTO Contact (id, studentFK, contactName, contactContent, contactType) VALUES (1, 1, "
        "'Mother', '', 'phone')",
        "INSERT INTO CourseMembership (id, courseFK, studentFK) VALUES (1, 1, 1)",
        "INSERT INTO CourseMembership (id, courseFK, studentFK) VALUES (2, 1, 2)",
        // Weekly lessons on Mondays 08:00 to 09:00 in room R1.
        "INSERT INTO AppointmentRule (id, courseFK, room, startsAt, endsAt, repetitiontypeFK, repetitions) "
        "VALUES (1, 1, 'R1', '2014-02-03 08:00:00', '2014-02-03 09:00:00', 'REPEAT_WEEKLY', 2)",
        "INSERT INTO Appointment (id, appointmentruleFK, generation, startsAt, endsAt, descriptionShort) "
        "VALUES (1, 1, 0, '2014-02-03 08:00:00', '2014-02-03 09:00:00', 'Fractions')",
        "INSERT INTO Appointment (id, appointmentruleFK, generation, cancellation, startsAt, endsAt) "
        "VALUES (2, 1, 1, 'Sickness', '2014-02-10 08:00:00', '2014-02-10 09:00:00')",
        "INSERT INTO Appointment (id, appointmentruleFK, generation, room, startsAt, endsAt, preparations) "
        "VALUES (3, 1, 2, 'R2', '2014-02-17 08:00:00', '2014-02-17 09:00:00', 'Copies')",
        // A holiday series without course, all day from 1 to 5 March.
        "INSERT INTO AppointmentRule (id, title, startsAt, endsAt, repetitiontypeFK, cancelsLessons) "
        "VALUES (2, 'Holidays', '2014-03-01 00:00:00', '2014-03-05 00:00:00', 'REPEAT_NONE', 1)",
        "INSERT INTO Appointment (id, appointmentruleFK, startsAt, endsAt) VALUES (4, 2, '2014-03-01 "
        "00:00:00', '2014-03-05 00:00:00')",
        // An attendance that carries nothing, one that does, and an empty one a grade points to.
        "INSERT INTO Attendance (id, appointmentFK, coursemembershipFK) VALUES (1, 1, 1)",
        "INSERT INTO Attendance (id, appointmentFK, coursemembershipFK, attendancestatusFK, minutesLate) "
        "VALUES (2, 1, 2, 'late', 5)",
        "INSERT INTO Attendance (id, appointmentFK, coursemembershipFK, remark) VALUES (3, 3, 1, '')",
        "INSERT INTO GradingCriteria (id, courseFK, gradingsystemFK, title, weight, isCategory) VALUES (1, "
        "1, 'de_eins_bis_sechs', 'Final', 1, 1)",
        "INSERT INTO GradingCriteria (id, gradingsystemFK, gradingcriteriaFK, title, weight, isCategory) "
        "VALUES (2, 'de_eins_bis_sechs', 1, 'Test 1', 1, 0)",
        "INSERT INTO GradingRecord (id, gradingcriteriaFK, coursemembershipFK, attendanceFK, grade) VALUES "
        "(1, 2, 1, 3, 2)",
        "INSERT INTO GradingRecord (id, gradingcriteriaFK, coursemembershipFK, grade) VALUES (2, 2, 2, 4)",
    };
    for (const char* row : rows) {
        c.Execute(QString::fromUtf8(row));
    }
}

TEST_F(DataServiceTest, MigratedAllDayLessonsHitTheirDay)
{
    CreateOldDatabase(10);
    {
        DbConnection c(Local(u"db"_s));
        FillVersion10(c);
        // An all-day lesson of the weekly rule, from one midnight to the next.
        c.Execute(u"INSERT INTO Appointment (id, appointmentruleFK, generation, startsAt, endsAt) "
                  "VALUES (5, 1, 3, '2014-02-24 00:00:00', '2014-02-25 00:00:00')"_s);
    }
    settings.m_DataModelVersion = 10;
    test::Await(Service().InitConnection(RecordBackups()));
    const auto appointments = *Service().Tables().appointments.Get();
    const auto lesson = std::find_if(appointments.begin(), appointments.end(),
                                     [](const Appointment& a) { return a.id == 5; });
    ASSERT_NE(lesson, appointments.end());
    EXPECT_TRUE(lesson->isAllDay);
    EXPECT_EQ(lesson->courseFK, 1);
    EXPECT_TRUE(lesson->HitsDate(DateTime(2014, 2, 24)));
    EXPECT_TRUE(lesson->HitsDate(DateTime(2014, 2, 24, 15, 0, 0)));
    EXPECT_FALSE(lesson->HitsDate(DateTime(2014, 2, 25)));
    EXPECT_EQ(Service().GetAppointments(DateTime(2014, 2, 24), false).size(), 1);
}

TEST_F(DataServiceTest, TheGradeMigrationKeepsADateTheRowHolds)
{
    // Rows that have their date already: the block of pass 18 run over them again (a database
    // whose version could not be told) must not give them the day of the migration.
    CreateOldDatabase(19);
    {
        DbConnection c(Local(u"db"_s));
        for (const char* row : {
                 "INSERT INTO Course (id, title) VALUES (1, 'Math')",
                 "INSERT INTO Student (id, firstName, lastName) VALUES (1, 'Ada', 'Lovelace')",
                 "INSERT INTO CourseMembership (id, courseFK, studentFK) VALUES (1, 1, 1)",
                 "INSERT INTO GradingCriteria (id, courseFK, gradingsystemFK, title, weight, isCategory) "
                 "VALUES (1, 1, 'de_eins_bis_sechs', 'Test', 1, 0)",
                 "INSERT INTO GradingRecord (id, gradingcriteriaFK, coursemembershipFK, grade, date, "
                 "studentFk) "
                 "VALUES (1, 1, 1, 2, '2023-11-05T00:00:00.000', 1)",
             }) {
            c.Execute(QString::fromUtf8(row));
        }
        SchemaScripts scripts;
        SchemaScripts::ExecuteLines(c, scripts.GenerateExecutionLinesFromFile(false, 18, 18, false, {}),
                                    std::nullopt);
    }
    EXPECT_EQ(Query(u"SELECT date || ' ' || studentFk FROM GradingRecord"_s),
              QStringList{u"2023-11-05T00:00:00.000 1"_s});
}

TEST_F(DataServiceTest, AnOlderDatabaseKeepsItsDataThroughTheUpdate)
{
    struct Case
    {
        int pass;
        int settingsVersion;
    };
    // Version 10 with the setting and without (the tables tell), and the same rows at version 15.
    const Case cases[] = {{10, 10}, {10, 0}, {15, 15}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pass);
        service.reset();
        QFile::remove(Local(u"db"_s));
        CreateOldDatabase(10);
        {
            DbConnection c(Local(u"db"_s));
            FillVersion10(c);
            if (test.pass > 10) {
                SchemaScripts scripts;
                SchemaScripts::ExecuteLines(
                    c, scripts.GenerateExecutionLinesFromFile(false, 11, test.pass, false, {}), 10);
            }
        }
        settings.m_DataModelVersion = test.settingsVersion;
        test::Await(Service().InitConnection(RecordBackups()));
        EXPECT_EQ(Service().GetSchemaVersion(), 19);
        const QStringList expectedBackups{u"dbupdate_from_%1_to_18"_s.arg(test.pass == 10 ? 10 : 15)};
        EXPECT_EQ(backups, expectedBackups);
        backups.clear();

        const QStringList expectations[][2] = {
            {{u"SELECT id || ' ' || firstDay || ' ' || lastDay || ' ' || startTime || ' ' || endTime || ' ' "
              u"|| frequency "
              "|| ' ' || isAllDay || ' ' || cancelsLessons || ' ' || ifnull(room, '') FROM AppointmentRule ORDER BY id"_s},
             {u"1 2014-02-03T00:00:00.000 2014-02-17T00:00:00.000 08:00:00 09:00:00 4 0 0 R1"_s,
              u"2 2014-03-01T00:00:00.000 2014-03-05T00:00:00.000 00:00:00 00:00:00 1 1 1 "_s}},
            {{u"SELECT id || ' ' || firstDay || ' ' || lastDay || ' ' || startTime || '-' || endTime || ' ' "
              u"|| isCancelled "
              "|| ' ' || isDisconnected || ' ' || isAllDay || ' ' || ifnull(courseFK, '-') || ' ' || "
              "ifnull(room, '-') || ' ' "
              "|| ifnull(descriptionShort, '-') || ' ' || ifnull(preparations, '-') FROM Appointment ORDER BY id"_s},
             {u"1 2014-02-03T00:00:00.000 2014-02-03T00:00:00.000 08:00:00-09:00:00 0 0 0 1 R1 Fractions -"_s,
              u"2 2014-02-10T00:00:00.000 2014-02-10T00:00:00.000 08:00:00-09:00:00 1 0 0 1 R1 - -"_s,
              u"3 2014-02-17T00:00:00.000 2014-02-17T00:00:00.000 08:00:00-09:00:00 0 1 0 1 R2 - Copies"_s,
              u"4 2014-03-01T00:00:00.000 2014-03-05T00:00:00.000 00:00:00-00:00:00 0 0 1 - - - -"_s}},
            // The empty attendance is gone; the graded one stays.
            {{u"SELECT id FROM Attendance ORDER BY id"_s}, {u"2"_s, u"3"_s}},
            {{u"SELECT id || ' ' || date || ' ' || studentFk || ' ' || grade FROM GradingRecord WHERE id = 1"_s},
             {u"1 2014-02-17T00:00:00.000 1 2"_s}},
            {{u"SELECT studentFk || ' ' || substr(date, 1, 10) FROM GradingRecord WHERE id = 2"_s},
             {u"2 "_s + DateTime::Today().ToString(u"yyyy'-'MM'-'dd")}},
            {{u"SELECT ifnull(remark, '-') || ' ' || gender FROM Student ORDER BY id"_s},
             {u"likes numbers 0"_s, u"- 0"_s}},
            {{u"SELECT title || ' ' || isHidden FROM Course"_s}, {u"Math 0"_s}},
            {{u"SELECT count(*) FROM BlockerEvents"_s}, {u"1"_s}},
        };
        for (const auto& [query, rows] : expectations) {
            EXPECT_EQ(Column(*Service().Connection(), query.first()), rows) << query.first().toStdString();
        }
        EXPECT_EQ(Column(*Service().Connection(), u"PRAGMA foreign_key_check"_s), QStringList());
    }
}

TEST_F(DataServiceTest, AFailedUpdateLeavesTheDatabaseAsItWas)
{
    CreateOldDatabase(17);
    {
        // A grade whose membership is gone: the grade migration cannot find its student.
        DbConnection c(Local(u"db"_s));
        c.Execute(u"PRAGMA foreign_keys = OFF"_s);
        c.Execute(u"INSERT INTO Course (id, title) VALUES (1, 'Math')"_s);
        c.Execute(u"INSERT INTO GradingCriteria (id, courseFK, gradingsystemFK, title, weight, isCategory) "
                  "VALUES (1, 1, 'de_eins_bis_sechs', 'Final', 1, 1)"_s);
        c.Execute(
            u"INSERT INTO GradingRecord (id, gradingcriteriaFK, coursemembershipFK, grade) VALUES (1, 1, 99, 2)"_s);
    }
    settings.m_DataModelVersion = 17;
    const QByteArray before = ReadFile(Local(u"db"_s));
    QSignalSpy initialized(&Service(), &DataService::Initialized);
    EXPECT_THROW(test::Await(Service().InitConnection(RecordBackups())), ScriptError);
    EXPECT_EQ(initialized.count(), 0);
    EXPECT_EQ(backups, QStringList{u"dbupdate_from_17_to_18"_s});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages.first().startsWith(u"Database migration error: Migration from version 17 to 18 failed."_s))
        << messages.first().toStdString();
    EXPECT_EQ(settings.m_DataModelVersion, 17);
    test::Await(Service().CloseConnection());
    EXPECT_EQ(ReadFile(Local(u"db"_s)), before);
}

TEST_F(DataServiceTest, DeleteDatabaseLeavesAnEmptyCurrentSchema)
{
    test::Await(Service().InitConnection(RecordBackups()));
    Service().Connection()->Execute(u"INSERT INTO Course (title) VALUES ('Math')"_s);
    test::Await(Service().DeleteDatabase());
    EXPECT_TRUE(settings.m_DatabaseHasBeenDeleted);
    EXPECT_EQ(Column(*Service().Connection(), u"SELECT count(*) FROM Course"_s), QStringList{u"0"_s});
    EXPECT_EQ(Service().GetSchemaVersion(), 19);
}

TEST_F(DataServiceTest, ResetBuildsBesideDbAndReconnectDropsTheWorkFile)
{
    test::Await(Service().InitConnection(RecordBackups()));
    Service().Connection()->Execute(u"INSERT INTO Course (title) VALUES ('Math')"_s);
    const QString name = test::Await(Service().ResetConnection(12));
    EXPECT_EQ(name, u"db-restore"_s);
    // The new file has the schema of version 12: no Metadata rows yet, students without gender.
    EXPECT_EQ(Column(*Service().Connection(), u"SELECT count(*) FROM Metadata"_s), QStringList{u"0"_s});
    EXPECT_EQ(Column(*Service().Connection(),
                     u"SELECT count(*) FROM pragma_table_info('Student') WHERE name = 'gender'"_s),
              QStringList{u"0"_s});
    // "db" is the teacher's database all the while, and no copy of it lies in the temporary folder.
    EXPECT_EQ(Query(u"SELECT title FROM Course"_s), QStringList{u"Math"_s});
    EXPECT_TRUE(QDir(dir.filePath(u"temp"_s)).isEmpty());
    test::Await(Service().ReconnectToDBBackup(name));
    EXPECT_EQ(Column(*Service().Connection(), u"SELECT title FROM Course"_s), QStringList{u"Math"_s});
    EXPECT_FALSE(QFile::exists(Local(name)));

    // A name that is not in the temporary folder reopens the current file unchanged.
    test::Await(Service().ReconnectToDBBackup(u"dbbnothere.abc"_s));
    EXPECT_EQ(Column(*Service().Connection(), u"SELECT title FROM Course"_s), QStringList{u"Math"_s});
}

TEST_F(DataServiceTest, FinishRestoreMakesTheRestoredFileTheDatabase)
{
    test::Await(Service().InitConnection(RecordBackups()));
    Service().Connection()->Execute(u"INSERT INTO Course (title) VALUES ('Math')"_s);
    test::Await(Service().ResetConnection(19));
    Service().Connection()->Execute(u"INSERT INTO Course (title) VALUES ('Restored')"_s);
    test::Await(Service().FinishRestore());
    EXPECT_EQ(Column(*Service().Connection(), u"SELECT title FROM Course"_s), QStringList{u"Restored"_s});
    EXPECT_EQ(Query(u"SELECT title FROM Course"_s), QStringList{u"Restored"_s});
    EXPECT_FALSE(QFile::exists(Local(u"db-restore"_s)));
    // Nothing is left to give up: a later reconnect keeps the restored database.
    test::Await(Service().ReconnectToDBBackup(u"db-restore"_s));
    EXPECT_EQ(Column(*Service().Connection(), u"SELECT title FROM Course"_s), QStringList{u"Restored"_s});
}

TEST_F(DataServiceTest, ACopyThatCannotBePutBackIsReportedAndDbStays)
{
    test::Await(Service().InitConnection(RecordBackups()));
    Service().Connection()->Execute(u"INSERT INTO Course (title) VALUES ('Math')"_s);
    // A "copy" that cannot be read: the old code deleted "db" first and reopened an empty file.
    ASSERT_TRUE(QDir(dir.filePath(u"temp"_s)).mkdir(u"dbbunread.abc"_s));
    EXPECT_THROW(test::Await(Service().ReconnectToDBBackup(u"dbbunread.abc"_s)), IoError);
    ASSERT_NE(Service().Connection(), nullptr);
    EXPECT_EQ(Column(*Service().Connection(), u"SELECT title FROM Course"_s), QStringList{u"Math"_s});
}

TEST_F(DataServiceTest, ANewerDataModelIsRefusedAndDbStays)
{
    test::Await(Service().InitConnection(RecordBackups()));
    Service().Connection()->Execute(u"INSERT INTO Course (title) VALUES ('Math')"_s);
    try {
        test::Await(Service().ResetConnection(SchemaScripts::LastSchemaVersion + 1));
        ADD_FAILURE() << "a newer data model was accepted";
    } catch (const NewerDataModelError& e) {
        EXPECT_TRUE(e.Message().contains(u"newer version"_s)) << e.Message().toStdString();
    }
    // A database restored from a backup of a newer version is not relabelled as ours.
    Service().Connection()->Execute(u"UPDATE Metadata SET content = '20' WHERE title = 'schema'"_s);
    EXPECT_THROW(test::Await(Service().UpdateDB(nullptr, true, 20)), NewerDataModelError);
    EXPECT_EQ(Column(*Service().Connection(), u"SELECT content FROM Metadata WHERE title = 'schema'"_s),
              QStringList{u"20"_s});
    EXPECT_EQ(Column(*Service().Connection(), u"SELECT title FROM Course"_s), QStringList{u"Math"_s});
    EXPECT_FALSE(QFile::exists(Local(u"db-restore"_s)));
}

TEST_F(DataServiceTest, TheNextStartRemovesTheWorkFileOfAnUnfinishedRestore)
{
    test::Await(Service().InitConnection(RecordBackups()));
    Service().Connection()->Execute(u"INSERT INTO Course (title) VALUES ('Math')"_s);
    test::Await(Service().CloseConnection());
    WriteFile(u"db-restore"_s, "half a database");
    WriteFile(u"db-restore-journal"_s, "its journal");
    service.reset();
    test::Await(Service().InitConnection(RecordBackups()));
    EXPECT_FALSE(QFile::exists(Local(u"db-restore"_s)));
    EXPECT_FALSE(QFile::exists(Local(u"db-restore-journal"_s)));
    EXPECT_EQ(Column(*Service().Connection(), u"SELECT title FROM Course"_s), QStringList{u"Math"_s});
}

TEST_F(DataServiceTest, ResetWithoutAFileBuildsTheSchemaAndAnswersNoName)
{
    test::Await(Service().OpenConnection());
    test::Await(Service().CloseConnection());
    QFile::remove(Local(u"db"_s));
    EXPECT_EQ(test::Await(Service().ResetConnection(19)), QString());
    EXPECT_EQ(Column(*Service().Connection(), u"SELECT content FROM Metadata WHERE title = 'schema'"_s),
              QStringList{u"19"_s});
}

} // namespace
