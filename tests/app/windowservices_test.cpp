#include "app/callbackschemes.h"
#include "app/camerarequests.h"
#include "app/compositionroot.h"
#include "app/filepickerservice.h"
#include "app/mainwindow.h"
#include "app/serviceprovider.h"
#include "app/webviewbroker.h"

#include "common/error.h"
#include "common/guithreadcall.h"
#include "contracts/icameracaptureservice.h"
#include "contracts/ifileopenpickerservice.h"
#include "contracts/ifilesavepickerservice.h"
#include "contracts/ifolderpickerservice.h"
#include "contracts/ipicturepickerservice.h"
#include "contracts/iwebauthenticationservice.h"
#include "localization/localizedstrings.h"
#include "programwindow.h"
#include "qmlwarnings.h"
#include "waitfor.h"

#include <QCameraDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMediaDevices>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebEngineUrlScheme>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// A task that runs while the test drives the window; Finish waits a bounded time for its end.
template <typename T>
struct Running
{
    explicit Running(QCoro::Task<T> task)
        : runner(test::detail::Await(std::move(task), state))
    {}
    bool Finish(int milliseconds = 15000)
    {
        return QTest::qWaitFor([this] { return state.done; }, milliseconds);
    }
    T Result()
    {
        if (state.error) {
            std::rethrow_exception(state.error);
        }
        return std::move(*state.result);
    }
    bool FailedWith(const std::function<bool(std::exception_ptr)>& is) const
    {
        return state.error && is(state.error);
    }

    test::detail::WaitState<T> state;
    QCoro::Task<> runner;
};

