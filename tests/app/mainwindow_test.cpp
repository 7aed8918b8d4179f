#include "app/composition/compositionroot.h"
#include "app/mainwindow.h"
#include "app/mainwindowgeometry.h"
#include "app/pageregistry.h"
#include "app/serviceprovider.h"
#include "platform/localfilewrapper.h"

#include "app/dialogservice.h"
#include "common/datetime.h"
#include "contracts/iautosyncservice.h"
#include "contracts/ibackupservice.h"
#include "contracts/icloudprovider.h"
#include "contracts/icommandservice.h"
#include "contracts/iencryptionservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/isyncstate.h"
#include "contracts/itoastservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/navigationeventargs.h"
#include "core/autosyncservice.h"
#include "core/dataservice.h"
#include "core/syncstate.h"
#include "fakehttpserver.h"
#include "localization/localizedstrings.h"
#include "programwindow.h"
#include "qmlwarnings.h"
#include "ui/QmlTypes/studentimageprovider.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/ipage.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/home/addattendancedialogviewmodel.h"
#include "viewmodels/home/agendaitemviewmodel.h"
#include "viewmodels/shell/mainviewmodel.h"
#include "viewmodels/students/studentimagestore.h"
#include "waitfor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>

Q_IMPORT_QML_PLUGIN(Vellora_ShellTestPlugin)

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

struct SizeCase
{
    const char* name;
    std::optional<double> width;
    std::optional<double> height;
    QSize expected;
};

class StoredWindowSize : public ProgramWindow, public ::testing::WithParamInterface<SizeCase>
{};

TEST_P(StoredWindowSize, OpensAtTheStoredSizeButNeverBelowTheMinimum)
{
    Settings().SetWindowWidth(GetParam().width);
    Settings().SetWindowHeight(GetParam().height);
    Load();
    EXPECT_EQ(window->Window()->size(), GetParam().expected);
    EXPECT_FALSE(window->Window()->windowStates() & Qt::WindowMaximized);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredWindowSize,
                         ::testing::Values(SizeCase{"TooSmall", 640, 480, {800, 600}},
                                           SizeCase{"Stored", 1200, 900, {1200, 900}},
                                           SizeCase{"OnlyWidth", 500, std::nullopt, {800, 720}},
                                           SizeCase{"FirstStart", std::nullopt, std::nullopt, {1024, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramWindow, OpensMaximisedWhenClosedMaximisedAndStoresTheSizeOnClose)
{
    Settings().SetWindowIsMaximized(true);
    Load();
    EXPECT_TRUE(window->Window()->windowStates() & Qt::WindowMaximized);

    window->Window()->showNormal();
    window->Window()->resize(1111, 777);
    window->Window()->close();
    EXPECT_FALSE(Settings().WindowIsMaximized());
    EXPECT_EQ(Settings().WindowWidth(), 1111);
    EXPECT_EQ(Settings().WindowHeight(), 777);
    // The close ends by itself a moment later; a window freed before would leave its close waiting
    // for good.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->Window()->isVisible(); }, 3000));
}

struct ReopenCase
{
    const char* name;
    Qt::WindowStates before;
    Qt::WindowStates after;
};

class ReopenedWindow : public ProgramWindow, public ::testing::WithParamInterface<ReopenCase>
{};

// A later start hands its file to this one, which comes forward: a minimised window is lifted to
// the state it had, any other keeps its state.
TEST_P(ReopenedWindow, ComesForwardInTheStateItHad)
{
    StartUp(QSize(1200, 800));
    window->Window()->setWindowStates(GetParam().before);
    Settle();
    window->Activate({});
    Settle();
    EXPECT_EQ(window->Window()->windowStates(), GetParam().after);
    EXPECT_TRUE(window->Window()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReopenedWindow,
                         ::testing::Values(ReopenCase{"Normal", Qt::WindowNoState, Qt::WindowNoState},
                                           ReopenCase{"Maximised", Qt::WindowMaximized, Qt::WindowMaximized},
                                           ReopenCase{"Minimised", Qt::WindowMinimized, Qt::WindowNoState},
                                           ReopenCase{"MinimisedFromMaximised",
                                                      Qt::WindowMinimized | Qt::WindowMaximized,
                                                      Qt::WindowMaximized}),
                         [](const auto& info) { return std::string(info.param.name); });

// A close waits for a running sync, but never longer than the close wait.
TEST_F(ProgramWindow, ClosesOnceARunningSyncHasEnded)
{
    StartUp({1000, 700});
    auto& sync = dynamic_cast<SyncState&>(provider.GetRequiredService<ISyncState>());
    test::WaitFor(sync.StartSync());
    window->SetCloseWait(std::chrono::seconds(30));
    window->Window()->close();
    QTest::qWait(700);
    EXPECT_TRUE(window->Window()->isVisible());
    sync.FinishSync();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->Window()->isVisible(); }, 3000));
}

TEST_F(ProgramWindow, ClosesAfterTheCloseWaitWhileASyncStillRuns)
{
    StartUp({1000, 700});
    auto& sync = dynamic_cast<SyncState&>(provider.GetRequiredService<ISyncState>());
    test::WaitFor(sync.StartSync());
    auto& autoSync = dynamic_cast<AutoSyncService&>(provider.GetRequiredService<IAutoSyncService>());
    autoSync.SetCloseWaitStep(std::chrono::milliseconds(20));
    window->SetCloseWait(std::chrono::milliseconds(300));
    window->Window()->close();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->Window()->isVisible(); }, 3000));
    EXPECT_TRUE(sync.IsSyncInProgress());
    // The upload begun at the close still waits for the sync, and ends with it: left waiting, it
    // would stay suspended for good once the program's event loop has gone.
    sync.FinishSync();
    QTest::qWait(200);
}

// Takes its turn at signing in once the sign-in before it has ended, and says so.
QCoro::Task<void> SignInAfter(ISyncState& sync, bool& ended)
{
    co_await sync.StartSignIn(LoginCause::Sync);
    sync.FinishSignIn(LoginCause::Sync);
    ended = true;
}

// The window started with the automatic sync on a WebDAV server where nobody listens: its first
// sign-in finds no password and asks for the log-in, which stays open.
class WebDavLogInOpen : public ProgramWindow
{
protected:
    void StartUpWithTheLogInOpen()
    {
        Settings().SetCloudProvider(static_cast<int>(CloudProviderKind::WebDav));
        Settings().SetWebDavServerUrl(u"http://127.0.0.1:9/vellora"_s);
        Settings().SetWebDavUsername(u"teacher"_s);
        Settings().SetIsAutoSyncSetup(true);
        Settings().SetIsAutoSyncActive(true);
        StartUp({1280, 800});
        ASSERT_TRUE(WaitForDialogs(1));
        ASSERT_EQ(Dialogs().TopDialog()->Template(), SyncTemplates::WebDavLogin);
        ASSERT_TRUE(provider.GetRequiredService<ISyncState>().IsSignedInChecking());
    }
};

// The program quitting with the WebDAV log-in open: the window going closes it unanswered, and the
// sign-in waiting on it ends while the services are still there. Before, it waited on; at the
// program's end it was left suspended for good, a leak of every frame up to the sync.
TEST_F(WebDavLogInOpen, GoingWithTheLogInOpenEndsTheSignInWaitingOnIt)
{
    ASSERT_NO_FATAL_FAILURE(StartUpWithTheLogInOpen());
    ISyncState& sync = provider.GetRequiredService<ISyncState>();
    bool nextEnded = false;
    QCoro::Task<void> next = SignInAfter(sync, nextEnded);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();

    window.reset();
    EXPECT_EQ(OpenDialogs(), 0);
    EXPECT_FALSE(sync.IsSignedInChecking());
    EXPECT_TRUE(QTest::qWaitFor([&] { return nextEnded; }, 5000));
}

struct CloseWithLogInCase
{
    const char* name;
    // Changes not uploaded yet: the close uploads them, and its upload asks for the sign-in itself.
    bool changesToUpload;
    // The program quits while the close waits for the answer to that log-in, instead of the
    // teacher cancelling it.
    bool quitMeanwhile;
};

class ClosingWithTheLogInOpen : public WebDavLogInOpen,
                                public ::testing::WithParamInterface<CloseWithLogInCase>
{};

// The teacher closes the window (its close button, Alt+F4) while the log-in is open. The close lets
// the running work end first, and the upload of changes shows its progress over the dialogs; but
// the sign-in waits on the log-in, which nobody can answer under it: the close waited out the whole
// close wait (here an hour, so that a close waiting for it cannot end within the test). The log-in
// is cancelled as the close begins; the close's own upload may ask for the sign-in anew, on top,
// where the teacher answers it.
TEST_P(ClosingWithTheLogInOpen, CancelsTheLogInAndClosesWithoutWaitingOutTheCloseWait)
{
    ASSERT_NO_FATAL_FAILURE(StartUpWithTheLogInOpen());
    ISyncState& sync = provider.GetRequiredService<ISyncState>();
    const QPointer<ContentDialogModel> opened = Dialogs().TopDialog();
    if (GetParam().changesToUpload) {
        Settings().SetLastLocalDataChange(DateTime::UtcNow());
    }
    window->SetCloseWait(std::chrono::hours(1));
    window->Window()->close();
    if (GetParam().changesToUpload) {
        const auto askedAnew = [&] {
            ContentDialogModel* top = Dialogs().TopDialog();
            return top != nullptr && top != opened && top->Template() == SyncTemplates::WebDavLogin &&
                   top->Enabled();
        };
        ASSERT_TRUE(QTest::qWaitFor(askedAnew, 5000)) << OpenDialogs() << " dialogs open";
        EXPECT_TRUE(opened.isNull() || opened->IsFinished());
        if (GetParam().quitMeanwhile) {
            // Nothing may be left to open a dialog once the window has gone: one opened then was
            // never answered, and went with the dialog service, resuming its caller into services
            // already destroyed.
            window.reset();
            Settle();
            EXPECT_EQ(OpenDialogs(), 0);
            EXPECT_FALSE(sync.IsSignedInChecking());
            EXPECT_FALSE(sync.IsSyncInProgress());
            return;
        }
        Dialogs().CloseTopDialog();
    }
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->Window()->isVisible(); }, 10000));
    EXPECT_TRUE(opened.isNull() || opened->IsFinished());
    EXPECT_EQ(OpenDialogs(), 0);
    EXPECT_FALSE(sync.IsSignedInChecking());
    EXPECT_FALSE(sync.IsSyncInProgress());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingWithTheLogInOpen,
                         ::testing::Values(CloseWithLogInCase{"NothingToUpload", false, false},
                                           CloseWithLogInCase{"ChangesToUpload", true, false},
                                           CloseWithLogInCase{"ChangesToUploadThenQuit", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window carries the program's icon in the sizes a task bar picks from, the splash its picture
// and the pane its logo: pictures that are missing leave a blank where they belong, without a word.
TEST_F(ProgramWindow, ShowsTheProgramsIconSplashPictureAndPaneLogo)
{
    constexpr int ImageReady = 1; // Image.Ready of Qt Quick
    Load();
    window->Window()->resize({1024, 720});
    window->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
    const QIcon icon = window->Window()->icon();
    for (int size : {16, 32, 48, 64, 128, 256}) {
        EXPECT_EQ(icon.pixmap(QSize(size, size)).size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    }
    ASSERT_NE(Item(u"SplashPicture"_s), nullptr);
    EXPECT_EQ(Item(u"SplashPicture"_s)->property("status").toInt(), ImageReady);
    EXPECT_EQ(Item(u"SplashPicture"_s)->property("sourceSize").toSize(), QSize(600, 360));
    // The splash comes with the window's second frame.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown(u"SplashPicture"_s); }, 5000));
    SavePicture(u"splash.png"_s);
    // The bar runs, and shows the share a step tells (the first open of an encrypted database).
    QQuickItem* bar = Item(u"SplashProgress"_s);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->property("indeterminate").toBool());
    window->Startup().SetProgress(0.4);
    EXPECT_FALSE(bar->property("indeterminate").toBool());
    EXPECT_DOUBLE_EQ(bar->property("value").toDouble(), 0.4);
    window->Startup().SetProgress(-1);
    EXPECT_TRUE(bar->property("indeterminate").toBool());

    test::WaitFor(window->StartUp());
    ASSERT_TRUE(window->IsMainViewShown()) << window->Startup().ErrorText().toStdString();
    Settle();
    ASSERT_NE(Item(u"PaneLogo"_s), nullptr);
    EXPECT_EQ(Item(u"PaneLogo"_s)->property("status").toInt(), ImageReady);
    EXPECT_EQ(Item(u"PaneLogo"_s)->property("sourceSize").toSize(), QSize(64, 64));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The window system's expose of the new window holds the GUI thread, which the start-up steps need,
// until the window's first frame is on the screen: that frame carries the window's colour alone.
// The splash comes with the next frame, and only then does the window tell that its content shows,
// where the light splash window gives way to it.
TEST_F(ProgramWindow, DrawsTheSplashFromItsSecondFrameAndThenTellsItsContentShows)
{
    Load();
    QQuickItem* picture = Item(u"SplashPicture"_s);
    ASSERT_NE(picture, nullptr);
    std::atomic<int> frames = 0;
    std::atomic<bool> splashInFirstFrame = true;
    // Read on the render thread while the GUI thread waits for the first frame in the expose.
    QObject::connect(
        window->Window(), &QQuickWindow::frameSwapped, window->Window(),
        [picture, &frames, &splashInFirstFrame] {
            if (frames++ == 0) {
                splashInFirstFrame = picture->isVisible();
            }
        },
        Qt::DirectConnection);
    int contentShown = 0;
    bool splashWhenContentShown = false;
    QObject::connect(&*window, &MainWindow::ContentShown, window->Window(),
                     [this, &contentShown, &splashWhenContentShown] {
                         ++contentShown;
                         splashWhenContentShown = Shown(u"SplashPicture"_s);
                     });
    window->Window()->resize({1024, 720});
    window->Window()->show();
    ASSERT_TRUE(QTest::qWaitFor([&contentShown] { return contentShown > 0; }, 5000));
    EXPECT_FALSE(splashInFirstFrame);
    EXPECT_GE(frames.load(), 2);
    EXPECT_TRUE(splashWhenContentShown);

    test::WaitFor(window->StartUp());
    ASSERT_TRUE(window->IsMainViewShown()) << window->Startup().ErrorText().toStdString();
    Settle();
    EXPECT_EQ(contentShown, 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(ProgramWindow, StartsUpToTheHomePageWithoutWarnings)
{
    StartUp({1280, 800});
    auto& navigation = provider.GetRequiredService<INavigationService>();
    EXPECT_TRUE(navigation.IsCurrentPage(u"Views.HomeView"_s));
    EXPECT_TRUE(window->Startup().IsReady());
    EXPECT_FALSE(Shown(u"SplashProgress"_s));
    EXPECT_TRUE(Shown(u"NavigationHost"_s));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The window may close while the attendances the start left for later are still being read. What it
// left waiting for them holds no share of the store: a store kept past the program's end never
// waited for its worker, which read on while the process ended around it and crashed it.
TEST_F(ProgramWindow, ClosedBeforeTheLateAttendancesAreReadKeepsNoHoldOnTheStore)
{
    // The first start builds the database; the second loads it beside its check and leaves the
    // attendances for later, as every later start does.
    StartUp({1280, 800});
    window.reset();
    test::WaitFor(provider.GetRequiredService<DataService>().CloseConnection());
    Load();
    window->Window()->resize(1280, 800);
    window->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
    test::WaitFor(window->StartUp());
    ASSERT_TRUE(window->IsMainViewShown()) << window->Startup().ErrorText().toStdString();
    const std::weak_ptr<DataService> store = provider.GetService<DataService>();
    ASSERT_TRUE(store.lock()->AttendancesComing());
    window.reset();
    const long closedWhileReading = store.use_count();
    ASSERT_TRUE(QTest::qWaitFor([&store] { return !store.lock()->AttendancesComing(); }, 10000));
    Settle();
    EXPECT_EQ(closedWhileReading, store.use_count());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A protected program shows the main view under the password prompt; nothing handed to it is
// opened before the right password, which alone closes the prompt.
TEST_F(ProgramWindow, AsksForTheStartupPasswordBeforeAnythingElse)
{
    Protect();
    Load();
    window->SetInitialArgument(home.filePath(u"missing/students.csv"_s));
    window->Window()->resize(1280, 800);
    window->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
    test::WaitFor(window->StartUp());
    ASSERT_TRUE(window->IsMainViewShown());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown(u"unlockPassword"_s); }, 5000));
    EXPECT_EQ(OpenDialogs(), 1);
    // Nothing of the user's data shows behind the prompt.
    EXPECT_FALSE(Shown(u"NavigationHost"_s));

    // Features that close the top dialog leave the prompt open.
    provider.GetRequiredService<IContentDialogService>().CloseTopDialog();
    Settle();
    EXPECT_TRUE(Shown(u"unlockPassword"_s));

    EnterPassword(u"wrong"_s);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Shown(u"wrongPassword"_s); }, 5000));
    // The wait after a wrong entry ends, and the prompt stays.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Shown(u"checkingPassword"_s); }, 5000));
    EXPECT_TRUE(Shown(u"unlockPassword"_s));
    EXPECT_EQ(OpenDialogs(), 1);

    EnterPassword(u"secret"_s);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Shown(u"unlockPassword"_s); }, 5000));
    EXPECT_TRUE(Shown(u"NavigationHost"_s));
    // Only now is the student list looked for: its absence is told in a message.
    EXPECT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1 && !Shown(u"unlockPassword"_s); }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Closing the window at the password prompt closes the prompt unanswered with the other dialogs:
// that is no unlock, and the user's data stay hidden until the window has gone.
TEST_F(ProgramWindow, ClosingAtThePasswordPromptLeavesTheDataHidden)
{
    Protect();
    StartUp({1280, 800});
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown(u"unlockPassword"_s); }, 5000));
    window->Window()->close();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->Window()->isVisible(); }, 10000));
    EXPECT_EQ(OpenDialogs(), 0);
    EXPECT_TRUE(window->Window()->property("locked").toBool());
    EXPECT_FALSE(Shown(u"NavigationHost"_s));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Changes the last close did not upload are told at the next start, once the password is in (a
// toast under the prompt would be gone before anyone could read it), before the automatic sync
// starts. The drive signs in by the stored token and answers nothing else.
TEST_F(ProgramWindow, TellsAfterThePasswordThatTheLastCloseDidNotUpload)
{
    test::FakeHttpServer server;
    server.handler = [](const test::FakeHttpRequest& request) {
        if (request.Method == "POST" && request.Path() == "/common/oauth2/v2.0/token") {
            return test::FakeHttpResponse::Json(
                R"({"access_token":"at","refresh_token":"rt","expires_in":3600})");
        }
        return test::FakeHttpResponse::WithStatus(404);
    };
    Protect();
    Settings().SetSyncPassword(u"sync-secret"_s);
    Settings().SetCloudProvider(0);
    Settings().SetRefreshToken(u"rt"_s);
    Settings().SetMicrosoftIdentityHost(server.BaseUrl());
    Settings().SetMicrosoftGraphHost(server.BaseUrl());
    Settings().SetIsAutoSyncActive(true);
    Settings().SetLastSyncDate(DateTime::UtcNow().AddHours(-1));
    // Changed just now: the automatic sync's first upload waits for the quiet period, past the test.
    Settings().SetLastLocalDataChange(DateTime::UtcNow());
    const QString told =
        u"The last changes were not uploaded when Vellora closed. The next synchronization uploads them."_s;
    auto toast = [&] {
        return FindIf([&](QQuickItem* item) {
            return item->objectName() == u"Toast"_s && item->property("message").toString() == told;
        });
    };
    auto toldToast = [&] { return toast() != nullptr; };
    Load();
    window->Window()->resize(1280, 800);
    window->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
    test::WaitFor(window->StartUp());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown(u"unlockPassword"_s); }, 5000));
    Settle();
    EXPECT_FALSE(toldToast());

    EnterPassword(u"secret"_s);
    ASSERT_TRUE(QTest::qWaitFor(toldToast, 5000));
    // Read whole: the toast shows a few lines and cuts the rest off.
    QQuickItem* message = FindIf(
        [&](QQuickItem* item) {
            return item->inherits("QQuickText") && item->property("text").toString() == told;
        },
        toast());
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->property("truncated").toBool());
    // The sign-in and the look for newer data online (refused) end before the program goes.
    ISyncState& sync = provider.GetRequiredService<ISyncState>();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return server.requests.size() >= 2 && !sync.IsSignedInChecking() && !sync.IsSyncInProgress(); },
        10000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The reset link is the way past a forgotten password: handled before the prompt, and after the
// user's yes there is no prompt.
TEST_F(ProgramWindow, LetsTheResetLinkSwitchTheProtectionOffBeforeThePrompt)
{
    Protect();
    Settings().SetStartupPasswordResetCode(u"RESET42"_s);
    Load();
    window->SetInitialArgument(u"velloraplus://reset?code=RESET42"_s);
    window->Window()->resize(1280, 800);
    window->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
    test::WaitFor(window->StartUp());
    // The question comes first; yes switches the protection off.
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 5000));
    EXPECT_FALSE(Shown(u"unlockPassword"_s));
    provider.GetRequiredService<IContentDialogService>().Confirm();
    Settle();
    EXPECT_FALSE(Settings().ProtectStartup());
    EXPECT_EQ(OpenDialogs(), 0);
    EXPECT_FALSE(Shown(u"unlockPassword"_s));
    EXPECT_TRUE(Shown(u"NavigationHost"_s));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A reset link from a later start while the prompt is open: after the user's yes the prompt
// closes and the main view shows.
TEST_F(ProgramWindow, ClosesThePromptWhenALaterStartResetsThePassword)
{
    Protect();
    Settings().SetStartupPasswordResetCode(u"RESET42"_s);
    StartUp({1280, 800});
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown(u"unlockPassword"_s); }, 5000));
    window->Activate({u"velloraplus://reset?code=RESET42"_s});
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 2; }, 5000));
    provider.GetRequiredService<IContentDialogService>().Confirm();
    EXPECT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));
    EXPECT_FALSE(Settings().ProtectStartup());
    EXPECT_TRUE(QTest::qWaitFor([this] { return Shown(u"NavigationHost"_s); }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

struct ScalingCase
{
    const char* name;
    int uiScaling;
    int avatarScaling;
    double fontSize;
    double avatarSize;
};

class StartupScaling : public ProgramWindow, public ::testing::WithParamInterface<ScalingCase>
{};

// The stored text and avatar sizes are in the theme before the main view is made.
TEST_P(StartupScaling, AppliesTheStoredSizesToTheMainView)
{
    const ScalingCase& c = GetParam();
    Settings().SetUiScaling(c.uiScaling);
    Settings().SetAvatarScaling(c.avatarScaling);
    StartUp({1280, 800});
    QObject* theme = engine.singletonInstance<QObject*>(qmlTypeId("Vellora.UI", 1, 0, "Theme"));
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->property("fontSize").toDouble(), c.fontSize);
    EXPECT_EQ(theme->property("avatarControlSize").toDouble(), c.avatarSize);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupScaling,
                         ::testing::Values(ScalingCase{"Default", 0, 0, 16, 48},
                                           ScalingCase{"Small", 1, 2, 12, 32},
                                           ScalingCase{"Largest", 4, 3, 20, 64},
                                           ScalingCase{"Unknown", 9, 9, 16, 48}),
                         [](const auto& info) { return std::string(info.param.name); });

// As the program starts: the steps begin while the window's file still loads, and the main view
// waits for the window.
TEST_F(ProgramWindow, StartsUpWhileItsWindowStillLoads)
{
    window.emplace(provider, engine);
    bool made = false;
    QObject::connect(&*window, &MainWindow::Loaded, [&made](bool ok) { made = ok; });
    window->BeginLoad(QUrl(u"qrc:/Vellora/App/Main.qml"_s));
    EXPECT_EQ(window->Window(), nullptr);
    test::WaitFor(window->StartUp());
    EXPECT_TRUE(made);
    ASSERT_TRUE(window->IsMainViewShown()) << window->Startup().ErrorText().toStdString();
    EXPECT_TRUE(provider.GetRequiredService<INavigationService>().IsCurrentPage(u"Views.HomeView"_s));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The main view is made while the database opens, hidden under the splash: it shows only with the
// home page, whose tiles are the courses the open brought, and never when the database cannot be
// used, where the splash tells why.
struct AheadCase
{
    const char* name;
    bool databaseBlocked;
};

class MainViewMadeAhead : public ProgramWindow, public ::testing::WithParamInterface<AheadCase>
{};

TEST_P(MainViewMadeAhead, StaysHiddenUntilTheHomePageShowsTheOpenedData)
{
    if (GetParam().databaseBlocked) {
        // A file where the database's folder belongs.
        QFile blocker(home.filePath(u"local"_s));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
    }
    Load();
    bool contentShown = false;
    QObject::connect(&*window, &MainWindow::ContentShown, window->Window(),
                     [&contentShown] { contentShown = true; });
    window->Window()->resize({1280, 800});
    window->Window()->show();
    // The window shows the splash and has compiled the main view: the start may make it at once.
    ASSERT_TRUE(QTest::qWaitFor([&contentShown] { return contentShown; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            const QList<QQmlComponent*> components = window->findChildren<QQmlComponent*>();
            return !components.isEmpty() && std::all_of(components.cbegin(), components.cend(),
                                                        [](QQmlComponent* c) { return !c->isLoading(); });
        },
        5000));
    QCoro::Task<void> starting = window->StartUp();
    ASSERT_NE(Item(u"NavigationBar"_s), nullptr);
    EXPECT_FALSE(Shown(u"NavigationBar"_s));
    // The splash stays over it: with its picture while the start runs, or with the reason once the
    // start failed, which a blocked database may do before the start first waits for anything.
    EXPECT_TRUE(Shown(u"SplashPicture"_s) || (GetParam().databaseBlocked && Shown(u"StartupErrorText"_s)));

    test::WaitFor(std::move(starting));
    Settle();
    if (GetParam().databaseBlocked) {
        EXPECT_TRUE(window->Startup().HasFailed());
        EXPECT_FALSE(window->IsMainViewShown());
        EXPECT_FALSE(Shown(u"NavigationBar"_s));
        EXPECT_TRUE(Shown(u"StartupErrorText"_s));
    } else {
        ASSERT_TRUE(window->IsMainViewShown()) << window->Startup().ErrorText().toStdString();
        EXPECT_TRUE(Shown(u"NavigationBar"_s));
        EXPECT_FALSE(Shown(u"SplashPicture"_s));
        const qsizetype stored = provider.GetRequiredService<DataService>().GetCourses(false, true).size();
        EXPECT_GT(stored, 0);
        EXPECT_EQ(Main().Courses()->rowCount(), stored);
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, MainViewMadeAhead,
                         ::testing::Values(AheadCase{"DatabaseOpens", false},
                                           AheadCase{"DatabaseBlocked", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramWindow, FailsTheStartWhenItsWindowCannotBeMade)
{
    window.emplace(provider, engine);
    std::optional<bool> made;
    QObject::connect(&*window, &MainWindow::Loaded, [&made](bool ok) { made = ok; });
    window->BeginLoad(QUrl(u"qrc:/Vellora/App/NoSuchWindow.qml"_s));
    test::WaitFor(window->StartUp());
    EXPECT_EQ(made, std::optional<bool>(false));
    EXPECT_FALSE(window->IsMainViewShown());
    EXPECT_TRUE(window->Startup().HasFailed());
    warnings.clear();
}

// Any item under the given one whose text is the given one.
bool ShowsText(QQuickItem* item, const QString& text)
{
    if (item->isVisible() && item->property("text").toString() == text) {
        return true;
    }
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [&text](QQuickItem* child) { return ShowsText(child, text); });
}

// The home page of the program over the demo data: the coming week's lessons, tiles that count
// their students and open their course, and the student list.
TEST_F(ProgramWindow, ShowsTheDemoWeekOnTheHomePageAndOpensATappedCourse)
{
    StartUp({1280, 800});
    ASSERT_NE(Main().Agenda(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Main().Agenda()->Items()->rowCount() > 0; }, 5000));

    // The demo school's lessons lie around today: the agenda shows days of the coming week.
    const AgendaListModel& agenda = *Main().Agenda()->Items();
    QList<QDate> days;
    for (int row = 0; row < agenda.rowCount(); ++row) {
        if (const auto* day = qobject_cast<AgendaItemDayViewModel*>(agenda.At(row))) {
            days << day->Day().ToQDate();
        }
    }
    ASSERT_FALSE(days.isEmpty());
    EXPECT_LE(QDate::currentDate().daysTo(days.first()), 7);
    QQuickItem* list = Item(u"AgendaList"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property("count").toInt(), agenda.rowCount());

    // The tiles count the students of their course.
    ASSERT_GT(Main().Courses()->rowCount(), 0);
    CourseViewModel* course = Main().Courses()->At(0);
    EXPECT_TRUE(course->HasStudents());
    QQuickItem* tiles = Item(u"CourseTiles"_s);
    ASSERT_NE(tiles, nullptr);
    QQuickItem* tile = nullptr;
    QMetaObject::invokeMethod(tiles, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, tile), Q_ARG(int, 0));
    ASSERT_NE(tile, nullptr);
    // Counted on a worker: the tile shows the count once it is known.
    ASSERT_TRUE(QTest::qWaitFor([&] { return course->StudentCount().has_value(); }, 5000));
    Settle();
    EXPECT_FALSE(course->DisplayStudentsCountLong().isEmpty());
    EXPECT_TRUE(ShowsText(tile, course->DisplayStudentsCountLong()))
        << course->DisplayStudentsCountLong().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Main().HasStudents(); }, 5000));

    // A tap on the tile opens that course's page.
    const QPointF point = tile->mapToScene(QPointF(tile->width() / 3, tile->height() / 2));
    QTest::mouseClick(window->Window(), Qt::LeftButton, {}, point.toPoint());
    EXPECT_TRUE(WaitForPage(u"Views.CourseView"_s));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Attendance entered through the home page's dialog on a day the course has no lesson: the lesson
// is made in the database, its course opens (the program has no lesson page yet), and the home
// page, opened again, shows the lesson in its agenda.
TEST_F(ProgramWindow, EntersAttendanceThroughTheDialogAndShowsTheLessonBackHome)
{
    StartUp({1280, 800});
    ASSERT_TRUE(QTest::qWaitFor([this] { return Main().Agenda()->Items()->rowCount() > 0; }, 5000));
    auto& dialogs = dynamic_cast<DialogService&>(provider.GetRequiredService<IContentDialogService>());
    ASSERT_TRUE(Main().AddAttendanceCommand()->canExecute());
    Main().AddAttendanceCommand()->execute();
    ASSERT_TRUE(QTest::qWaitFor([&dialogs] { return dialogs.TopDialog() != nullptr; }, 5000));
    auto* dialog = qobject_cast<AddAttendanceDialogViewModel*>(dialogs.TopDialog()->DataContext());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->SelectedCourse(), nullptr);
    const int courseId = dialog->SelectedCourse()->CourseId();

    // The first coming day on which the course has no lesson.
    DateTime day;
    for (int i = 1; i < 14; ++i) {
        day = DateTime::Today().AddDays(i);
        dialog->SetSelectedDate(day);
        if (!dialog->HasAppointments()) {
            break;
        }
    }
    ASSERT_FALSE(dialog->HasAppointments());
    DataService& data = provider.GetRequiredService<DataService>();
    const auto lessonsOfCourse = [&data, day, courseId] {
        const QList<Appointment> lessons = data.GetAppointments(day, false);
        return std::count_if(lessons.begin(), lessons.end(),
                             [courseId](const Appointment& a) { return a.courseFK == courseId; });
    };
    ASSERT_EQ(lessonsOfCourse(), 0);
    Settle();

    QQuickItem* enter = Item(u"PrimaryButton"_s);
    ASSERT_NE(enter, nullptr);
    const QPointF point = enter->mapToScene(QPointF(enter->width() / 2, enter->height() / 2));
    QTest::mouseClick(window->Window(), Qt::LeftButton, {}, point.toPoint());
    INavigationService& navigation = provider.GetRequiredService<INavigationService>();
    // The new lesson opens on its own page, where its attendance is taken.
    ASSERT_TRUE(
        QTest::qWaitFor([&navigation] { return navigation.IsCurrentPage(u"Views.LessonView"_s); }, 5000));
    EXPECT_EQ(lessonsOfCourse(), 1);
    EXPECT_EQ(dialogs.OpenDialogCount(), 0);

    Main().ShowHomeCommand()->execute();
    ASSERT_TRUE(
        QTest::qWaitFor([&navigation] { return navigation.IsCurrentPage(u"Views.HomeView"_s); }, 5000));
    const auto agendaShowsIt = [this, day, courseId] {
        const AgendaListModel& agenda = *Main().Agenda()->Items();
        bool onDay = false;
        for (int row = 0; row < agenda.rowCount(); ++row) {
            if (const auto* header = qobject_cast<AgendaItemDayViewModel*>(agenda.At(row))) {
                onDay = header->Day().ToQDate() == day.ToQDate();
            } else if (const auto* entry = qobject_cast<AgendaItemAppointmentViewModel*>(agenda.At(row))) {
                if (onDay && entry->Appointment()->Appointment().courseFK == courseId) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(agendaShowsIt, 5000));
    Settle();

    // A tap on the lesson in the agenda opens its course.
    const AgendaListModel& agenda = *Main().Agenda()->Items();
    int row = -1;
    for (int i = 0; i < agenda.rowCount() && row < 0; ++i) {
        const auto* entry = qobject_cast<AgendaItemAppointmentViewModel*>(agenda.At(i));
        if (entry != nullptr && entry->Appointment()->Appointment().courseFK == courseId &&
            entry->Appointment()->Appointment().firstDay.ToQDate() == day.ToQDate()) {
            row = i;
        }
    }
    ASSERT_GE(row, 0);
    QQuickItem* list = Item(u"AgendaList"_s);
    ASSERT_NE(list, nullptr);
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));
    Settle();
    QQuickItem* line = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, line), Q_ARG(int, row));
    ASSERT_NE(line, nullptr);
    const QPointF onLine = line->mapToScene(QPointF(line->width() / 3, line->height() / 2));
    QTest::mouseClick(window->Window(), Qt::LeftButton, {}, onLine.toPoint());
    EXPECT_TRUE(
        QTest::qWaitFor([&navigation] { return navigation.IsCurrentPage(u"Views.LessonView"_s); }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The home page comes back from another page as a new one opens: on its first tab, its agenda at
// its top and showing an appointment stored meanwhile, though the view is the one built at the start,
// kept out of the window while the other page showed.
TEST_F(ProgramWindow, TheHomePageComesBackAsANewOneWithWhatChangedMeanwhile)
{
    StartUp({1280, 800});
    ASSERT_TRUE(QTest::qWaitFor([this] { return Main().Agenda()->Items()->rowCount() > 0; }, 5000));
    Settle();
    const QPointer<QQuickItem> list = Item(u"AgendaList"_s);
    QQuickItem* const tabs = Item(u"HomeTabs"_s);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(tabs, nullptr);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    Settle();
    ASSERT_FALSE(list->property("atYBeginning").toBool());
    tabs->setProperty("currentIndex", 1);
    Settle();

    Main().ShowScheduleCommand()->execute();
    ASSERT_TRUE(WaitForPage(u"Views.ScheduleView"_s));
    Settle();
    EXPECT_EQ(Item(u"AgendaList"_s), nullptr);
    // Stored past the program's messages: only reading the agenda again shows it.
    const DateTime tomorrow = DateTime::Today().AddDays(1);
    const AppointmentRule meeting = Data().InsertAppointmentRule(
        u"Staff meeting"_s, std::nullopt, std::nullopt, tomorrow, tomorrow, TimeSpan(), TimeSpan(),
        AppointmentRuleRepetitionEnum::Once, false, true);

    Main().ShowHomeCommand()->execute();
    ASSERT_TRUE(WaitForPage(u"Views.HomeView"_s));
    const auto agendaShowsIt = [this, &meeting] {
        const AgendaListModel& agenda = *Main().Agenda()->Items();
        for (int row = 0; row < agenda.rowCount(); ++row) {
            const auto* entry = qobject_cast<AgendaItemAppointmentViewModel*>(agenda.At(row));
            if (entry != nullptr && entry->Appointment()->Appointment().appointmentruleFK == meeting.id) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(agendaShowsIt, 5000));
    Settle();
    ASSERT_FALSE(list.isNull());
    EXPECT_EQ(Item(u"AgendaList"_s), list.data());
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 0);
    EXPECT_TRUE(list->property("atYBeginning").toBool());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return list->property("count").toInt() == Main().Agenda()->Items()->rowCount(); }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The home page's add-student button opens the dialog that lets the teacher choose the course; the
// grade entry is offered beside it.
TEST_F(ProgramWindow, OpensTheAddStudentDialogAndOffersGrading)
{
    StartUp({1280, 800});
    EXPECT_TRUE(Main().AddGradeCommand()->canExecute());
    ASSERT_TRUE(Main().AddStudentCommand()->canExecute());
    Main().AddStudentCommand()->execute();
    auto& dialogs = dynamic_cast<DialogService&>(provider.GetRequiredService<IContentDialogService>());
    ASSERT_TRUE(QTest::qWaitFor([&dialogs] { return dialogs.TopDialog() != nullptr; }, 5000));
    QObject* dialog = dialogs.TopDialog()->DataContext();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->property("showCourseSelection").toBool());
    Settle();
    dialogs.CloseTopDialog();
    Settle();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A toast lies above the home page's bottom tab bar, in the landscape and the portrait layout.
class ToastOverTheHomePage : public ProgramWindow, public ::testing::WithParamInterface<QSize>
{};

TEST_P(ToastOverTheHomePage, KeepsClearOfTheTabBar)
{
    StartUp(GetParam());
    provider.GetRequiredService<IToastService>().Show(u"Backup"_s, u"The backup was saved."_s,
                                                      ToastDuration::Long);
    Settle();
    QQuickItem* toast = Item(u"Toast"_s);
    QQuickItem* tabs = Item(u"HomeTabs"_s);
    ASSERT_NE(toast, nullptr);
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->isVisible());
    const QRectF toastRect = toast->mapRectToScene(QRectF(0, 0, toast->width(), toast->height()));
    const QRectF tabsRect = tabs->mapRectToScene(QRectF(0, 0, tabs->width(), tabs->height()));
    EXPECT_FALSE(toastRect.intersects(tabsRect));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ToastOverTheHomePage, ::testing::Values(QSize(1280, 800), QSize(600, 800)),
                         [](const auto& info) { return std::to_string(info.param.width()); });

// A check begun before the window of a file that is not the database's, here one that is no
// database at all, says nothing about the database: the start checks the database itself.
TEST_F(ProgramWindow, ChecksTheDatabaseItselfWhenTheCheckBegunBeforeWasOfAnotherFile)
{
    const QString other = home.filePath(u"other.db"_s);
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("this is no database\n").repeated(100));
    file.close();
    Load();
    window->TakeBegunCheck(MainWindow::BeginDatabaseCheck(other));
    window->Window()->resize(QSize(1024, 720));
    window->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
    test::WaitFor(window->StartUp());
    EXPECT_TRUE(window->IsMainViewShown()) << window->Startup().ErrorText().toStdString();
    EXPECT_FALSE(window->Startup().HasFailed());
    Settle();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(ProgramWindow, ShowsADatabaseThatCannotOpenOnTheSplash)
{
    // A file where the database's folder belongs.
    QFile blocker(home.filePath(u"local"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Load();
    window->Window()->show();
    test::WaitFor(window->StartUp());
    Settle();
    EXPECT_FALSE(window->IsMainViewShown());
    EXPECT_TRUE(window->Startup().HasFailed());
    EXPECT_TRUE(Shown(u"StartupErrorTitle"_s));
    EXPECT_TRUE(Shown(u"StartupErrorText"_s));
    EXPECT_FALSE(Shown(u"SplashProgress"_s));
    EXPECT_TRUE(Item(u"StartupErrorText"_s)->property("text").toString().contains(home.filePath(u"local"_s)));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A sync file handed to the running program, as a later start hands it over, is restored after
// the teacher's Yes: its data is in the database.
TEST_F(ProgramWindow, RestoresASyncFileItIsHanded)
{
    StartUp(QSize(1280, 800));
    Settings().SetSyncPassword(u"sync password"_s);
    DataService& data = provider.GetRequiredService<DataService>();
    data.Connection()->Execute(u"INSERT INTO Course (title) VALUES ('Handed over')"_s);
    // Written past the store: memory reads it as it would have mirrored the store's write.
    data.InvalidateAll();
    const QString file = home.filePath(u"handed.vlsync"_s);
    test::WaitFor(provider.GetRequiredService<IBackupService>().CreateSyncFile(
        false, false, std::make_unique<LocalFileWrapper>(file)));
    data.Connection()->Execute(u"DELETE FROM Course WHERE title = 'Handed over'"_s);
    const auto handedOver = [&data] {
        try {
            const QList<Course> courses = data.GetCoursesFromDb(true);
            return std::any_of(courses.begin(), courses.end(),
                               [](const Course& course) { return course.title == u"Handed over"_s; });
        } catch (const Error&) {
            // Closed while the restore replaces it.
            return false;
        }
    };
    ASSERT_FALSE(handedOver());

    window->Activate({file});
    // The question stands over the sync-in-progress dialog; Enter answers it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 2; }, 10000));
    Settle();
    QTest::keyClick(window->Window(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(handedOver, 30000));
    // The restore is over: its progress dialog is gone, and so is its sync run.
    EXPECT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 10000));
    EXPECT_FALSE(provider.GetRequiredService<ISyncState>().IsSyncInProgress());
    Settle();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(ProgramWindow, PinsThePaneOnAWideWindowAndFloatsItOnATallOne)
{
    Settings().SetIsNavigationPanePinned(true);
    StartUp({1000, 700});
    EXPECT_TRUE(Shown(u"PaneGrid"_s));
    EXPECT_TRUE(Shown(u"PinButton"_s));
    EXPECT_FALSE(Shown(u"DismissPanel"_s));
    EXPECT_FALSE(Shown(u"ShowHideOverlayButton"_s));
    EXPECT_EQ(Item(u"NavigationGrid"_s)->x(), 220);

    Resize({600, 800});
    EXPECT_FALSE(Shown(u"PinButton"_s));
    EXPECT_FALSE(Settings().IsNavigationPanePinned());
    EXPECT_FALSE(Main().IsPaneOpen());
    EXPECT_FALSE(Shown(u"PaneGrid"_s));
    EXPECT_TRUE(Shown(u"ShowHideOverlayButton"_s));
    EXPECT_EQ(Item(u"NavigationGrid"_s)->x(), 0);

    // Back to a wide window: the cleared pin stays cleared.
    Resize({1000, 700});
    EXPECT_FALSE(Settings().IsNavigationPanePinned());
    EXPECT_FALSE(Shown(u"PaneGrid"_s));
    Main().SetIsPaneOpen(true);
    Settle();
    EXPECT_TRUE(Shown(u"PinButton"_s));
    EXPECT_TRUE(Shown(u"DismissPanel"_s));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(ProgramWindow, ClosesTheFloatingPaneWhenTheDismissPanelIsTapped)
{
    StartUp({1000, 700});
    ASSERT_FALSE(Settings().IsNavigationPanePinned());
    Main().SetIsPaneOpen(true);
    Settle();
    ASSERT_TRUE(Shown(u"PaneGrid"_s));
    ASSERT_TRUE(Shown(u"DismissPanel"_s));
    EXPECT_FALSE(Item(u"ShowHideOverlayButton"_s)->isEnabled());

    QTest::mouseClick(window->Window(), Qt::LeftButton, {}, QPoint(800, 400));
    Settle();
    EXPECT_FALSE(Main().IsPaneOpen());
    EXPECT_FALSE(Shown(u"PaneGrid"_s));
    EXPECT_TRUE(Item(u"ShowHideOverlayButton"_s)->isEnabled());
}

// The pane's sync button makes its menu at the first click and opens the same one again later.
TEST_F(ProgramWindow, OpensTheSyncMenuOfThePane)
{
    StartUp({1000, 700});
    OpenPane();
    QQuickItem* sync = Named(u"SyncButton"_s);
    ASSERT_NE(sync, nullptr);
    Click(sync);
    QPointer<QObject> menu = sync->property("menu").value<QObject*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&menu] { return menu && menu->property("opened").toBool(); }, 2000));
    EXPECT_GT(menu->property("count").toInt(), 0);

    QTest::keyClick(window->Window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&menu] { return menu && !menu->property("visible").toBool(); }, 2000));
    Click(sync);
    EXPECT_EQ(sync->property("menu").value<QObject*>(), menu.data());
    EXPECT_TRUE(QTest::qWaitFor([&menu] { return menu && menu->property("opened").toBool(); }, 2000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The floating pane closes on Escape as a menu does, and a tap beside it closes it too; either way
// the keys go back where they were: to the pane button that opened it by the keys, or to the
// page's search box that had them when a click opened it. The pane button is disabled while the
// pane is open and loses the keys on the way.
struct PaneKeysCase
{
    const char* name;
    bool openedByKeys;
    bool closedByEscape;
};

class PaneKeys : public ProgramWindow, public ::testing::WithParamInterface<PaneKeysCase>
{};

TEST_P(PaneKeys, ClosingTheFloatingPaneGivesTheKeysBack)
{
    const PaneKeysCase& param = GetParam();
    StartUp({1000, 700});
    ASSERT_FALSE(Settings().IsNavigationPanePinned());
    test::WaitFor(provider.GetRequiredService<INavigationService>().NavigateTo(u"Views.NewCoursesPage"_s));
    QQuickItem* search = WaitForNamed(u"MasterDetailSearch"_s);
    ASSERT_NE(search, nullptr);
    QQuickItem* paneButton = Named(u"ShowHideOverlayButton"_s);
    ASSERT_NE(paneButton, nullptr);
    QQuickItem* keysBefore = param.openedByKeys ? paneButton : search;
    if (param.openedByKeys) {
        paneButton->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window->Window(), Qt::Key_Space);
        Settle();
    } else {
        Click(search);
        ASSERT_TRUE(search->hasActiveFocus());
        Click(paneButton);
    }
    ASSERT_TRUE(Main().IsPaneOpen());
    ASSERT_TRUE(Shown(u"DismissPanel"_s));

    if (param.closedByEscape) {
        QTest::keyClick(window->Window(), Qt::Key_Escape);
        Settle();
    } else {
        QTest::mouseClick(window->Window(), Qt::LeftButton, {}, QPoint(800, 400));
        Settle();
    }
    EXPECT_FALSE(Main().IsPaneOpen());
    EXPECT_FALSE(Shown(u"PaneGrid"_s));
    QQuickItem* keys = window->Window()->activeFocusItem();
    EXPECT_TRUE(keysBefore->hasActiveFocus())
        << "the keys are on " << (keys != nullptr ? keys->metaObject()->className() : "nothing") << " "
        << (keys != nullptr ? keys->objectName().toStdString() : std::string());
    if (param.openedByKeys) {
        EXPECT_TRUE(paneButton->property("visualFocus").toBool()) << "the pane button shows no focus";
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, PaneKeys,
                         ::testing::Values(PaneKeysCase{"OpenedByKeysClosedByEscape", true, true},
                                           PaneKeysCase{"OpenedByAClickClosedByEscape", false, true},
                                           PaneKeysCase{"OpenedByAClickClosedByATapBeside", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A control whose command still runs is disabled, and the keys fall from it to the page around it.
// The floating pane opened and closed meanwhile gives the keys back to that control once it takes
// input again, as a dialog does; until then they lie on the page, not on the hidden pane.
TEST_F(ProgramWindow, TheFloatingPaneGivesTheKeysBackToAControlBusyWhileItWasOpen)
{
    StartUp({1000, 700});
    ASSERT_FALSE(Settings().IsNavigationPanePinned());
    test::WaitFor(provider.GetRequiredService<INavigationService>().NavigateTo(u"Views.NewCoursesPage"_s));
    QQuickItem* search = WaitForNamed(u"MasterDetailSearch"_s);
    ASSERT_NE(search, nullptr);
    Click(search);
    ASSERT_TRUE(search->hasActiveFocus());
    search->setEnabled(false);
    Click(Named(u"ShowHideOverlayButton"_s));
    ASSERT_TRUE(Main().IsPaneOpen());
    QQuickItem* pane = Named(u"PaneGrid"_s);
    ASSERT_NE(pane, nullptr);

    QTest::keyClick(window->Window(), Qt::Key_Escape);
    Settle();
    ASSERT_FALSE(Main().IsPaneOpen());
    QQuickItem* keys = window->Window()->activeFocusItem();
    EXPECT_TRUE(keys == nullptr || (keys != pane && !pane->isAncestorOf(keys)))
        << "the keys stay on the hidden pane";
    search->setEnabled(true);
    Settle();
    keys = window->Window()->activeFocusItem();
    EXPECT_TRUE(search->hasActiveFocus())
        << "the keys are on " << (keys != nullptr ? keys->metaObject()->className() : "nothing") << " "
        << (keys != nullptr ? keys->objectName().toStdString() : std::string());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A dialog opened from a menu entry gives the keys back to the button that opened the menu: the
// entry has gone with its menu by the time the dialog closes, and the keys went nowhere, so that
// the next Tab began again at the top of the window.
TEST_F(ProgramWindow, ADialogOpenedFromAMenuGivesTheKeysBackToTheMenusButton)
{
    StartUp({1000, 700});
    QQuickItem* agenda = WaitForNamed(u"AgendaList"_s);
    ASSERT_NE(agenda, nullptr);
    QQuickItem* addButton = NamedAround(u"AddButton"_s, agenda);
    ASSERT_NE(addButton, nullptr);
    addButton->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window->Window(), Qt::Key_Space);
    Settle();
    QTest::keyClick(window->Window(), Qt::Key_Down);
    QTest::keyClick(window->Window(), Qt::Key_Return);
    ASSERT_TRUE(WaitForDialogs(1));
    Settle();
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    ASSERT_TRUE(WaitForNoDialog(5000));
    Settle();
    QQuickItem* keys = window->Window()->activeFocusItem();
    EXPECT_TRUE(addButton->hasActiveFocus())
        << "the keys are on " << (keys != nullptr ? keys->metaObject()->className() : "nothing") << " "
        << (keys != nullptr ? keys->objectName().toStdString() : std::string());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Reached by Tab, the button that opened the menu shows its focus ring again once the dialog opened
// from the menu closes, as after any Tab: the page under the dialog was disabled until after the
// keys came back, Qt gave the keys to the button again with no reason of their own, and a
// keyboard user saw no ring anywhere.
TEST_F(ProgramWindow, TheMenusButtonShowsItsFocusRingAfterTheDialogOpenedFromItsMenu)
{
    StartUp({1024, 768});
    QQuickItem* agenda = WaitForNamed(u"AgendaList"_s);
    ASSERT_NE(agenda, nullptr);
    QQuickItem* addButton = NamedAround(u"AddButton"_s, agenda);
    ASSERT_NE(addButton, nullptr);
    // Two rounds: the keys come back the same way the second time.
    for (int round = 0; round < 2; ++round) {
        if (round == 0) {
            addButton->forceActiveFocus(Qt::TabFocusReason);
        }
        ASSERT_TRUE(addButton->property("visualFocus").toBool()) << round;
        QTest::keyClick(window->Window(), Qt::Key_Return);
        Settle();
        QTest::keyClick(window->Window(), Qt::Key_Down);
        QTest::keyClick(window->Window(), Qt::Key_Return);
        ASSERT_TRUE(WaitForDialogs(1)) << round;
        Settle();
        QTest::keyClick(window->Window(), Qt::Key_Escape);
        ASSERT_TRUE(WaitForNoDialog(5000)) << round;
        Settle();
        EXPECT_TRUE(addButton->hasActiveFocus()) << round;
        EXPECT_TRUE(addButton->property("visualFocus").toBool())
            << round << ": the focus reason is " << addButton->property("focusReason").toInt();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The pane's page buttons are how the keys reach the pages: Tab goes from the pin through them,
// each shows the focus ring, and Return opens its page.
TEST_F(ProgramWindow, TabReachesThePanesPageButtonsAndReturnOpensOne)
{
    ASSERT_NO_FATAL_FAILURE(StartWithThePaneOpenedByKeys());

    QStringList reached;
    for (int i = 0; i < 12 && !reached.contains(LocalizedStrings::Lookup(u"Students"_s)); ++i) {
        QTest::keyClick(window->Window(), Qt::Key_Tab);
        Settle();
        QQuickItem* keys = window->Window()->activeFocusItem();
        if (keys != nullptr && keys->objectName() == u"PaneButton"_s) {
            EXPECT_TRUE(keys->property("visualFocus").toBool()) << "no focus ring on a pane button";
            reached << keys->property("text").toString();
        }
    }
    EXPECT_TRUE(reached.contains(LocalizedStrings::Lookup(u"Schedule"_s)))
        << reached.join(u", "_s).toStdString();
    ASSERT_TRUE(reached.contains(LocalizedStrings::Lookup(u"Students"_s)))
        << reached.join(u", "_s).toStdString();

    QTest::keyClick(window->Window(), Qt::Key_Return);
    EXPECT_TRUE(WaitForPage(u"Views.NewStudentsPage"_s));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The floating pane opened by keys starts on its first entry with the focus ring, as a menu opened
// by keys does; the pane itself held the keys and nothing showed them. Opened by a click, it leaves
// the ring off.
TEST_F(ProgramWindow, TheFloatingPaneOpenedByKeysShowsTheRingOnTheEntryWithTheKeys)
{
    ASSERT_NO_FATAL_FAILURE(StartWithThePaneOpenedByKeys());
    QQuickItem* pane = Named(u"PaneGrid"_s);
    ASSERT_NE(pane, nullptr);
    QQuickItem* keys = window->Window()->activeFocusItem();
    ASSERT_TRUE(keys != nullptr && pane->isAncestorOf(keys)) << "the keys are not in the pane";
    EXPECT_TRUE(keys->property("visualFocus").toBool())
        << keys->metaObject()->className() << " " << keys->objectName().toStdString() << " shows no ring";

    QTest::keyClick(window->Window(), Qt::Key_Escape);
    Settle();
    ASSERT_FALSE(Main().IsPaneOpen());
    Click(Named(u"ShowHideOverlayButton"_s));
    ASSERT_TRUE(Main().IsPaneOpen());
    keys = window->Window()->activeFocusItem();
    ASSERT_TRUE(keys != nullptr && (keys == pane || pane->isAncestorOf(keys)));
    EXPECT_FALSE(keys->property("visualFocus").toBool());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The keys stay in the open floating pane as in a menu: Tab from its last entry goes round to its
// first and Shift+Tab from its first round to its last. From the ends they went to the page
// beneath the pane.
TEST_F(ProgramWindow, TabAndShiftTabGoRoundTheFloatingPane)
{
    ASSERT_NO_FATAL_FAILURE(StartWithThePaneOpenedByKeys());
    QQuickItem* pane = Named(u"PaneGrid"_s);
    ASSERT_NE(pane, nullptr);

    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
        QList<QQuickItem*> reached;
        // Twice round the pane's entries (fewer than twenty).
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(window->Window(), key, modifiers);
            QQuickItem* keys = window->Window()->activeFocusItem();
            ASSERT_TRUE(keys != nullptr && pane->isAncestorOf(keys))
                << "the keys left the pane for "
                << (keys != nullptr ? keys->metaObject()->className() : "nothing") << " "
                << (keys != nullptr ? keys->objectName().toStdString() : std::string()) << " after "
                << reached.size() << " presses";
            EXPECT_TRUE(keys->property("visualFocus").toBool())
                << keys->objectName().toStdString() << " shows no focus";
            reached << keys;
        }
        // Round and round: each entry comes again after the same number of presses.
        const qsizetype round = reached.indexOf(reached.front(), 1);
        ASSERT_GT(round, 5) << "the pane's entries were not all reached";
        EXPECT_EQ(reached.mid(round, round), reached.mid(0, round));
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The main view with the demo data, in both languages, wide (the home page on tabs and all side by
// side) and tall, for the gallery.
struct ShotCase
{
    const char* language;
    QSize size;
};

class MainViewGallery : public ProgramWindow, public ::testing::WithParamInterface<ShotCase>
{};

TEST_P(MainViewGallery, RendersTheMainView)
{
    const ShotCase& shot = GetParam();
    // As the program's culture service does for the language: dates in its words too.
    LocalizedStrings::SetLanguage(QString::fromLatin1(shot.language));
    QLocale::setDefault(QString::fromLatin1(shot.language) == u"de"_s
                            ? QLocale(QLocale::German, QLocale::Germany)
                            : QLocale(QLocale::English, QLocale::UnitedStates));
    Settings().SetIsNavigationPanePinned(true);
    StartUp(shot.size);
    SavePicture(u"main-view-%1-%2x%3.png"_s.arg(QString::fromLatin1(shot.language))
                    .arg(shot.size.width())
                    .arg(shot.size.height()));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shots, MainViewGallery,
                         ::testing::Values(ShotCase{"en", {1280, 800}}, ShotCase{"de", {1280, 800}},
                                           ShotCase{"en", {600, 800}}, ShotCase{"de", {600, 800}},
                                           ShotCase{"en", {1800, 800}}, ShotCase{"de", {1800, 800}}),
                         [](const auto& info) {
                             return std::string(info.param.language) + "_" +
                                    std::to_string(info.param.size.width());
                         });

// The start-up password prompt over the main view, after a wrong entry, in each language.
class PasswordPromptGallery : public ProgramWindow, public ::testing::WithParamInterface<const char*>
{};

TEST_P(PasswordPromptGallery, RendersThePromptAfterAWrongEntry)
{
    const QString language = QString::fromLatin1(GetParam());
    LocalizedStrings::SetLanguage(language);
    Protect();
    Settings().SetIsNavigationPanePinned(true);
    StartUp({1280, 800});
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown(u"unlockPassword"_s); }, 5000));
    EnterPassword(u"wrong"_s);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown(u"wrongPassword"_s); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Shown(u"checkingPassword"_s); }, 5000));
    Settle();
    SavePicture(u"startup-password-%1.png"_s.arg(language));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shots, PasswordPromptGallery, ::testing::Values("en", "de"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace

} // namespace vellora
