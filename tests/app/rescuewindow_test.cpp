// The real program on a database that cannot be used: the start offers the backups of the backup
// folder (or, without any, a file handed to the program), a restore keeps the damaged file aside
// and the program starts on the restored data.

#include "programwindow.h"

#include "contracts/ibackupservice.h"
#include "contracts/iencryptionservice.h"
#include "core/backupservice.h"
#include "core/databasefile.h"
#include "core/dataservice.h"
#include "core/dbconnection.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "platform/localfilewrapper.h"
#include "viewmodels/shell/startuprescueviewmodel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

struct Damage
{
    const char* name;
    std::function<void(const QString& db)> apply;
};

const Damage Damages[] = {
    {"HalfCut",
     [](const QString& db) {
         const QByteArray bytes = ReadAll(db);
         WriteAll(db, bytes.left(bytes.size() / 2));
     }},
    {"RandomBytes",
     [](const QString& db) {
         QByteArray bytes(static_cast<int>(QFileInfo(db).size()), '\0');
         for (int i = 0; i < bytes.size(); ++i) {
             bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
         }
         WriteAll(db, bytes);
     }},
    {"Text",
     [](const QString& db) {
         WriteAll(db, QByteArray("Dear teacher,\nthis is no database.\n").repeated(300));
     }},
    {"ForeignDatabase",
     [](const QString& db) {
         QFile::remove(db);
         DbConnection other(db);
         other.Execute(u"CREATE TABLE Note (id INTEGER PRIMARY KEY, body TEXT)"_s);
         other.Execute(u"INSERT INTO Note (body) VALUES ('not a course book')"_s);
     }},
    {"OneDamagedPage",
     [](const QString& db) {
         // The page of an index: no read of the start meets it, only the check of every page.
         qlonglong page = 0;
         {
             DbConnection reader(db, DbConnection::ReadWrite);
             page = reader
                        .ExecuteScalar(u"SELECT rootpage FROM sqlite_master WHERE type = 'index' "
                                       "ORDER BY rootpage DESC"_s)
                        .value_or(QVariant())
                        .toLongLong();
         }
         QFile file(db);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         const QByteArray header = file.read(100);
         const int pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
         ASSERT_GT(page, 1);
         file.seek((page - 1) * pageSize);
         file.write(QByteArray(pageSize, 'Z'));
     }},
};

struct RescueCase
{
    const Damage* damage;
    bool backups;
};

std::string CaseName(const ::testing::TestParamInfo<RescueCase>& info)
{
    return std::string(info.param.damage->name) + (info.param.backups ? "_WithBackups" : "_WithoutBackups");
}

std::vector<RescueCase> AllCases()
{
    std::vector<RescueCase> cases;
    for (const Damage& damage : Damages) {
        cases.push_back({&damage, true});
        cases.push_back({&damage, false});
    }
    return cases;
}

const QString Marker = u"Taught before the damage"_s;

class DamagedDatabase : public ProgramWindow
{
protected:
    QString Local(const QString& name) const { return QDir(home.filePath(u"local"_s)).filePath(name); }
    QString BackupFolder() const { return home.filePath(u"backups"_s); }