template <typename E>
bool Is(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

// A provider's pages on 127.0.0.1, answered in the test's own event loop.
class FakeProvider : public QObject
{
public:
    using Answer = std::function<QByteArray(const QUrl& target)>;

    FakeProvider()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                Serve(socket);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    QString Base() const { return u"http://127.0.0.1:%1"_s.arg(m_server.serverPort()); }

    static QByteArray Page(const QByteArray& html)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
               QByteArray::number(html.size()) + "\r\nConnection: close\r\n\r\n" + html;
    }
    static QByteArray Redirect(const QString& location)
    {
        return "HTTP/1.1 302 Found\r\nLocation: " + location.toUtf8() +
               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    static QByteArray NotFound()
    {
        return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

    Answer answer;
    // Every path asked for, with its query.
    QStringList requested;

private:
    void Serve(QTcpSocket* socket)
    {
        socket->setParent(this);
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
            received->append(socket->readAll());
            if (!received->contains("\r\n\r\n")) {
                return;
            }
            const QByteArray target = received->left(received->indexOf("\r\n")).split(' ').value(1);
            received->clear();
            const QUrl url(Base() + QString::fromLatin1(target));
            requested << url.path() + (url.hasQuery() ? u"?"_s + url.query(QUrl::FullyEncoded) : QString());
            socket->write(url.path() == u"/favicon.ico"_s || !answer ? NotFound() : answer(url));
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
};

// What a provider's sign-in page looks like: its own colours, a form the teacher fills in.
const QByteArray ProviderPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Sign in</title>
<style>
body { margin: 0; font-family: sans-serif; background: #ffffff; }
header { background: #1F6F8B; color: #ffffff; padding: 18px 24px; font-size: 22px; }
main { padding: 24px; }
input { display: block; width: 90%; margin: 8px 0 16px; padding: 8px; font-size: 16px; }
button { background: #1F6F8B; color: #ffffff; border: 0; padding: 10px 24px; font-size: 16px; }
</style></head>
<body><header>Example School Accounts</header>
<main><p>Sign in to continue to Vellora</p>
<form><label>E-mail<input type="email" value="teacher@school.example"></label>
<label>Password<input type="password"></label><button type="button">Next</button></form></main>
</body></html>)";

QString CodeOf(const QString& callback)
{
    return QUrlQuery(QUrl(callback)).queryItemValue(u"code"_s, QUrl::FullyDecoded);
}

// The program's window with its real services in a scratch home, without the start-up steps:
// the sign-in, the pickers and the camera need only the window.
class ServiceWindow : public ProgramWindow
{
protected:
    void Show(const QString& language = u"en"_s, QSize size = {1024, 720})
    {
        LocalizedStrings::SetLanguage(language);
        Load();
        window->Window()->resize(size);
        window->Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
    }

    QObject* Dialog(const QString& name) const { return window->Window()->findChild<QObject*>(name); }
    void Click(const QString& name)
    {
        QQuickItem* item = Item(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window->Window(), Qt::LeftButton, {}, centre.toPoint());
    }
};

// The sign-in

class SignIn : public ServiceWindow
{
protected:
    QCoro::Task<WebAuthenticationResponse> Start(const QString& callback)
    {
        const IWebAuthenticationService::CodeExtractor extractor = &CodeOf;
        return provider.GetRequiredService<IWebAuthenticationService>().AuthenticateAsync(
            0, fake.Base() + u"/authorize"_s, u"vellora-desktop"_s, QString(), callback, QString(), QString(),
            u"openid email"_s, extractor, 0);
    }
    // The provider's answer on the callback: the code, and the state of the request.
    QString Answer(const QString& callback, const QUrl& request) const
    {
        const QString state = QUrlQuery(request).queryItemValue(u"state"_s);
        return callback + u"?code=abc%2F123&state="_s + state;
    }
    bool PageLoaded()
    {
        QQuickItem* web = Item(u"SignInWebView"_s);
        return web != nullptr && !web->property("loading").toBool() &&
               web->property("loadProgress").toInt() == 100;
    }

    FakeProvider fake;
};

struct RedirectCase
{
    const char* name;
    // "{base}" stands for the fake provider's address.
    QString callback;
    // The provider sends the page on by an HTTP redirect, or by a script in its page.
    bool byScript;
};

class SignInRedirect : public SignIn, public ::testing::WithParamInterface<RedirectCase>
{};

TEST_P(SignInRedirect, StopsAtTheCallbackAndHandsBackTheCode)
{
    const RedirectCase& c = GetParam();
    const QString callback = QString(c.callback).replace(u"{base}"_s, fake.Base());
    fake.answer = [this, &c, callback](const QUrl& target) {
        if (target.path() != u"/authorize"_s) {
            return FakeProvider::Page("<p>the program's own callback was loaded</p>");
        }
        const QString answer = Answer(callback, target);
        return c.byScript ? FakeProvider::Page("<p>Signing in</p><script>location.href = \"" +
                                               answer.toUtf8() + "\";</script>")
                          : FakeProvider::Redirect(answer);
    };
    Show();
    Running<WebAuthenticationResponse> signIn(Start(callback));
    ASSERT_TRUE(signIn.Finish()) << fake.requested.join(u", "_s).toStdString();
    const WebAuthenticationResponse response = signIn.Result();
    EXPECT_TRUE(response.IsSuccess) << response.ErrorMessage.toStdString();
    EXPECT_EQ(response.Code, u"abc/123"_s);
    EXPECT_EQ(response.CodeVerifier.size(), 43);

    // The provider saw the program's request; the callback itself was never loaded.
    ASSERT_FALSE(fake.requested.isEmpty());
    const QUrlQuery request(fake.requested.first().section(u'?', 1));
    EXPECT_EQ(request.queryItemValue(u"client_id"_s), u"vellora-desktop"_s);
    EXPECT_EQ(request.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded), callback);
    EXPECT_EQ(request.queryItemValue(u"scope"_s, QUrl::FullyDecoded), u"openid email"_s);
    for (const QString& path : fake.requested) {
        EXPECT_TRUE(path.startsWith(u"/authorize"_s) || path == u"/favicon.ico"_s) << path.toStdString();
    }
    // The view is gone with the sign-in.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Item(u"SignInWebView"_s) == nullptr; }, 5000));
    EXPECT_FALSE(provider.GetRequiredService<SignInRequests>().IsActive());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignInRedirect,
    ::testing::Values(RedirectCase{"RedirectToTheProgramsScheme", u"velloraplus://auth"_s, false},
                      RedirectCase{"RedirectToALoopbackAddress", u"{base}/callback"_s, false},
                      RedirectCase{"ScriptToTheProgramsScheme", u"velloraplus://auth"_s, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A view that shows a web page before any sign-in waits for the web engine as the sign-in does, so
// the engine still knows the program's scheme when a sign-in follows.
TEST_F(SignIn, AWebPageShownFirstLeavesTheProgramsSchemeToTheSignIn)
{
    Show();
    QFile webPage(QDir(home.path()).filePath(u"WebPage.qml"_s));
    ASSERT_TRUE(webPage.open(QIODevice::WriteOnly));
    webPage.write("import QtWebEngine\nWebEngineView { url: \"about:blank\" }\n");
    webPage.close();
    QQmlComponent page(qmlEngine(window->Window()->contentItem()));
    page.setData(R"(
        import QtQuick
        import Vellora.UI
        Item {
            property Item web: loader.item
            Component.onCompleted: WebViews.prepare()
            Loader {
                id: loader
                active: WebViews.ready
                source: "WebPage.qml"
            }
        })",
                 QUrl::fromLocalFile(QDir(home.path()).filePath(u"Page.qml"_s)));
    std::unique_ptr<QObject> shown(page.create());
    ASSERT_NE(shown, nullptr) << page.errorString().toStdString();
    qobject_cast<QQuickItem*>(shown.get())->setParentItem(window->Window()->contentItem());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* web = shown->property("web").value<QObject*>();
            return web != nullptr && web->property("loadProgress").toInt() == 100;
        },
        15000));

    // The engine knows the program's schemes: registered any later, they would be refused.
    for (const char* scheme : {CallbackScheme, GoogleCallbackScheme}) {
        EXPECT_EQ(QWebEngineUrlScheme::schemeByName(scheme).name(), QByteArray(scheme));
    }
    fake.answer = [this](const QUrl& target) {
        return FakeProvider::Redirect(Answer(u"velloraplus://auth"_s, target));
    };
    Running<WebAuthenticationResponse> signIn(Start(u"velloraplus://auth"_s));
    ASSERT_TRUE(signIn.Finish()) << fake.requested.join(u", "_s).toStdString();
    EXPECT_EQ(signIn.Result().Code, u"abc/123"_s);
}

class SignInCancel : public SignIn, public ::testing::WithParamInterface<const char*>
{};

// Closing the view ends the sign-in as cancelled, whichever way the teacher closes it.
TEST_P(SignInCancel, EndsTheSignInAsCancelled)
{
    fake.answer = [](const QUrl&) { return FakeProvider::Page(ProviderPage); };
    Show();
    Running<WebAuthenticationResponse> signIn(Start(u"velloraplus://auth"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return PageLoaded(); }, 15000));
    EXPECT_TRUE(Shown(u"SignInCancel"_s));
    EXPECT_EQ(Item(u"SignInHost"_s)->property("text").toString(), u"127.0.0.1"_s);

    if (QString::fromLatin1(GetParam()) == u"Button"_s) {
        Click(u"SignInCancel"_s);
    } else {
        QTest::keyClick(window->Window(), Qt::Key_Escape);
    }
    ASSERT_TRUE(signIn.Finish(5000));
    EXPECT_TRUE(signIn.FailedWith(&Is<OperationCanceledError>));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Item(u"SignInWebView"_s) == nullptr; }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, SignInCancel, ::testing::Values("Button", "Escape"),
                         [](const auto& info) { return std::string(info.param); });

TEST(SignInWithoutWindow, FailsInsteadOfWaiting)
{
    SignInRequests requests;
    WebViewBroker broker(requests);
    EXPECT_THROW(test::WaitFor(broker.AuthenticateAsync(QUrl(u"https://idp.example/auth"_s),
                                                        QUrl(u"velloraplus://auth"_s))),
                 InvalidOperationError);
}

struct CallbackCase
{
    const char* name;
    QString callback;
    QString address;
    bool matches;
};

class CallbackMatch : public ::testing::TestWithParam<CallbackCase>
{};

// Only the callback itself ends the sign-in; the provider's own pages, however alike, do not.
TEST_P(CallbackMatch, TellsTheCallbackFromOtherAddresses)
{
    const CallbackCase& c = GetParam();
    SignInRequests requests;
    // A window that shows the page: the sign-in waits for an answer.
    QObject::connect(&requests, &SignInRequests::activeChanged, &requests, [] {});
    Running<std::optional<QUrl>> signIn(
        requests.SignIn(QUrl(u"https://idp.example/auth"_s), QUrl(c.callback)));
    // The sign-in shows its page once the web engine is loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.IsActive(); }, 10000));
    EXPECT_EQ(requests.navigate(QUrl(c.address)), c.matches);
    requests.cancel();
    ASSERT_TRUE(signIn.Finish(1000));
    const std::optional<QUrl> answer = signIn.Result();
    EXPECT_EQ(answer.has_value(), c.matches);
    if (c.matches) {
        EXPECT_EQ(*answer, QUrl(c.address));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallbackMatch,
    ::testing::Values(
        CallbackCase{"SchemeWithQuery", u"velloraplus://auth"_s, u"velloraplus://auth?code=1"_s, true},
        CallbackCase{"SlashAfterTheHost", u"velloraplus://auth"_s, u"velloraplus://auth/?code=1"_s, true},
        CallbackCase{"LoopbackPath", u"http://127.0.0.1:8400/cb"_s, u"http://127.0.0.1:8400/cb?code=1"_s,
                     true},
        CallbackCase{"OtherPort", u"http://127.0.0.1:8400/cb"_s, u"http://127.0.0.1:8401/cb?code=1"_s, false},
        CallbackCase{"LongerHost", u"velloraplus://auth"_s, u"velloraplus://authx?code=1"_s, false},
        CallbackCase{"DeeperPath", u"http://localhost/cb"_s, u"http://localhost/cb/next?code=1"_s, false},
        CallbackCase{"OtherScheme", u"http://localhost/cb"_s, u"https://localhost/cb?code=1"_s, false},
        CallbackCase{"ProviderPage", u"velloraplus://auth"_s, u"https://idp.example/login"_s, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The sign-in view over the window with a provider's page, in each language, for the gallery.
class SignInGallery : public SignIn, public ::testing::WithParamInterface<const char*>
{};

TEST_P(SignInGallery, RendersTheProvidersPageInTheView)
{
    const QString language = QString::fromLatin1(GetParam());
    fake.answer = [](const QUrl&) { return FakeProvider::Page(ProviderPage); };
    Show(language, {1280, 800});
    Running<WebAuthenticationResponse> signIn(Start(u"velloraplus://auth"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return PageLoaded(); }, 15000));
    EXPECT_EQ(Item(u"SignInTitle"_s)->property("text").toString(),
              LocalizedStrings::Lookup(u"WebSignInTitle"_s));
    // The page is drawn by the web engine's own process: wait for its header's colour.
    QQuickItem* web = Item(u"SignInWebView"_s);
    const QPoint header = web->mapToScene(QPointF(40, 20)).toPoint();
    EXPECT_TRUE(QTest::qWaitFor(
        [this, header] {
            return window->Window()->grabWindow().pixelColor(header) == QColor(0x1F, 0x6F, 0x8B);
        },
        10000));
    EXPECT_FALSE(Shown(u"SignInLoading"_s));
    SavePicture(u"sign-in-%1.png"_s.arg(language));
    provider.GetRequiredService<SignInRequests>().cancel();
    ASSERT_TRUE(signIn.Finish(5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shots, SignInGallery, ::testing::Values("en", "de"),
                         [](const auto& info) { return std::string(info.param); });

// The pickers

class Pickers : public ServiceWindow
{
protected:
    // Waits for the window's dialog to open, then answers it: with the path, or cancelled.
    void Answer(const QString& dialogName, const QString& path, bool folder = false)
    {
        QObject* dialog = Dialog(dialogName);
        ASSERT_NE(dialog, nullptr) << dialogName.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 5000));
        if (path.isEmpty()) {
            QMetaObject::invokeMethod(dialog, "reject");
            return;
        }
        // What the teacher chose: the dialog's own choice is made in its popup, which a test cannot
        // reach reliably, so the choice is put in and the dialog answers as on the teacher's OK.
        dialog->setProperty(folder ? "selectedFolder" : "selectedFile", QUrl::fromLocalFile(path));
        QMetaObject::invokeMethod(dialog, "accepted");
        QMetaObject::invokeMethod(dialog, "close");
    }
    // A cancelled dialog gives no file; an answered one gives the file answered.
    static void ExpectPicked(const std::unique_ptr<IStorageFileWrapper>& file, const QString& answer)
    {
        if (answer.isEmpty()) {
            EXPECT_EQ(file, nullptr);
        } else {
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(file->Path(), answer);
        }
    }
    QStringList FiltersOf(const QString& dialogName) const
    {
        return Dialog(dialogName)->property("nameFilters").toStringList();
    }
    // The texts of the buttons the teacher sees in the open dialog's button row.
    QStringList DialogButtonTexts() const
    {
        QStringList texts;
        const std::function<void(QQuickItem*, bool)> walk = [&](QQuickItem* item, bool inButtonRow) {
            if (!item->isVisible()) {
                return;
            }
            inButtonRow = inButtonRow || item->inherits("QQuickDialogButtonBox");
            if (inButtonRow && item->inherits("QQuickAbstractButton")) {
                texts << item->property("text").toString();
            }
            for (QQuickItem* child : item->childItems()) {
                walk(child, inButtonRow);
            }
        };
        walk(window->Window()->contentItem(), false);
        return texts;
    }
    // Opens the save dialog with one choice given as an extension, as the program's callers name it.
    QObject* OpenSaveDialog(const QString& typeName, const QString& extension)
    {
        savePicker = provider.GetRequiredService<IFileSavePickerService>().CreateFileSavePicker();
        savePicker->FileTypeChoices().emplace_back(typeName, QStringList{extension});
        savePicker->SetDefaultFileExtension(extension);
        savePicker->SetSuggestedFileName(u"Maths 7b"_s);
        saving =
            std::make_unique<Running<std::unique_ptr<IStorageFileWrapper>>>(savePicker->PickSaveFileAsync());
        QObject* dialog = Dialog(u"SaveFileDialog"_s);
        if (dialog == nullptr ||
            !QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 5000)) {
            ADD_FAILURE() << "no save dialog";
            return nullptr;
        }
        return dialog;
    }

    std::unique_ptr<IFileSavePicker> savePicker;
    std::unique_ptr<Running<std::unique_ptr<IStorageFileWrapper>>> saving;

    QTemporaryDir files;
};

TEST_F(Pickers, TheOpenDialogOffersTheFilterAndGivesThePickedFile)
{
    Show();
    const QString path = files.filePath(u"students.csv"_s);
    QFile(path).open(QIODevice::WriteOnly);
    auto& pickers = provider.GetRequiredService<IFileOpenPickerService>();

    for (const QString& answer : {path, QString()}) {
        std::unique_ptr<IFileOpenPicker> picker = pickers.CreateFileOpenPicker();
        picker->FileTypeFilter().push_back({u"Student lists"_s, {u"*.csv"_s, u"*.txt"_s}, {}});
        Running<std::unique_ptr<IStorageFileWrapper>> picking(picker->PickSingleFileAsync());
        Answer(u"OpenFileDialog"_s, answer);
        EXPECT_EQ(FiltersOf(u"OpenFileDialog"_s), QStringList{u"Student lists (*.csv *.txt)"_s});
        ASSERT_TRUE(picking.Finish(5000));
        ExpectPicked(picking.Result(), answer);
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(Pickers, TheSaveDialogOffersTheChoicesInOrderWithTheSuggestedName)
{
    Show();
    auto& pickers = provider.GetRequiredService<IFileSavePickerService>();
    const QString path = files.filePath(u"kept.vellora"_s);

    for (const QString& answer : {QString(), path}) {
        std::unique_ptr<IFileSavePicker> picker = pickers.CreateFileSavePicker();
        picker->FileTypeChoices().emplace_back(u"Backup"_s, QStringList{u"*.vellora"_s});
        picker->FileTypeChoices().emplace_back(u"Sync file"_s, QStringList{u"*.vlsync"_s});
        picker->SetDefaultFileExtension(u".vellora"_s);
        picker->SetSuggestedFileName(u"backup-2026-12-17.vellora"_s);
        picker->SetSettingsIdentifier(u"BackupFileSavePicker"_s);
        Running<std::unique_ptr<IStorageFileWrapper>> picking(picker->PickSaveFileAsync());
        QObject* dialog = Dialog(u"SaveFileDialog"_s);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 5000));
        EXPECT_EQ(FiltersOf(u"SaveFileDialog"_s),
                  (QStringList{u"Backup (*.vellora)"_s, u"Sync file (*.vlsync)"_s}));
        EXPECT_EQ(dialog->property("defaultSuffix").toString(), u"vellora"_s);
        EXPECT_EQ(dialog->property("selectedFile").toUrl().fileName(), u"backup-2026-12-17.vellora"_s);
        // Offered where it can be saved, also on an account without a documents folder.
        EXPECT_TRUE(QFileInfo(dialog->property("selectedFile").toUrl().toLocalFile()).dir().exists());
        Answer(u"SaveFileDialog"_s, answer);
        ASSERT_TRUE(picking.Finish(5000));
        ExpectPicked(picking.Result(), answer);
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The save dialog's button says what it does, in the program's language, and a file type named by
// its extension filters the files of that type.
TEST_F(Pickers, TheSaveDialogSaysSaveAndFiltersByTheNamedType)
{
    const struct
    {
        const char* language;
        const char* save;
        const char* open;
    } cases[] = {{"en", "Save", "Open"}, {"de", "Speichern", "Öffnen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Show(QString::fromLatin1(c.language));
        QObject* dialog = OpenSaveDialog(u"Excel workbook"_s, u".xlsx"_s);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(FiltersOf(u"SaveFileDialog"_s), QStringList{u"Excel workbook (*.xlsx)"_s});
        EXPECT_EQ(dialog->property("defaultSuffix").toString(), u"xlsx"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !DialogButtonTexts().isEmpty(); }, 5000));
        const QStringList buttons = DialogButtonTexts();
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(c.save))) << buttons.join(u", "_s).toStdString();
        EXPECT_FALSE(buttons.contains(QString::fromUtf8(c.open))) << buttons.join(u", "_s).toStdString();
        Answer(u"SaveFileDialog"_s, QString());
        ASSERT_TRUE(saving->Finish(5000));
        EXPECT_EQ(saving->Result(), nullptr);
        window.reset();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(Pickers, TheFolderDialogGivesThePickedFolder)
{
    Show();
    auto& folders = provider.GetRequiredService<IFolderPickerService>();
    for (const QString& answer : {files.path(), QString()}) {
        Running<std::unique_ptr<IStorageFolderWrapper>> picking(folders.OpenFolder());
        Answer(u"FolderDialog"_s, answer, true);
        ASSERT_TRUE(picking.Finish(5000));
        const std::unique_ptr<IStorageFolderWrapper> folder = picking.Result();
        if (answer.isEmpty()) {
            EXPECT_EQ(folder, nullptr);
        } else {
            ASSERT_NE(folder, nullptr);
            EXPECT_EQ(QDir(folder->FullPath()), QDir(answer));
        }
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The program's picture picker asks through the window's open dialog.
TEST_F(Pickers, ThePicturePickerOpensTheWindowsDialogWithThePictureTypes)
{
    Show();
    Running<std::unique_ptr<IStorageFileWrapper>> choosing(
        provider.GetRequiredService<IPicturePickerService>().ChoosePicture());
    Answer(u"OpenFileDialog"_s, QString());
    EXPECT_EQ(FiltersOf(u"OpenFileDialog"_s), QStringList{u"Images (*.png *.jpg *.jpeg *.bmp)"_s});
    ASSERT_TRUE(choosing.Finish(5000));
    EXPECT_EQ(choosing.Result(), nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Before the window is made (or after it is gone) nothing could answer: no dialog, no wait.
TEST(PickersWithoutWindow, GiveNothingAtOnce)
{
    FileDialogRequests requests;
    EXPECT_FALSE(test::WaitFor(requests.PickOpenFile({u"*.csv"_s})).has_value());
    EXPECT_FALSE(test::WaitFor(requests.PickSaveFile({}, u"a.vellora"_s, u"vellora"_s)).has_value());
    EXPECT_FALSE(test::WaitFor(requests.PickFolder()).has_value());
}

// What the window's dialogs hand back: a file URL, and a name typed into the save dialog's name
// field, which comes as a bare absolute path; a cancel, a relative name or another scheme is none.
TEST(PickersWithoutWindow, TakeTheDialogsAnswerAsALocalPath)
{
    const struct
    {
        QUrl answer;
        std::optional<QString> path;
    } cases[] = {
        {QUrl::fromLocalFile(u"/home/teacher/Math 2b.xlsx"_s), u"/home/teacher/Math 2b.xlsx"_s},
        {QUrl(u"/home/teacher/Math 2b term1.xlsx"_s), u"/home/teacher/Math 2b term1.xlsx"_s},
        {QUrl(u"/home/teacher/../teacher/a.xlsx"_s), u"/home/teacher/a.xlsx"_s},
        {QUrl(), std::nullopt},
        {QUrl(u"Math 2b.xlsx"_s), std::nullopt},
        {QUrl(u"https://example.org/a.xlsx"_s), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileDialogRequests::LocalPathOf(c.answer), c.path) << c.answer.toString().toStdString();
    }
}

// The save dialog adds its suffix only to a name without any, so a name with a dot of its own (a
// course title such as "History (adv. course)") came back without the type's extension.
TEST(PickersWithoutWindow, GiveTheSavedFileTheExtensionOfItsType)
{
    const QStringList types{u".xlsx"_s, u"*.xls"_s};
    const struct
    {
        QString path;
        QString suffix;
        QString saved;
    } cases[] = {
        {u"/home/teacher/German History (1920s) (adv. course)"_s, u"xlsx"_s,
         u"/home/teacher/German History (1920s) (adv. course).xlsx"_s},
        {u"/home/teacher/Math 2b"_s, u"xlsx"_s, u"/home/teacher/Math 2b.xlsx"_s},
        {u"/home/teacher/Math 2b.xlsx"_s, u"xlsx"_s, u"/home/teacher/Math 2b.xlsx"_s},
        {u"/home/teacher/Math 2b.XLSX"_s, u"xlsx"_s, u"/home/teacher/Math 2b.XLSX"_s},
        {u"/home/teacher/old.xls"_s, u"xlsx"_s, u"/home/teacher/old.xls"_s},
        {u"/home/teacher/v1.2/notes"_s, u"xlsx"_s, u"/home/teacher/v1.2/notes.xlsx"_s},
        {u"/home/teacher/Math 2b"_s, QString(), u"/home/teacher/Math 2b"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileDialogRequests::WithTypeExtension(c.path, types, c.suffix).toStdString(),
                  c.saved.toStdString());
    }
}

// The camera

class Camera : public ServiceWindow
{
protected:
    bool ViewGone() { return Item(u"CameraCard"_s) == nullptr; }
};

TEST_F(Camera, WithoutACameraTheViewSaysSoAndNoPhotoComes)
{
    if (!QMediaDevices::videoInputs().isEmpty()) {
        GTEST_SKIP() << "this computer has a camera";
    }
    Show();
    auto& camera = provider.GetRequiredService<ICameraCaptureService>();
    for (const char* way : {"Button", "Enter", "Escape"}) {
        Running<ImageCapturedEventArgs> capture(camera.CaptureFileAsync(140));
        ASSERT_TRUE(QTest::qWaitFor([this] { return Shown(u"NoCameraMessage"_s); }, 5000)) << way;
        EXPECT_EQ(Item(u"NoCameraMessage"_s)->property("text").toString(),
                  LocalizedStrings::Lookup(u"CameraNotFound"_s));
        EXPECT_FALSE(Shown(u"TakePhotoButton"_s));
        EXPECT_FALSE(Shown(u"CameraPreview"_s));
        const QString how = QString::fromLatin1(way);
        if (how == u"Button"_s) {
            Click(u"CameraCloseButton"_s);
        } else {
            QTest::keyClick(window->Window(), how == u"Enter"_s ? Qt::Key_Return : Qt::Key_Escape);
        }
        ASSERT_TRUE(capture.Finish(5000)) << way;
        const ImageCapturedEventArgs result = capture.Result();
        EXPECT_FALSE(result.IsSuccess) << way;
        EXPECT_EQ(result.ImageStream, nullptr) << way;
        EXPECT_TRUE(QTest::qWaitFor([this] { return ViewGone(); }, 5000)) << way;
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Offscreen there is no camera device: with one reported, the view shows its preview, cannot take
// a photo before the camera is ready, tells why, and a cancel gives no photo.
TEST_F(Camera, ACameraThatIsNotReadyTellsWhyAndACancelGivesNoPhoto)
{
    provider.AddInstance(std::make_shared<CameraRequests>(home.path(), [] { return true; }));
    Show();
    Running<ImageCapturedEventArgs> capture(
        provider.GetRequiredService<ICameraCaptureService>().CaptureFileAsync(140));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown(u"CameraPreview"_s); }, 5000));
    EXPECT_FALSE(Shown(u"NoCameraMessage"_s));
    ASSERT_TRUE(Shown(u"TakePhotoButton"_s));
    EXPECT_FALSE(Item(u"TakePhotoButton"_s)->isEnabled());

    auto& requests = provider.GetRequiredService<CameraRequests>();
    requests.takePhoto();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Shown(u"CameraError"_s); }, 5000));
    EXPECT_FALSE(capture.state.done);

    Click(u"CameraCloseButton"_s);
    ASSERT_TRUE(capture.Finish(5000));
    EXPECT_FALSE(capture.Result().IsSuccess);
    EXPECT_TRUE(QTest::qWaitFor([this] { return ViewGone(); }, 5000));
    EXPECT_TRUE(QDir(home.path()).entryList({u"photo-*"_s}).isEmpty());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST(CameraWithoutWindow, GivesNoPhotoAtOnce)
{
    CameraRequests requests(QDir::tempPath(), [] { return true; });
    EXPECT_TRUE(test::WaitFor(requests.Capture()).isEmpty());
    EXPECT_FALSE(requests.IsActive());
}

class CameraGallery : public Camera, public ::testing::WithParamInterface<const char*>
{};

TEST_P(CameraGallery, RendersTheNoCameraMessage)
{
    const QString language = QString::fromLatin1(GetParam());
    provider.AddInstance(std::make_shared<CameraRequests>(home.path(), [] { return false; }));
    Show(language, {1280, 800});
    Running<ImageCapturedEventArgs> capture(
        provider.GetRequiredService<ICameraCaptureService>().CaptureFileAsync(140));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown(u"NoCameraMessage"_s); }, 5000));
    QTest::qWait(100);
    SavePicture(u"camera-none-%1.png"_s.arg(language));
    provider.GetRequiredService<CameraRequests>().cancel();
    ASSERT_TRUE(capture.Finish(5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shots, CameraGallery, ::testing::Values("en", "de"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace vellora
