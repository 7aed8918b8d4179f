// One start of the program's services in the scratch home VELLORA_HOME, then one piece of work; the
// kill-point test runs it under the kill shim and then starts "open" on what the kill left.
//
//   open                 start as the program does and list what opens (course titles, settings)
//   commit               start, then add many courses in one transaction that grows the database
//   restore FILE         start, then restore the sync file FILE, answering Yes
//   loadbackup FILE      start, then restore the database backup FILE, answering Yes
//   settings VALUE       save the sync password and one plain setting as VALUE
//   syncfile OUT TITLE   start, add 40 courses "TITLE n", write the sync file of the result to OUT
//   backup OUT TITLE     as syncfile, but write a database backup (the encrypted database) to OUT
//   backupsettings [DIR] start, then make the daily backup due, into DIR (empty: the default
//                        folder), with a sync password
//   dailybackup DIR      the start's backups only, then list the files in the backup folder DIR
//   encrypt, decrypt     start, then store the personal fields encrypted, or plain again
//   addcourses TITLE     start, then add 40 courses "TITLE n"
//   writesync OUT        start, then write the sync file of the data as they are to OUT
//   export OUT           start, then write the workbook of the first course to OUT
//   download FILE        start, then download the sync file FILE from a cloud drive and apply it
//   drivedownload FILE   as download, through the program's OneDrive client from a fake Graph
//                        server on 127.0.0.1 into the temporary folder
//   photo FILE           start, then take the picture FILE in as the first student's photo
//   photos               start, then list each student's photo ("picture <first> <last> <sum>")
//   oldsettings          save settings of the first layout: a login, a backup and a sync password
//                        in the clear
//   migrate              bring the settings up to the current layout as a start does, then list
//                        the layout, the backup and the sync password as the id decrypts them
//                        ("setting Migrated 7 <backup> <sync>")
//   cache TEXT           keep TEXT in the cache as the page of a lesson plan ("html", "page.html")
//   cached               list that cached page ("setting Cached <text>", "(none)" when missing)
//   keepaside            keep the database file beside it as the start's rescue does for a
//                        damaged one
//   asides               remove the work files beside the database as a start does, then list each
//                        kept copy ("setting Aside ok" when it holds the database's bytes, "setting
//                        Aside bad" when not)
//   workbook FILE        "workbook absent", "workbook bad", or "workbook ok" and the sheet names
//                        when every part of FILE unpacks
//   seatingplan ROW      start, then save the seating plan of the first course with every student
//                        of it in row ROW, as the plan's page saves it
//   lessonplan TOPIC     start, then save TOPIC as the topic of the first lesson, as the lesson's
//                        page saves it
//   deletedb             start, then delete the database and make a new empty one, as an upload
//                        that takes the data off this computer does
//   log                  write one line into the daily log, as a start's first line does
//   plans                start, then list the first course's seats ("plan seat <membership>
//                        <column> <row>") and the first lesson's topic ("plan lesson <id> <topic>")
//
// Prints "course <title>" lines in id order, "student <first> <last>" lines, "encrypted <0|1>" and
// "setting <name> <value>" lines after the work.

#include "app/composition/compositionroot.h"
#include "app/composition/feature.h"
#include "app/serviceprovider.h"
#include "platform/knownfolders.h"
#include "platform/localfilewrapper.h"
#include "platform/settingsmigration.h"
#include "platform/ziparchive.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "contracts/iapplicationinfoservice.h"
#include "contracts/ibackupservice.h"
#include "contracts/icachingservice.h"
#include "contracts/icommandservice.h"
#include "contracts/iencryptionservice.h"
#include "contracts/iexcelservice.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/imodelfactory.h"
#include "contracts/istudentimageservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "core/backupservice.h"
#include "core/cloud/microsoftonedriveservice.h"
#include "core/courseexcelexport.h"
#include "core/databasefile.h"
#include "core/dataservice.h"
#include "fakemicrosoftaccount.h"
#include "fakenavigation.h"
#include "nullshellservices.h"
#include "syncfakes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

QCoro::Task<void> Open(ServiceProvider& provider)
{
    if (!KnownFolders::MakePrivateFolder(KnownFolders::LocalPath())) {
        throw IoError(u"The folder %1 cannot be made."_s.arg(KnownFolders::LocalPath()));
    }
    QCoro::Task<void> opening = provider.GetRequiredService<DataService>().InitConnection(nullptr);
    co_await std::move(opening);
}