    // A database with the marker course, the backups asked for (an older one without the marker,
    // today's with it, written by the program), a sync file with the marker, then the damage.
    void Prepare(const Damage& damage, bool withBackups)
    {
        Settings().SetSettingsVersion(7);
        Settings().SetSyncPassword(u"secret"_s);
        Settings().SetSyncPassword2(provider.GetRequiredService<IEncryptionService>().GetHash(u"secret"_s));
        Settings().SetAutomaticDailyBackupFolderPath(BackupFolder());
        ASSERT_TRUE(QDir().mkpath(BackupFolder()));
        test::WaitFor(Data().InitConnection(nullptr));
        if (withBackups) {
            test::WaitFor(Data().CloseConnection());
            const QString older = QDir(BackupFolder()).filePath(u"20250301_daily.vellora"_s);
            WriteAll(older, provider.GetRequiredService<IEncryptionService>().Encrypt(
                                u"secret"_s, ReadAll(Data().DBPath())));
            QFile file(older);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.setFileTime(QDateTime(QDate(2025, 3, 1), QTime(7, 15)), QFileDevice::FileModificationTime);
            test::WaitFor(Data().OpenConnection());
        }
        Data().Connection()->Execute(
            u"INSERT INTO Course (title, isHidden, demoData) VALUES ('Taught before the damage', 0, 0)"_s);
        Data().InvalidateAll();
        if (withBackups) {
            auto* backup = dynamic_cast<BackupService*>(provider.GetService<IBackupService>().get());
            ASSERT_NE(backup, nullptr);
            test::WaitFor(backup->BackupDbFile(BackupReason::Manual, false));
            ASSERT_EQ(QDir(BackupFolder()).entryList({u"*.vellora"_s}, QDir::Files).size(), 2);
        }
        test::WaitFor(provider.GetRequiredService<IBackupService>().CreateSyncFile(
            false, false, std::make_unique<LocalFileWrapper>(SyncFile())));
        test::WaitFor(Data().CloseConnection());
        damage.apply(Data().DBPath());
        m_damaged = ReadAll(Data().DBPath());
    }
    QString SyncFile() const { return home.filePath(u"handed.vlsync"_s); }

    void StartOnTheDamage()
    {
        Load();
        window->Window()->resize(QSize(1024, 720));
        window->Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
        test::WaitFor(window->StartUp());
        Settle();
    }

    StartupRescueViewModel& Rescue()
    {
        return *window->Window()->property("rescue").value<StartupRescueViewModel*>();
    }
    int Rows() { return Rescue().Backups()->rowCount(); }
    QString FileNameAt(int row)
    {
        return Rescue()
            .Backups()
            ->data(Rescue().Backups()->index(row), StartupBackupListModel::FileNameRole)
            .toString();
    }

    // Taps the row's restore button and answers the program's question with Enter.
    void RestoreRow(int row)
    {
        int seen = 0;
        QQuickItem* button = WaitFor([&](QQuickItem* item) {
            return item->objectName() == u"RescueRestoreButton"_s && seen++ == row;
        });
        ASSERT_NE(button, nullptr);
        Click(button);
        ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 2; }, 15000)) << OpenDialogs();
        Settle();
        QTest::keyClick(window->Window(), Qt::Key_Return);
    }

    bool HasMarker()
    {
        const QList<Course> courses = Data().GetCoursesFromDb(true);
        return std::any_of(courses.begin(), courses.end(), [](const Course& c) { return c.title == Marker; });
    }

    void ExpectStartedOnTheRestoreWithTheDamageKept()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->IsMainViewShown(); }, 60000))
            << window->Startup().ErrorText().toStdString();
        EXPECT_TRUE(WaitForPage(u"Views.HomeView"_s));
        EXPECT_TRUE(HasMarker());
        const QStringList kept = QDir(home.filePath(u"local"_s)).entryList({u"db-damaged-*"_s}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << kept.join(u", "_s).toStdString();
        EXPECT_EQ(ReadAll(Local(kept.front())), m_damaged) << "kept aside as it was";
        // The restore made no backup "before restore" of the damaged file: it would stand in the
        // list as a backup that cannot be restored.
        EXPECT_TRUE(QDir(BackupFolder()).entryList({u"*_restore.vellora"_s}, QDir::Files).isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 10000));
        Settle();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
    }

    QByteArray m_damaged;
};

class DamagedDatabaseStart : public DamagedDatabase, public ::testing::WithParamInterface<RescueCase>
{};

