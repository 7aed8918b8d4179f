#include "syncpagewindow.h"

#include "fakemicrosoftaccount.h"

#include "app/dialogservice.h"
#include "contracts/isyncstate.h"
#include "core/autosyncservice.h"
#include "localization/resources.h"
#include "viewmodels/common/contentdialogmodel.h"

namespace vellora {
namespace {

using test::FakeHttpRequest;

// The real program with automatic sync over OneDrive, both on a fake Microsoft account on
// 127.0.0.1 whose sign-in page waits until the teacher accepts. Nobody is signed in yet, so the
// start opens the account's page in the window's browser. The clock runs from Wednesday,
// 4 March 2026, 9:00 UTC. Run in English and German; the pictures of the
// browser and of a failed sign-in go to the gallery.
class OneDriveSyncWindow : public SyncPageWindow, public ::testing::WithParamInterface<const char*>
{
protected:
    OneDriveSyncWindow()
    {
        const QString language = QString::fromLatin1(GetParam());
        LocalizedStrings::SetLanguage(language);
        QLocale::setDefault(language == u"de"_s ? QLocale(QLocale::German, QLocale::Germany)
                                                : QLocale(QLocale::English, QLocale::UnitedStates));
        m_running.start();
        DateTime::SetClock([this] {
            return DateTime(2026, 3, 4, 9, 0, 0, 0, DateTimeKind::Utc)
                .AddMilliseconds(double(m_running.elapsed()));
        });
        account.redirectAtOnce = false;
        account.more = [this](const FakeHttpRequest& request) { return drive.Answer(request); };
        drive.now = [] { return DateTime::UtcNow().ToString(u"yyyy-MM-dd'T'HH:mm:ss'Z'").toUtf8(); };
    }
    ~OneDriveSyncWindow() override { DateTime::SetClock({}); }

    void SetUpAutomaticSync()
    {
        // A settings file of the current layout: an older one is migrated at the start.
        Settings().SetSettingsVersion(7);
        Settings().SetSyncPassword(u"sync-secret"_s);
        Settings().SetCloudProvider(0);
        Settings().SetIsAutoSyncSetup(true);
        Settings().SetIsAutoSyncActive(true);
        Settings().SetMicrosoftIdentityHost(account.BaseUrl());
        Settings().SetMicrosoftGraphHost(account.BaseUrl());
        Settings().SetMicrosoftClientId(u"fake-client"_s);
    }
    ISyncState& Sync() { return provider.GetRequiredService<ISyncState>(); }
    DialogService& Dialogs()
    {
        return dynamic_cast<DialogService&>(provider.GetRequiredService<IContentDialogService>());
    }

    // The account's page in the window's browser, loaded to the end; nullptr when it does not come.
    QQuickItem* WaitForSignInPage()
    {
        QQuickItem* view = WaitForNamed(u"SignInWebView"_s);
        const bool loaded =
            view != nullptr && QTest::qWaitFor(
                                   [view] {
                                       return view->property("loadProgress").toInt() == 100 &&
                                              view->property("title").toString() == u"Sign in"_s;
                                   },
                                   20000);
        return loaded ? view : nullptr;
    }
    // The message that the login failed, on top of the window.
    bool WaitForLoginFailed()
    {
        return QTest::qWaitFor(
            [this] {
                return Dialogs().TopDialog() != nullptr &&
                       Dialogs().TopDialog()->property("title").toString() == Resources::SyncLoginFailed();
            },
            30000);
    }
    // The teacher accepts on the account's page: its link sends the browser to the redirect.
    static void Accept(QQuickItem* view)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(
            view, "runJavaScript", Q_ARG(QString, u"document.getElementById('confirm').click()"_s)));
    }
    void Shot(const QString& name)
    {
        SavePicture(u"sync-%1-%2.png"_s.arg(name, QString::fromLatin1(GetParam())));
    }

    test::FakeMicrosoftAccount account;
    test::FakeOneDrive drive;

private:
    QElapsedTimer m_running;
};