QString Text(const QString& value)
{
    return value;
}

QString Text(const std::optional<QString>& value)
{
    return value.value_or(u"(none)"_s);
}

void List(ServiceProvider& provider, bool withCourses)
{
    if (withCourses) {
        DataService& data = provider.GetRequiredService<DataService>();
        for (const Course& course : data.GetCoursesFromDb(true)) {
            std::printf("course %s\n", qPrintable(Text(course.title)));
        }
        for (const Student& student : *data.Tables().students.Get()) {
            std::printf("student %s %s\n", qPrintable(Text(student.firstName)),
                        qPrintable(Text(student.lastName)));
        }
        std::printf("encrypted %d\n", data.IsEncrypted() ? 1 : 0);
    }
    IVelloraSettingsService& settings = provider.GetRequiredService<IVelloraSettingsService>();
    std::printf("setting SyncPassword %s\n", qPrintable(Text(settings.SyncPassword())));
    std::printf("setting SeenUpdateHistoryVersion %s\n",
                qPrintable(Text(settings.SeenUpdateHistoryVersion())));
}

void AddCourses(ServiceProvider& provider, const QString& prefix, int count, int titleLength)
{
    DbConnection& connection = *provider.GetRequiredService<DataService>().Connection();
    connection.Execute(u"BEGIN"_s);
    for (int i = 1; i <= count; ++i) {
        const QString title = prefix + u' ' + QString::number(i);
        connection.Execute(u"INSERT INTO Course (title, courseId) VALUES (?, ?)"_s,
                           {title, QString(titleLength, u'x')});
    }
    connection.Execute(u"COMMIT"_s);
    // Written past the store: memory reads them as it would have mirrored the store's writes.
    provider.GetRequiredService<DataService>().InvalidateAll();
}

// Each file of the backup folder, "ok" when it decrypts to the database, then the day of the last
// daily backup.
void ListBackups(ServiceProvider& provider, const QString& path)
{
    IVelloraSettingsService& settings = provider.GetRequiredService<IVelloraSettingsService>();
    QFile database(provider.GetRequiredService<DataService>().DBPath());
    const QByteArray plain = database.open(QIODevice::ReadOnly) ? database.readAll() : QByteArray();
    const QDir folder(path);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile file(folder.filePath(name));
        QByteArray decrypted;
        try {
            decrypted = file.open(QIODevice::ReadOnly)
                            ? provider.GetRequiredService<IEncryptionService>().Decrypt(
                                  settings.SyncPassword(), file.readAll())
                            : QByteArray();
        } catch (const std::exception&) {
        }
        std::printf("backup %s %s\n", qPrintable(name),
                    !plain.isEmpty() && decrypted == plain ? "ok" : "bad");
    }
    std::printf("setting LastAutomaticBackup %s\n",
                qPrintable(settings.LastAutomaticBackup().ToString(u"yyyyMMdd")));
}

// The workbook the course export writes of the first course, every part on, saved to the path.
void ExportFirstCourse(ServiceProvider& provider, const QString& path)
{
    DataService& data = provider.GetRequiredService<DataService>();
    const IVelloraSettingsService& settings = provider.GetRequiredService<IVelloraSettingsService>();
    const composition::StoreReadsOf reads(provider);
    CourseExportInput input;
    input.Course = data.GetCoursesFromDb(true).value(0);
    for (const Student& student : data.GetStudents(input.Course.id)) {
        std::optional<std::int32_t> membershipId;
        if (const auto membership = data.GetCourseMembership(input.Course.id, student.id)) {
            membershipId = membership->id;
        }
        input.Students.append({student, StudentViewModelHelper::GetDisplayName(student, settings),
                               AttendanceCounters::Source::Take(reads, input.Course.id, membershipId)});
    }
    input.Options = CourseExportOptions{true, true, true, true, true, true, true, false, true};
    input.Texts = CourseExportTexts::FromResources();
    CourseExcelExport writer(reads, provider.GetRequiredService<IExcelService>(), input);
    std::unique_ptr<IExcelWorkbook> workbook = writer.Write();
    workbook->SaveBlocking(path);
    workbook->Close();
}

// Each student's photo as the store reads it, by a sum of it.
QCoro::Task<void> ListPictures(ServiceProvider& provider)
{
    DataService& data = provider.GetRequiredService<DataService>();
    for (const Student& student : *data.Tables().students.Get()) {
        QCoro::Task<std::optional<QString>> reading = data.GetPictureAsync(student);
        const std::optional<QString> picture = co_await std::move(reading);
        const QString sum =
            picture && !picture->isEmpty()
                ? QString::fromLatin1(
                      QCryptographicHash::hash(picture->toLatin1(), QCryptographicHash::Md5).toHex())
                : u"(none)"_s;
        std::printf("picture %s %s %s\n", qPrintable(Text(student.firstName)),
                    qPrintable(Text(student.lastName)), qPrintable(sum));
    }
}

// The first lesson of the store, in id order.
std::optional<Appointment> FirstLesson(DataService& data)
{
    for (const Appointment& appointment : data.GetAppointmentsFromDb()) {
        if (appointment.IsLesson()) {
            return appointment;
        }
    }
    return std::nullopt;
}

QCoro::Task<void> SavePlan(ServiceProvider& provider, const QString& mode, const QString& value)
{
    DataService& data = provider.GetRequiredService<DataService>();
    ICommandService& commands = provider.GetRequiredService<ICommandService>();
    if (mode == u"seatingplan"_s) {
        const Course course = data.GetCoursesFromDb(true).value(0);
        QList<std::optional<Seat>> seats;
        int column = 1;
        for (const Student& student : data.GetStudents(course.id)) {
            if (const auto membership = data.GetCourseMembership(course.id, student.id)) {
                seats.append(provider.GetRequiredService<IModelFactory>().CreateSeatingPlan(
                    *membership, column++, value.toInt()));
            }
        }
        QCoro::Task<void> saving = commands.UpdateSeatingPlan(course.id, seats);
        co_await std::move(saving);
    } else if (const auto lesson = FirstLesson(data)) {
        QCoro::Task<std::optional<Appointment>> saving =
            commands.UpdateLessonPlan(lesson->id, value, lesson->descriptionLong);
        co_await std::move(saving);
    }
}

void ListPlans(ServiceProvider& provider)
{
    DataService& data = provider.GetRequiredService<DataService>();
    for (const Seat& seat : data.LoadSeatingPlan(data.GetCoursesFromDb(true).value(0))) {
        std::printf("plan seat %d %d %d\n", seat.courseMembershipFK, seat.column.value_or(-1),
                    seat.row.value_or(-1));
    }
    if (const auto lesson = FirstLesson(data)) {
        std::printf("plan lesson %d %s\n", lesson->id, qPrintable(Text(lesson->descriptionShort)));
    }
}

// Whether the file is a whole workbook: every part unpacks (the archive checks each part's sum),
// and the names of its sheets.
void ListWorkbook(const QString& path)
{
    if (!QFile::exists(path)) {
        std::printf("workbook absent\n");
        return;
    }
    QTemporaryDir unpacked;
    QStringList sheets;
    try {
        ZipArchive::Extract(path, unpacked.path());
        QFile workbook(unpacked.filePath(u"xl/workbook.xml"_s));
        const QString xml =
            workbook.open(QIODevice::ReadOnly) ? QString::fromUtf8(workbook.readAll()) : QString();
        static const QRegularExpression sheet(u"<sheet name=\"([^\"]*)\""_s);
        for (auto it = sheet.globalMatch(xml); it.hasNext();) {
            sheets << it.next().captured(1);
        }
    } catch (const std::exception&) {
        sheets.clear();
    }
    std::printf("workbook %s\n", sheets.isEmpty() ? "bad" : qPrintable(u"ok "_s + sheets.join(u'|')));
}

// The sync service of the program downloads the newest sync file of a signed-in drive that holds
// the file, into the temporary folder, and applies it without asking.
QCoro::Task<bool> Download(ServiceProvider& provider, ICloudDriveService& drive)
{
    ISyncState& state = provider.GetRequiredService<ISyncState>();
    test::FakeSyncDialogs dialogs;
    test::FakeNetwork network;
    test::RecordingToasts toasts;
    test::FakeOAuthLogin oauth(state);
    oauth.loginSucceeds = true;
    test::FakeWebDav webDav(KnownFolders::TemporaryPath());
    test::RecordingLogger logger;
    SyncService sync(SyncServiceServices{state,
                                         provider.GetRequiredService<IVelloraSettingsService>(),
                                         provider.GetRequiredService<IMessageBoxService>(),
                                         dialogs,
                                         network,
                                         provider.GetRequiredService<IBackupService>(),
                                         toasts,
                                         oauth,
                                         webDav,
                                         {&drive},
                                         {},
                                         &logger,
                                         KnownFolders::TemporaryPath()});
    QCoro::Task<bool> downloading = sync.Download(drive, false, false);
    const bool applied = co_await std::move(downloading);
    for (const QString& line : logger.lines) {
        std::fprintf(stderr, "%s\n", qPrintable(line));
    }
    co_return applied;
}

QCoro::Task<bool> DownloadFromFake(ServiceProvider& provider, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        co_return false;
    }
    test::FakeCloudDrive drive(CloudProviderKind::MicrosoftOneDrive, KnownFolders::TemporaryPath());
    drive.folderExists = true;
    drive.files[u"vellora-sync-20240315___abcdefghijk.vlsync"_s] = {file.readAll(), DateTime::UtcNow()};
    QCoro::Task<bool> downloading = Download(provider, drive);
    co_return co_await std::move(downloading);
}

// The program's own OneDrive client, signed in, against a Graph server on this machine whose sync
// folder holds the file: the download goes through the client's stream into the temporary folder.
QCoro::Task<bool> DownloadFromOneDrive(ServiceProvider& provider, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        co_return false;
    }
    test::FakeOneDrive graph;
    graph.files["S"] = {"vellora-sync-20240315___abcdefghijk.vlsync", file.readAll(), {}};
    test::FakeHttpServer server;
    server.handler = [&graph](const test::FakeHttpRequest& request) {
        return graph.Answer(request).value_or(test::FakeHttpResponse::WithStatus(404));
    };
    provider.GetRequiredService<IVelloraSettingsService>().SetMicrosoftGraphHost(server.BaseUrl());
    auto& drive =
        dynamic_cast<MicrosoftOneDriveService&>(provider.GetRequiredService<IMicrosoftLiveService>());
    drive.SetAccessToken(u"token"_s);
    QCoro::Task<bool> downloading = Download(provider, drive);
    co_return co_await std::move(downloading);
}

QCoro::Task<int> Run(QStringList arguments)
{
    ServiceProvider provider;
    CompositionRoot::Init(provider);
    provider.AddInstance<IMessageBoxService>(std::make_shared<test::YesMessageBoxes>());
    // No window: the pages a finished restore opens are only recorded.
    provider.AddInstance<INavigationService>(std::make_shared<test::FakeNavigation>());
    const QString mode = arguments.value(0);
    if (mode == u"settings"_s) {
        IVelloraSettingsService& settings = provider.GetRequiredService<IVelloraSettingsService>();
        settings.SetSyncPassword(arguments.value(1));
        settings.SetSeenUpdateHistoryVersion(arguments.value(1));
        List(provider, false);
        co_return 0;
    }
    if (mode == u"log"_s) {
        ILogger& logger = provider.GetRequiredService<ILogger>();
        logger.Write(LogLevel::Information, u"A line"_s, u"A line of the day"_s, QString());
        logger.Flush();
        co_return 0;
    }
    if (mode == u"workbook"_s) {
        ListWorkbook(arguments.value(1));
        co_return 0;
    }
    if (mode == u"cache"_s || mode == u"cached"_s) {
        ICachingService& cache = provider.GetRequiredService<ICachingService>();
        if (mode == u"cache"_s) {
            QCoro::Task<void> writing = cache.InsertText(u"html"_s, u"page.html"_s, arguments.value(1));
            co_await std::move(writing);
        }
        QCoro::Task<QString> reading = cache.GetText(u"html"_s, u"page.html"_s);
        const QString text = co_await std::move(reading);
        std::printf("setting Cached %s\n", text.isEmpty() ? "(none)" : qPrintable(text));
        co_return 0;
    }
    if (mode == u"keepaside"_s || mode == u"asides"_s) {
        const QDir local(KnownFolders::LocalPath());
        const QString database = local.filePath(QString::fromUtf16(DatabaseFile::FileName));
        if (mode == u"keepaside"_s) {
            DatabaseFile::KeepAside(database, DateTime::Now());
        } else {
            // The start that opens the database again, once a restore replaced it, removes what a
            // killed run left beside it.
            DatabaseFile::Prepare(local.path());
        }
        QFile file(database);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        for (const QString& name : local.entryList({u"db-damaged-*"_s}, QDir::Files | QDir::Hidden)) {
            QFile aside(local.filePath(name));
            const bool whole = aside.open(QIODevice::ReadOnly) && aside.readAll() == bytes;
            std::printf("setting Aside %s\n", whole ? "ok" : "bad");
        }
        co_return 0;
    }
    if (mode == u"oldsettings"_s) {
        IVelloraSettingsService& settings = provider.GetRequiredService<IVelloraSettingsService>();
        settings.SetSettingsVersion(0);
        settings.SetLoginPassword(u"login-plain"_s);
        settings.SetBackupPassword(u"backup-plain"_s);
        settings.SetSyncPassword(u"sync-plain"_s);
        co_return 0;
    }
    if (mode == u"migrate"_s) {
        IVelloraSettingsService& settings = provider.GetRequiredService<IVelloraSettingsService>();
        const IEncryptionService& encryption = provider.GetRequiredService<IEncryptionService>();
        QCoro::Task<void> migrating =
            SettingsMigration::Run(settings, &encryption, []() -> QCoro::Task<void> { co_return; });
        co_await std::move(migrating);
        const auto plain = [&](const QString& stored, const QString& hash) {
            try {
                const QString text = encryption.Decrypt(settings.Id(), stored);
                return encryption.VerifyHash(hash, text) ? text : text + u"(hash differs)"_s;
            } catch (const std::exception&) {
                return u"(undecryptable)"_s;
            }
        };
        std::printf("setting Migrated %d %s %s\n", settings.SettingsVersion(),
                    qPrintable(plain(settings.BackupPassword(), settings.BackupPassword2())),
                    qPrintable(plain(settings.SyncPassword(), settings.SyncPassword2())));
        co_return 0;
    }
    if (mode == u"dailybackup"_s) {
        auto* backups = dynamic_cast<BackupService*>(provider.GetService<IBackupService>().get());
        QCoro::Task<bool> backingUp = backups->PerformDbBackupsOnInit();
        co_await std::move(backingUp);
        ListBackups(provider, arguments.value(1));
        co_return 0;
    }
    QCoro::Task<void> opening = Open(provider);
    co_await std::move(opening);
    if (mode == u"backupsettings"_s) {
        IVelloraSettingsService& settings = provider.GetRequiredService<IVelloraSettingsService>();
        settings.SetSyncPassword(u"sync password"_s);
        settings.SetSeenUpdateHistoryVersion(
            provider.GetRequiredService<IApplicationInfoService>().GetApplicationVersion());
        settings.SetIsAutomaticDailyBackupActive(true);
        settings.SetAutomaticDailyBackupFolderPath(arguments.value(1));
        settings.SetLastAutomaticBackup(DateTime::Today().AddDays(-1).SpecifyKind(DateTimeKind::Unspecified));
    } else if (mode == u"commit"_s) {
        AddCourses(provider, u"Added"_s, 300, 2000);
    } else if (mode == u"addcourses"_s) {
        AddCourses(provider, arguments.value(1), 40, 10);
    } else if (mode == u"encrypt"_s) {
        QCoro::Task<void> encrypting = provider.GetRequiredService<DataService>().EncryptDatabase();
        co_await std::move(encrypting);
    } else if (mode == u"decrypt"_s) {
        QCoro::Task<void> decrypting = provider.GetRequiredService<DataService>().DecryptDatabase();
        co_await std::move(decrypting);
    } else if (mode == u"writesync"_s) {
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> writing =
            provider.GetRequiredService<IBackupService>().CreateSyncFile(
                false, false, std::make_unique<LocalFileWrapper>(arguments.value(1)));
        co_await std::move(writing);
    } else if (mode == u"download"_s || mode == u"drivedownload"_s) {
        QCoro::Task<bool> downloading = mode == u"download"_s
                                            ? DownloadFromFake(provider, arguments.value(1))
                                            : DownloadFromOneDrive(provider, arguments.value(1));
        if (!co_await std::move(downloading)) {
            std::fprintf(stderr, "the download was not applied\n");
            co_return 1;
        }
    } else if (mode == u"photo"_s) {
        LocalFileWrapper file(arguments.value(1));
        QCoro::Task<PictureResult> taking =
            provider.GetRequiredService<IStudentImageService>().ChooseImage(&file);
        const PictureResult taken = co_await std::move(taking);
        if (!taken.Success) {
            std::fprintf(stderr, "the picture was not taken\n");
            co_return 1;
        }
        const int first = provider.GetRequiredService<DataService>().Tables().students.Get()->value(0).id;
        QCoro::Task<void> storing =
            provider.GetRequiredService<ICommandService>().ChangeStudentPicture(first, taken.Picture);
        co_await std::move(storing);
        QCoro::Task<void> listing = ListPictures(provider);
        co_await std::move(listing);
    } else if (mode == u"seatingplan"_s || mode == u"lessonplan"_s) {
        QCoro::Task<void> saving = SavePlan(provider, mode, arguments.value(1));
        co_await std::move(saving);
        ListPlans(provider);
    } else if (mode == u"deletedb"_s) {
        QCoro::Task<void> deleting = provider.GetRequiredService<DataService>().DeleteDatabase();
        co_await std::move(deleting);
    } else if (mode == u"plans"_s) {
        ListPlans(provider);
    } else if (mode == u"photos"_s) {
        QCoro::Task<void> listing = ListPictures(provider);
        co_await std::move(listing);
    } else if (mode == u"export"_s) {
        ExportFirstCourse(provider, arguments.value(1));
    } else if (mode == u"restore"_s) {
        LocalFileWrapper file(arguments.value(1));
        QCoro::Task<bool> restoring =
            provider.GetRequiredService<IBackupService>().RestoreLocalSyncFile(file);
        if (!co_await std::move(restoring)) {
            std::fprintf(stderr, "the restore was refused\n");
            co_return 1;
        }
    } else if (mode == u"loadbackup"_s) {
        LocalFileWrapper file(arguments.value(1));
        QCoro::Task<bool> restoring = provider.GetRequiredService<IBackupService>().LoadBackupFile(&file);
        if (!co_await std::move(restoring)) {
            std::fprintf(stderr, "the restore was refused\n");
            co_return 1;
        }
    } else if (mode == u"backup"_s) {
        provider.GetRequiredService<IVelloraSettingsService>().SetSyncPassword(u"sync password"_s);
        AddCourses(provider, arguments.value(2), 40, 10);
        DataService& data = provider.GetRequiredService<DataService>();
        List(provider, true);
        QCoro::Task<void> closing = data.CloseConnection();
        co_await std::move(closing);
        QFile database(data.DBPath());
        QFile backup(arguments.value(1));
        if (!database.open(QIODevice::ReadOnly) || !backup.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write the backup\n");
            co_return 1;
        }
        provider.GetRequiredService<IEncryptionService>().EncryptStream(u"sync password"_s, database, backup);
        co_return 0;
    } else if (mode == u"syncfile"_s) {
        provider.GetRequiredService<IVelloraSettingsService>().SetSyncPassword(u"sync password"_s);
        AddCourses(provider, arguments.value(2), 40, 10);
        QCoro::Task<std::unique_ptr<IStorageFileWrapper>> writing =
            provider.GetRequiredService<IBackupService>().CreateSyncFile(
                false, false, std::make_unique<LocalFileWrapper>(arguments.value(1)));
        co_await std::move(writing);
    } else if (mode != u"open"_s) {
        std::fprintf(stderr, "unknown mode %s\n", qPrintable(mode));
        co_return 2;
    }
    List(provider, true);
    QCoro::Task<void> closing = provider.GetRequiredService<DataService>().CloseConnection();
    co_await std::move(closing);
    co_return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"Vellora"_s);
    QGuiApplication::setOrganizationName(u"Orvanta"_s);
    int exitCode = 3;
    QTimer::singleShot(0, &app, [&] {
        [](int& code) -> QCoro::Task<void> {
            try {
                QCoro::Task<int> running = Run(QCoreApplication::arguments().mid(1));
                code = co_await std::move(running);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "failed: %s\n", e.what());
                code = 1;
            }
            std::fflush(stdout);
            QCoreApplication::exit(code);
        }(exitCode);
    });
    QGuiApplication::exec();
    return exitCode;
}