TEST_P(DamagedDatabaseStart, OffersTheBackupsAndStartsOnTheRestoredOne)
{
    const RescueCase& c = GetParam();
    Prepare(*c.damage, c.backups);
    StartOnTheDamage();
    ASSERT_FALSE(window->IsMainViewShown());
    ASSERT_TRUE(window->Startup().CanRescue()) << window->Startup().ErrorText().toStdString();
    EXPECT_TRUE(Shown(u"StartupErrorText"_s));
    EXPECT_TRUE(Shown(u"StartupRescue"_s));
    // The start made no backup of the damaged file.
    EXPECT_EQ(QDir(BackupFolder()).entryList({u"*.vellora"_s}, QDir::Files).size(), c.backups ? 2 : 0);
    EXPECT_EQ(ReadAll(Data().DBPath()), m_damaged) << "nothing wrote into the damaged file";

    QQuickItem* folder = WaitForNamed(u"RescueFolder"_s);
    ASSERT_NE(folder, nullptr);
    if (c.backups) {
        ASSERT_TRUE(QTest::qWaitFor([this] { return Rows() == 2; }, 10000)) << Rows();
        // The newest first: today's, with the marker, above the older one.
        EXPECT_EQ(FileNameAt(0), BackupService::BackupFileName(u"manual"_s));
        EXPECT_EQ(FileNameAt(1), u"20250301_daily.vellora"_s);
        EXPECT_TRUE(folder->property("text").toString().contains(QDir::toNativeSeparators(BackupFolder())));
        RestoreRow(0);
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !folder->property("text").toString().isEmpty(); }, 10000));
        EXPECT_EQ(folder->property("text").toString(), Rescue().EmptyText());
        EXPECT_EQ(Rows(), 0);
        // A later start hands a sync file over: it is offered, not kept waiting for a main view.
        window->Activate({SyncFile()});
        ASSERT_TRUE(QTest::qWaitFor([this] { return Rows() == 1; }, 10000));
        EXPECT_EQ(FileNameAt(0), QFileInfo(SyncFile()).fileName());
        Settle();
        RestoreRow(0);
    }
    ExpectStartedOnTheRestoreWithTheDamageKept();
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedDatabaseStart, ::testing::ValuesIn(AllCases()), CaseName);

// The program begins the check of its database before it makes its window: the damage that check
// finds fails the start as the start's own check does, and the start after the restore checks the
// restored file anew.
TEST_F(DamagedDatabase, FailsOnTheDamageACheckBegunBeforeTheWindowFindsAndChecksTheRestoreAnew)
{
    Prepare(Damages[std::size(Damages) - 1], true);
    Load();
    window->TakeBegunCheck(MainWindow::BeginDatabaseCheck(Data().DBPath()));
    window->Window()->resize(QSize(1024, 720));
    window->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
    test::WaitFor(window->StartUp());
    Settle();
    ASSERT_FALSE(window->IsMainViewShown());
    ASSERT_TRUE(window->Startup().CanRescue()) << window->Startup().ErrorText().toStdString();
    EXPECT_EQ(ReadAll(Data().DBPath()), m_damaged) << "nothing wrote into the damaged file";
    ASSERT_TRUE(QTest::qWaitFor([this] { return Rows() == 2; }, 10000)) << Rows();
    RestoreRow(0);
    ExpectStartedOnTheRestoreWithTheDamageKept();
}