TEST_P(OneDriveSyncWindow, SignsInAtTheStartAndSyncsAnAttendanceThatRestoresElsewhere)
{
    SetUpAutomaticSync();
    StartUp(QSize(1280, 900));

    // The start opens the account's page; the teacher sees whose page it is and accepts.
    QQuickItem* page = WaitForSignInPage();
    ASSERT_NE(page, nullptr) << account.server.Lines().join(u", "_s).toStdString();
    EXPECT_TRUE(Named(u"SignInHost"_s)->property("text").toString().startsWith(u"127.0.0.1"_s));
    Settle();
    Shot(u"sign-in"_s);
    Accept(page);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Sync().IsSignedIn() && !Sync().IsSyncInProgress(); }, 30000))
        << account.server.Lines().join(u", "_s).toStdString();
    EXPECT_EQ(Named(u"SignInWebView"_s), nullptr);
    EXPECT_EQ(Settings().RefreshToken(), u"rt"_s);
    EXPECT_EQ(Settings().CloudUserName(), u"Teacher (t@example.org)"_s);
    EXPECT_TRUE(Settings().OAuthLoginState().isEmpty());
    const auto authorize =
        std::find_if(account.server.requests.begin(), account.server.requests.end(),
                     [](const FakeHttpRequest& r) { return r.Path() == "/common/oauth2/v2.0/authorize"; });
    ASSERT_NE(authorize, account.server.requests.end());
    EXPECT_TRUE(authorize->Query().contains("client_id=fake-client"));

    // An attendance entered, then "Synchronize now" from the pane at once: the data go up to the
    // sync folder without waiting for the quiet time the timer leaves after a change.
    const int id = MarkAPresentAttendanceLate();
    ASSERT_NE(id, 0);
    const DateTime changed = Settings().LastLocalDataChange();
    ASSERT_GT(changed, Settings().LastSyncDate());
    OpenPane();
    QQuickItem* syncNow = WaitForNamed(u"SyncNowButton"_s);
    ASSERT_NE(syncNow, nullptr);
    Click(syncNow);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return !drive.files.isEmpty() && Settings().LastSyncDate() >= Settings().LastLocalDataChange();
        },
        60000))
        << account.server.Lines().join(u", "_s).toStdString();
    EXPECT_LT(Settings().LastSyncDate(), changed.AddSeconds(AutoSyncService::QuietPeriod.count()));
    ASSERT_TRUE(WaitForNoDialog());
    ASSERT_EQ(drive.files.size(), 1);
    const test::FakeOneDrive::File uploaded = drive.files.first();
    EXPECT_TRUE(uploaded.name.startsWith("vellora-sync-20260304")) << uploaded.name.toStdString();

    // The uploaded file restores into the database of a fresh home with the late student.
    const QString file = home.filePath(u"downloaded.vlsync"_s);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(uploaded.content);
    }
    const QString restored = home.filePath(u"fresh/restored.db"_s);
    ASSERT_TRUE(QDir(home.path()).mkpath(u"fresh"_s));
    EXPECT_EQ(RestoredAttendance(file, u"sync-secret"_s, restored, id), u"late"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The account accepts the sign-in but its token answer holds no access token: the teacher is told
// the login failed, and the program stays signed out and uploads nothing.
TEST_P(OneDriveSyncWindow, SaysTheLoginFailedWhenTheAccountGivesNoAccessToken)
{
    account.accessToken.clear();
    SetUpAutomaticSync();
    StartUp(QSize(1280, 900));
    QQuickItem* page = WaitForSignInPage();
    ASSERT_NE(page, nullptr) << account.server.Lines().join(u", "_s).toStdString();
    Accept(page);

    ASSERT_TRUE(WaitForLoginFailed()) << account.server.Lines().join(u", "_s).toStdString();
    EXPECT_EQ(Dialogs().TopDialog()->property("description").toString(), Resources::SignInNotConfirmed());
    Settle();
    Shot(u"login-failed"_s);
    EXPECT_FALSE(Sync().IsSignedIn());
    EXPECT_TRUE(Settings().OAuthLoginState().isEmpty());
    // The account's answer held a refresh token: a failed sign-in keeps none.
    EXPECT_TRUE(Settings().RefreshToken().isEmpty());

    Click(WaitForNamed(u"PrimaryButton"_s));
    ASSERT_TRUE(WaitForNoDialog());
    EXPECT_FALSE(Sync().IsSignedIn());
    EXPECT_TRUE(drive.files.isEmpty());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Without the client id of a registration the start opens no sign-in page, whose address the
// account's service could not serve: the teacher is told which setting to enter in which file, and
// the program stays signed out.
TEST_P(OneDriveSyncWindow, SaysWhereTheMissingClientIdGoesAndOpensNoSignInPage)
{
    SetUpAutomaticSync();
    Settings().SetMicrosoftClientId(QString());
    StartUp(QSize(1024, 768));

    ASSERT_TRUE(WaitForLoginFailed()) << account.server.Lines().join(u", "_s).toStdString();
    const QString told = Dialogs().TopDialog()->property("description").toString();
    EXPECT_TRUE(told.contains(u"MicrosoftClientId"_s)) << told.toStdString();
    EXPECT_TRUE(told.contains(home.filePath(u"settings/settings.json"_s))) << told.toStdString();
    EXPECT_EQ(Named(u"SignInWebView"_s), nullptr);
    Settle();
    Shot(u"client-id-missing"_s);
    EXPECT_FALSE(Sync().IsSignedIn());
    EXPECT_TRUE(Settings().OAuthLoginState().isEmpty());
    EXPECT_TRUE(Settings().RefreshToken().isEmpty());
    EXPECT_TRUE(account.server.requests.empty()) << account.server.Lines().join(u", "_s).toStdString();

    Click(WaitForNamed(u"PrimaryButton"_s));
    ASSERT_TRUE(WaitForNoDialog());
    EXPECT_EQ(Named(u"SignInWebView"_s), nullptr);
    EXPECT_TRUE(drive.files.isEmpty());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, OneDriveSyncWindow, ::testing::Values("en", "de"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
} // namespace vellora
