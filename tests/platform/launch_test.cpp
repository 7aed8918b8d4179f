/*
 * Tests the services that pass work to the desktop: maps, calls, mail, sharing and the calendar
 * build a URI, path or file and give it to a launcher, for which a recording class steps in so
 * that nothing opens and the strings can be compared. The real launcher is tested with a callback
 * in place of the desktop. Shorter tests cover network state, application info, camera capture and
 * a platform hook. Coroutines are run through Await, so they have finished before their effects
 * are checked.
 */
#include "await.h"

#include "platform/applicationinfoservice.h"
#include "platform/calendarservice.h"
#include "platform/callservice.h"
#include "platform/cameracaptureservice.h"
#include "platform/desktoplauncherservice.h"
#include "platform/desktopnetworkservice.h"
#include "platform/desktopplatformservice.h"
#include "platform/desktopsharefileservice.h"
#include "platform/launcheremailservice.h"
#include "platform/localfilewrapper.h"
#include "platform/localfolderwrapper.h"
#include "platform/mapservice.h"

#include "common/error.h"
#include "contracts/platformerrors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vellora::test::Await;

namespace vellora {
namespace {

// Records what would be handed to the desktop instead of opening it.
class RecordingLauncher : public ILauncherService
{
public:
    // Stores the encoded form, so that percent escapes can be compared exactly. The URI comes by
    // value and thus lives in the coroutine's own frame.
    QCoro::Task<bool> LaunchUriAsync(QUrl uri) override
    {
        opened.append(QString::fromUtf8(uri.toEncoded()));
        co_return true;
    }
    // Files and folders are stored as plain paths, not as URLs, so an entry also hints at which of
    // the calls a service used.
    QCoro::Task<bool> LaunchFileAsync(IStorageFileWrapper& file) override
    {
        opened.append(file.Path());
        co_return true;
    }
    QCoro::Task<bool> LaunchFolderAsync(IStorageFolderWrapper& folder) override
    {
        opened.append(folder.FullPath());
        co_return true;
    }
    QStringList opened;
};

TEST(LaunchUris, UserTextIsPercentEncoded)
{
    struct Case
    {
        QUrl uri;
        QString expected;
    };
    // Line breaks turn into commas, with CR LF giving just one. Characters that would change the
    // structure of the URI are escaped: a question mark inside a mail address becomes %3F, so it
    // cannot add a bcc field of its own. BlindCopyUri joins addresses with semicolons, hence %3B
    // for one inside an address, and names a repeated address once.
    const Case cases[] = {
        {MapService(*std::make_unique<RecordingLauncher>()).SearchUri(u"A\nB"_s),
         u"https://www.openstreetmap.org/search?query=A,B"_s},
        {MapService(*std::make_unique<RecordingLauncher>()).SearchUri(u"Main St 1\r\n10115 Berlin & Co"_s),
         u"https://www.openstreetmap.org/search?query=Main%20St%201,10115%20Berlin%20%26%20Co"_s},
        {CallService::CallUri(u"123"_s), u"skype:123?call"_s},
        {CallService::CallUri(u"+49 30 1234?x=1"_s), u"skype:+49%2030%201234%3Fx%3D1?call"_s},
        {LauncherEmailService::MailUri(u"a@school.example"_s), u"mailto:a@school.example"_s},
        {LauncherEmailService::MailUri(u"a@school.example"_s, u"Feedback 1.0 & more"_s),
         u"mailto:a@school.example?subject=Feedback%201.0%20%26%20more"_s},
        {LauncherEmailService::MailUri(u"a@x.example?bcc=all@x.example"_s),
         u"mailto:a@x.example%3Fbcc%3Dall@x.example"_s},
        {LauncherEmailService::BlindCopyUri({u"a@x.example"_s, u"b@x.example"_s, u"a@x.example"_s}),
         u"mailto:?bcc=a@x.example;b@x.example"_s},
        {LauncherEmailService::BlindCopyUri({u"a;b@x.example"_s}), u"mailto:?bcc=a%3Bb@x.example"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QString::fromUtf8(c.uri.toEncoded()), c.expected);
    }
}

TEST(LaunchUris, ServicesHandTheirUrisToTheLauncher)
{
    RecordingLauncher launcher;
    Await(MapService(launcher).Search(u"A\nB"_s));
    // The second argument, the name, does not enter the URI.
    Await(CallService(launcher).Call(u"123"_s, u"Anna"_s));
    LauncherEmailService mail(launcher);
    Await(mail.Send(u"a@x.example"_s));
    // A list goes out as blind copies, even when only one address is left after the repeated one
    // is dropped.
    Await(mail.Send(QStringList{u"a@x.example"_s, u"a@x.example"_s}));
    EXPECT_EQ(launcher.opened,
              (QStringList{u"https://www.openstreetmap.org/search?query=A,B"_s, u"skype:123?call"_s,
                           u"mailto:a@x.example"_s, u"mailto:?bcc=a@x.example"_s}));
}

TEST(LaunchUris, AMailWithAttachmentsOpensTheirFolderWithoutAMailHelper)
{
    QTemporaryDir scratch;
    QFile(scratch.filePath(u"Vellora_Backup15_03_2024.vlsync"_s)).open(QIODevice::WriteOnly);
    // PATH belongs to the whole process, so it is kept here and put back before the checks, where
    // a fatal one would leave the function early.
    const QByteArray path = qgetenv("PATH");
    // No helper on the search path: the folder opens so that the file can be attached by hand.
    qputenv("PATH", QFile::encodeName(scratch.path()));
    RecordingLauncher launcher;
    LauncherEmailService mail(launcher);
    LocalFileWrapper file(scratch.filePath(u"Vellora_Backup15_03_2024.vlsync"_s));
    Await(mail.Send(u"Vellora_Backup15_03_2024"_s, u"body"_s, {&file}));
    qputenv("PATH", path);
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(QDir::cleanPath(launcher.opened.first()), QDir(scratch.path()).absolutePath());
}

TEST(Launcher, OpensFilesAndFoldersAsFileUrlsAndReportsFailures)
{
    QTemporaryDir scratch;
    QFile(scratch.filePath(u"export.xlsx"_s)).open(QIODevice::WriteOnly);
    QStringList opened;
    bool accept = true;
    // Takes the place of the desktop. accept is captured by reference, so changing it later makes
    // the same launcher meet a refusal.
    DesktopLauncherService launcher([&](const QUrl& url) {
        opened.append(url.toString());
        return accept;
    });

    LocalFileWrapper file(scratch.filePath(u"export.xlsx"_s));
    EXPECT_TRUE(Await(launcher.LaunchFileAsync(file)));
    LocalFolderWrapper folder(scratch.path());
    EXPECT_TRUE(Await(launcher.LaunchFolderAsync(folder)));
    EXPECT_TRUE(Await(launcher.LaunchUriAsync(QUrl(u"https://example.org/"_s))));
    EXPECT_EQ(opened, (QStringList{u"file://"_s + file.Path(), u"file://"_s + scratch.path(),
                                   u"https://example.org/"_s}));

    LocalFileWrapper missing(scratch.filePath(u"missing.xlsx"_s));
    EXPECT_THROW(Await(launcher.LaunchFileAsync(missing)), FileNotFoundError);
    accept = false;
    // A refusal is reported in two ways: an exception for a file, a plain false for a URI. A
    // missing file has an error type of its own.
    EXPECT_THROW(Await(launcher.LaunchFileAsync(file)), IoError);
    EXPECT_FALSE(Await(launcher.LaunchUriAsync(QUrl(u"unknown:x"_s))));

    RecordingLauncher recorder;
    Await(DesktopShareFileService(recorder).ShareFile(file, u"t"_s, u"b"_s));
    // Sharing opens the folder that holds the file, here with a trailing slash; neither the file's
    // name nor the two texts reach the launcher.
    EXPECT_EQ(recorder.opened, QStringList{QDir(scratch.path()).absolutePath() + u'/'});
}

TEST(Calendar, AnAppointmentOpensAsAnICalendarFileOfOneDay)
{
    QTemporaryDir scratch;
    // Does not exist yet, so the service has to create it before it can write the appointment.
    const QString folder = scratch.filePath(u"temp"_s);
    RecordingLauncher recorder;
    Await(CalendarService(recorder, folder).ShowAppointment(DateTime(2024, 3, 31, 8, 15, 0)));
    const QString path = QDir(folder).filePath(u"appointment.ics"_s);
    // The file goes out as an encoded file URL, thus through LaunchUriAsync; LaunchFileAsync would
    // have recorded the bare path.
    EXPECT_EQ(recorder.opened, QStringList{QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded())});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // UID and DTSTAMP differ from run to run and are matched by shape only, 36 characters being a
    // UUID without braces. DTSTART has no Z: 08:15 is written as 081500 without conversion to UTC,
    // whereas DTSTAMP is marked as UTC.
    const QRegularExpression expected(
        u"^BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vellora//Vellora//EN\r\nBEGIN:VEVENT\r\n"
        u"UID:[0-9a-f-]{36}@vellora\r\nDTSTAMP:\\d{8}T\\d{6}Z\r\nDTSTART:20240331T081500\r\n"
        u"DURATION:P1D\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n$"_s);
    EXPECT_TRUE(expected.match(text).hasMatch()) << text.toStdString();

