#include "syncpagewindow.h"

#include "fakemicrosoftaccount.h"

#include <QAuthenticator>
#include <QDate>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The backup and sync page of the real program against Apache httpd with mod_dav on 127.0.0.1,
// which the test fixture "webdav" starts: the teacher sets the sync password, logs in to the
// server, uploads from the pane's Sync menu and downloads the upload again over a later change.
class SyncWindow : public SyncPageWindow
{
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("VELLORA_WEBDAV_DIR");
        ASSERT_FALSE(folder.isEmpty()) << "run through ctest: the fixture starts the server";
        QFile url(folder + u"/http_url"_s);
        ASSERT_TRUE(url.open(QIODevice::ReadOnly));
        // A folder of this test's own below the served one.
        serverUrl = QString::fromUtf8(url.readAll()).trimmed() + u"syncwindow"_s;
        QDir(folder + u"/root/dav/syncwindow"_s).removeRecursively();
        ASSERT_TRUE(MakeCollection(serverUrl + u'/'));
    }

    // MKCOL with the fixture's user, as any WebDAV client would make a folder.
    static bool MakeCollection(const QString& address)
    {
        QNetworkAccessManager network;
        QObject::connect(&network, &QNetworkAccessManager::authenticationRequired, &network,
                         [](QNetworkReply*, QAuthenticator* authenticator) {
                             authenticator->setUser(u"teacher"_s);
                             authenticator->setPassword(u"dav-test"_s);
                         });
        QNetworkReply* reply = network.sendCustomRequest(QNetworkRequest(QUrl(address)), "MKCOL");
        (void)QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status == 201;
    }

    QString folder;
    QString serverUrl;
};

TEST_F(SyncWindow, UploadsToAWebDavServerAndDownloadsTheUploadAgain)
{
    StartUp(QSize(1280, 900));
    const QString uploaded = FirstAttendance();
    ASSERT_FALSE(uploaded.isEmpty());

    // Preferences, the backup and sync tab: only the password card until a password is set.
    OpenSyncTab();
    ASSERT_NE(Named(u"PasswordCard"_s), nullptr);
    EXPECT_EQ(Named(u"SyncCard"_s), nullptr);

    // The sync password, typed twice and confirmed by keyboard.
    Click(Named(u"ChangeSyncPassword"_s));
    ASSERT_NE(WaitForNamed(u"newPassword"_s), nullptr);
    Named(u"newPassword"_s)->forceActiveFocus();
    Type(u"sync-secret"_s);
    QTest::keyClick(window->Window(), Qt::Key_Tab);
    Type(u"sync-secret"_s);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    ASSERT_TRUE(WaitForNoDialog());
    ASSERT_FALSE(Settings().SyncPassword().isEmpty());

    // WebDAV from the provider list, its two check boxes with it, and the log-in dialog.
    QQuickItem* providers = WaitForNamed(u"CloudProviders"_s);
    ASSERT_NE(providers, nullptr);
    ScrollTo(providers);
    Click(providers);
    Click(FindIf([](QQuickItem* item) {
        return item->inherits("QQuickItemDelegate") && item->property("modelData").toInt() == 2;
    }));
    EXPECT_EQ(Settings().CloudProvider(), 2);
    ASSERT_NE(WaitForNamed(u"DontSaveCredentials"_s), nullptr);
    Click(Named(u"Login"_s));
    QQuickItem* address = WaitForNamed(u"serverUrl"_s);
    ASSERT_NE(address, nullptr);
    address->forceActiveFocus();
    Type(serverUrl);
    QTest::keyClick(window->Window(), Qt::Key_Tab);
    Type(u"teacher"_s);
    QTest::keyClick(window->Window(), Qt::Key_Tab);
    Type(u"dav-test"_s);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    ASSERT_TRUE(WaitForNoDialog());
    EXPECT_TRUE(provider.GetRequiredService<ISyncState>().IsSignedIn());
    // Stored as typed; the log-in was tried with the slash.
    EXPECT_TRUE(Settings().WebDavServerUrl().startsWith(serverUrl));
    ASSERT_NE(WaitForNamed(u"Logout"_s), nullptr);

    // Upload from the pane's Sync menu: one file of the day on the server.
    FromSyncMenu(u"Upload"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !provider.GetRequiredService<ISyncState>().IsSyncInProgress(); },
                                60000));
    ASSERT_TRUE(WaitForNoDialog());
    const QString onServer = folder + u"/root/dav/syncwindow/Vellora/Sync/vellora-sync-"_s +
                             QDate::currentDate().toString(u"yyyyMMdd"_s) + u".vlsync"_s;
    ASSERT_TRUE(QFileInfo::exists(onServer)) << onServer.toStdString();

    // A later change, then the download, confirmed by keyboard: the data are back as uploaded.
    const QString changed = ChangeFirstAttendance(uploaded);
    ASSERT_EQ(FirstAttendance(), changed);
    FromSyncMenu(u"Download"_s);
    ASSERT_TRUE(ConfirmRestoreByKey());
    EXPECT_TRUE(WaitForFirstAttendance(uploaded));
    EXPECT_TRUE(WaitForNoDialog());
    Settle();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// With automatic sync on, an attendance entered just before closing is uploaded while the window