// The program begins that check before it reads its settings, in the first language: the damage
// it found is told in the program's language all the same, as the start's own check tells it. A
// German teacher read the English reason before.
TEST_F(DamagedDatabase, TellsWhatACheckBegunBeforeTheLanguageWasSetFoundInTheProgramsLanguage)
{
    Prepare(Damages[std::size(Damages) - 1], false);
    Load();
    window->TakeBegunCheck(MainWindow::BeginDatabaseCheck(Data().DBPath()));
    // The check of a small file ends long before the program's language is set.
    QTest::qWait(300);
    // As the start sets it from the settings; the fixture puts English back at the end.
    LocalizedStrings::SetLanguage(u"de"_s);
    window->Window()->resize(QSize(1024, 720));
    window->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
    test::WaitFor(window->StartUp());
    Settle();
    ASSERT_TRUE(window->Startup().CanRescue()) << window->Startup().ErrorText().toStdString();
    const QString told = window->Startup().ErrorText();
    EXPECT_TRUE(told.contains(Resources::DatabaseFilePagesDamaged())) << told.toStdString();
    EXPECT_FALSE(told.contains(u"some of its pages are damaged"_s)) << told.toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The backups' password is not on this computer: it is asked for before the restore, in the
// settings' own dialog, and the restore then goes through.
TEST_F(DamagedDatabase, AsksForTheBackupPasswordWhenNoneIsSet)
{
    Prepare(Damages[0], true);
    Settings().SetSyncPassword(QString());
    Settings().SetSyncPassword2(QString());
    StartOnTheDamage();
    ASSERT_TRUE(window->Startup().CanRescue());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Rows() == 2; }, 10000));
    int seen = 0;
    Click(WaitFor(
        [&](QQuickItem* item) { return item->objectName() == u"RescueRestoreButton"_s && seen++ == 0; }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 10000));
    Settle();
    for (const char* field : {"newPassword", "confirmNewPassword"}) {
        QQuickItem* box = WaitForNamed(QString::fromLatin1(field));
        ASSERT_NE(box, nullptr) << field;
        box->forceActiveFocus();
        Type(u"secret"_s);
    }
    QTest::keyClick(window->Window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 2; }, 15000)) << OpenDialogs();
    Settle();
    QTest::keyClick(window->Window(), Qt::Key_Return);
    ExpectStartedOnTheRestoreWithTheDamageKept();
    EXPECT_EQ(Settings().SyncPassword(), u"secret"_s);
}

// A database of the earlier edition's name is taken over as the database when there is none of
// the current name: it is checked as the database is before anything is shown from it or written
// into it.
class DamagedLegacyDatabaseStart : public DamagedDatabase, public ::testing::WithParamInterface<const Damage*>
{};

TEST_P(DamagedLegacyDatabaseStart, FailsTheStartAndLeavesTheFileAsItWas)
{
    Prepare(*GetParam(), false);
    const QString legacy = Local(QString::fromUtf16(DatabaseFile::LegacyFileName));
    ASSERT_TRUE(QFile::rename(Data().DBPath(), legacy));
    StartOnTheDamage();
    EXPECT_FALSE(window->IsMainViewShown());
    EXPECT_TRUE(window->Startup().CanRescue()) << window->Startup().ErrorText().toStdString();
    EXPECT_TRUE(Shown(u"StartupErrorText"_s));
    EXPECT_EQ(ReadAll(QFileInfo::exists(legacy) ? legacy : Data().DBPath()), m_damaged)
        << "nothing wrote into the damaged file";
    Settle();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedLegacyDatabaseStart, ::testing::Values(&Damages[3], &Damages[4]),
                         [](const auto& info) { return std::string(info.param->name); });

class RescueGallery : public DamagedDatabase, public ::testing::WithParamInterface<const char*>
{};

TEST_P(RescueGallery, RendersTheBackupsOnTheSplash)
{
    const QString language = QString::fromLatin1(GetParam());
    // As the program's culture service does for the language: dates in its words too.
    LocalizedStrings::SetLanguage(language);
    QLocale::setDefault(language == u"de"_s ? QLocale(QLocale::German, QLocale::Germany)
                                            : QLocale(QLocale::English, QLocale::UnitedStates));
    Prepare(Damages[0], true);
    StartOnTheDamage();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Rows() == 2; }, 10000));
    Settle();
    SavePicture(u"startup-rescue-%1.png"_s.arg(language));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shots, RescueGallery, ::testing::Values("en", "de"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace

} // namespace vellora