    // No program for calendar files: said, not swallowed.
    DesktopLauncherService refusing([](const QUrl&) { return false; });
    EXPECT_THROW(Await(CalendarService(refusing, folder).ShowAppointment(DateTime(2024, 3, 31))), IoError);
}

TEST(Network, OnlyAnOnlineOrUnknownConnectionCountsAsAvailable)
{
    using R = QNetworkInformation::Reachability;
    EXPECT_TRUE(DesktopNetworkService::IsAvailable(R::Online));
    EXPECT_TRUE(DesktopNetworkService::IsAvailable(R::Unknown));
    EXPECT_FALSE(DesktopNetworkService::IsAvailable(R::Site));
    EXPECT_FALSE(DesktopNetworkService::IsAvailable(R::Local));
    EXPECT_FALSE(DesktopNetworkService::IsAvailable(R::Disconnected));
}

TEST(ApplicationInfo, VersionHasFourPartsAndBetaIsNamed)
{
    ApplicationInfoService info(u"Vellora"_s, u"26.1"_s);
    // Missing parts are filled with zeros, so 26.1 becomes 26.1.0.0.
    EXPECT_EQ(info.GetApplicationVersion(), u"26.1.0.0"_s);
    EXPECT_EQ(info.GetAppName(), u"Vellora"_s);
    info.SetIsBeta(true);
    EXPECT_EQ(info.GetAppName(), u"Vellora Beta"_s);
    EXPECT_EQ(ApplicationInfoService().GetApplicationVersion().count(u'.'), 3);
    // The getter hands out a function, empty until one is set; hence the second pair of
    // parentheses below, which calls it.
    EXPECT_FALSE(info.GetMainViewWidth());
    info.SetGetMainViewWidth([] { return 1024.0; });
    EXPECT_EQ(info.GetMainViewWidth()(), 1024.0);
}

// A plain function: GCC 12 frees the captures of a coroutine lambda twice.
QCoro::Task<QString> Ready(QString path)
{
    co_return path;
}

TEST(Camera, CancelOrNoWindowGivesNoPictureAndAPhotoComesAsAStream)
{
    CameraCaptureService camera;
    // No dialog has been set yet, which gives a result without a picture and not an exception.
    ImageCapturedEventArgs none = Await(camera.CaptureFileAsync(140));
    EXPECT_FALSE(none.IsSuccess);
    EXPECT_EQ(none.ImageStream, nullptr);

    // An empty path stands for a cancelled dialog.
    camera.SetCaptureDialog([] { return Ready(QString()); });
    EXPECT_FALSE(Await(camera.CaptureFileAsync(140)).IsSuccess);

    QTemporaryDir scratch;
    const QString photo = scratch.filePath(u"photo.png"_s);
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png bytes");
    // Closing writes out the buffered bytes before the service reads the file.
    file.close();
    camera.SetCaptureDialog([photo] { return Ready(photo); });
    ImageCapturedEventArgs taken = Await(camera.CaptureFileAsync(140));
    EXPECT_TRUE(taken.IsSuccess);
    EXPECT_EQ(taken.Sender, &camera);
    ASSERT_NE(taken.ImageStream, nullptr);
    EXPECT_EQ(taken.ImageStream->readAll(), QByteArray("png bytes"));
    // The dialog's copy of a student's photo is not left behind.
    EXPECT_FALSE(QFile::exists(photo));
}

TEST(PlatformHook, CompletesAtOnce)
{
    DesktopPlatformService hook;
    EXPECT_NO_THROW(Await(hook.AndroidOpenFile()));
}

} // namespace
} // namespace vellora