// closes, and the file on the server restores with it.
TEST_F(SyncWindow, AutomaticSyncUploadsAnAttendanceWhenTheWindowCloses)
{
    // A settings file of the current layout: an older one is migrated at the start.
    Settings().SetSettingsVersion(7);
    Settings().SetSyncPassword(u"sync-secret"_s);
    Settings().SetCloudProvider(2);
    Settings().SetWebDavServerUrl(serverUrl);
    Settings().SetWebDavUsername(u"teacher"_s);
    Settings().SetWebDavPassword(u"dav-test"_s);
    Settings().SetIsAutoSyncSetup(true);
    Settings().SetIsAutoSyncActive(true);
    StartUp(QSize(1280, 900));
    ISyncState& sync = provider.GetRequiredService<ISyncState>();
    // The automatic sync signs in after the start and looks for newer data online.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.IsSignedIn() && !sync.IsSyncInProgress(); }, 30000));

    const int id = MarkAPresentAttendanceLate();
    ASSERT_NE(id, 0);
    // Stamped as a change the last sync does not hold.
    ASSERT_GT(Settings().LastLocalDataChange(), Settings().LastSyncDate());

    window->SetCloseWait(std::chrono::seconds(60));
    window->Window()->close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->Window()->isVisible(); }, 90000));
    const QString onServer = folder + u"/root/dav/syncwindow/Vellora/Sync/vellora-sync-"_s +
                             QDate::currentDate().toString(u"yyyyMMdd"_s) + u".vlsync"_s;
    ASSERT_TRUE(QFileInfo::exists(onServer)) << onServer.toStdString();

    // The uploaded file restores into a database of its own with the late student.
    const QString restored = home.filePath(u"restored.db"_s);
    EXPECT_EQ(RestoredAttendance(onServer, u"sync-secret"_s, restored, id), u"late"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The online backups page of the real program over a OneDrive account on a fake Microsoft account on
// 127.0.0.1 (sign-in by the stored refresh token, the sync folder, its files, deletion, download):
// the teacher lists the backups, deletes one and restores another over a later change.
class OnlineBackupsWindow : public SyncPageWindow
{
protected:
    OnlineBackupsWindow()
    {
        account.more = [this](const test::FakeHttpRequest& request) { return drive.Answer(request); };
    }

    QStringList Rows()
    {
        QStringList names;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName() == u"FileName"_s && item->isVisible()) {
                names << item->property("text").toString();
            }
            for (QQuickItem* child : item->childItems()) {
                walk(child);
            }
        };
        walk(window->Window()->contentItem());
        names.sort();
        return names;
    }
    // An entry of a row's menu: the row by the name it shows.
    void FromRowMenu(const QString& row, const QString& entry)
    {
        QQuickItem* name = FindIf([&](QQuickItem* item) {
            return item->objectName() == u"FileName"_s && item->property("text").toString() == row;
        });
        ASSERT_NE(name, nullptr) << row.toStdString();
        QQuickItem* rowItem = name;
        while (rowItem != nullptr && rowItem->objectName() != u"CloudFileRow"_s) {
            rowItem = rowItem->parentItem();
        }
        ASSERT_NE(rowItem, nullptr);
        Click(FindIf([](QQuickItem* item) { return item->objectName() == u"CloudFileMenu"_s; }, rowItem));
        Click(WithText(entry, "QQuickMenuItem"));
    }

    test::FakeMicrosoftAccount account;
    test::FakeOneDrive drive;
};

TEST_F(OnlineBackupsWindow, ListsTheBackupsDeletesOneAndRestoresAnother)
{
    Settings().SetSettingsVersion(7);
    Settings().SetSyncPassword(u"sync-secret"_s);
    Settings().SetCloudProvider(0);
    Settings().SetRefreshToken(u"rt"_s);
    Settings().SetMicrosoftIdentityHost(account.BaseUrl());
    Settings().SetMicrosoftGraphHost(account.BaseUrl());
    // The backups online are older than the last sync: the start finds none newer to offer.
    Settings().SetLastSyncDate(DateTime::UtcNow());
    StartUp(QSize(1280, 900));
    const QString uploaded = FirstAttendance();
    ASSERT_FALSE(uploaded.isEmpty());

    // One backup is the sync file of the data as they are now, the other one a day older.
    const QString written = home.filePath(u"written.vlsync"_s);
    const bench::SyncFileOutcome outcome =
        test::WaitFor(bench::WriteSyncFile(Data().DBPath(), u"sync-secret"_s, written));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.messages.join(u'\n').toStdString();
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    drive.files["f15"] = {"vellora-sync-20240315.vlsync", file.readAll(), {}};
    drive.files["f14"] = {"vellora-sync-20240314.vlsync", "older", {}};
    const QString changed = ChangeFirstAttendance(uploaded);

    OpenSyncTab();
    QQuickItem* manage = WaitForNamed(u"ManageOnlineBackups"_s);
    ASSERT_NE(manage, nullptr);
    ScrollTo(manage);
    Click(manage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows().size() == 2; }, 30000))
        << Rows().join(u", "_s).toStdString();
    EXPECT_EQ(Rows(), (QStringList{u"20240314"_s, u"20240315"_s}));

    // Delete, confirmed by keyboard: that row goes, and so does the file online.
    FromRowMenu(u"20240314"_s, u"Delete"_s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 10000));
    Settle();
    QTest::keyClick(window->Window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == QStringList{u"20240315"_s}; }, 30000))
        << Rows().join(u", "_s).toStdString();
    EXPECT_FALSE(drive.files.contains("f14"));
    ASSERT_TRUE(WaitForNoDialog());

    // Download and restore the other one, confirmed by keyboard: the data are back as written.
    ASSERT_EQ(FirstAttendance(), changed);
    FromRowMenu(u"20240315"_s, u"Download and restore"_s);
    ASSERT_TRUE(ConfirmRestoreByKey());
    EXPECT_TRUE(WaitForFirstAttendance(uploaded));
    EXPECT_TRUE(WaitForNoDialog());
    Settle();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora
