/*
 * Tests the web sign-in against an HTTP server that runs in the test process itself. FakeProvider
 * hands each request to a replaceable function, and the SignIn fixture starts an authentication
 * whose authorize address points to it. A test sets that function first, then shows the window,
 * starts the sign-in and lets the event loop run until the task ends by callback or cancellation.
 * CallbackMatch and SignInWithoutWindow leave server and window out and drive SignInRequests or
 * the broker directly.
 */
#include "servicewindow.h"

namespace vellora {
namespace {

// The sign-in

// A provider's pages on 127.0.0.1, answered in the test's own event loop.
class FakeProvider : public QObject
{
public:
    using Answer = std::function<QByteArray(const QUrl& target)>;

    // Connections are accepted and answered by signals, so the server makes progress only while
    // the test runs an event loop. One newConnection signal can stand for several waiting sockets,
    // hence the inner loop until none is left.
    FakeProvider()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                Serve(socket);
            }
        });
        // Without a port argument the system picks a free one, so parallel test runs do not
        // collide. Base() gives a usable address only after this call.
        m_server.listen(QHostAddress::LocalHost);
    }

    QString Base() const { return u"http://127.0.0.1:%1"_s.arg(m_server.serverPort()); }

    // The length is counted in bytes of the encoded page, not in characters. The header announces
    // a closed connection because Serve hangs up after one answer.
    static QByteArray Page(const QByteArray& html)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
               QByteArray::number(html.size()) + "\r\nConnection: close\r\n\r\n" + html;
    }
    // The location goes into the header as it stands, so the caller must have percent-encoded it
    // already, as SignIn::Answer does with its code.
    static QByteArray Redirect(const QString& location)
    {
        return "HTTP/1.1 302 Found\r\nLocation: " + location.toUtf8() +
               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    static QByteArray NotFound()
    {
        return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

    // Called for each request but the favicon; while it is empty, every path gets a 404. Set it
    // before the sign-in starts, or the first request for the authorize page is lost.
    Answer answer;
    // Every path asked for, with its query.
    QStringList requested;

private:
    // Answers one request on the socket and closes it. The buffer is shared with the slot because
    // the request head may arrive in several pieces and has to outlive each call.
    void Serve(QTcpSocket* socket)
    {
        // The socket came as the server's child; from here the provider owns it and deletes it at
        // its own end.
        socket->setParent(this);
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
            received->append(socket->readAll());
            // Only the blank line that ends the head counts as a complete request; a body is not
            // read for, since the pages here are fetched by plain GET.
            if (!received->contains("\r\n\r\n")) {
                return;
            }
            // The second word of the request line is the target: "GET /authorize?state=x HTTP/1.1"
            // gives "/authorize?state=x". A line without a second word gives an empty target.
            const QByteArray target = received->left(received->indexOf("\r\n")).split(' ').value(1);
            received->clear();
            const QUrl url(Base() + QString::fromLatin1(target));
            // The query is recorded still encoded, so a test can parse it again with QUrlQuery
            // without an escaped & or = splitting a value.
            requested << url.path() + (url.hasQuery() ? u"?"_s + url.query(QUrl::FullyEncoded) : QString());
            // Browsers ask for the icon on their own, so it never reaches the test's function,
            // which may treat unknown paths as a loaded callback.
            socket->write(url.path() == u"/favicon.ico"_s || !answer ? NotFound() : answer(url));
            // Closes only after the bytes just written have been sent.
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

// The extractor handed to the service. Full decoding turns "abc%2F123" into "abc/123"; a callback
// without a code gives an empty string.
QString CodeOf(const QString& callback)
{
    return QUrlQuery(QUrl(callback)).queryItemValue(u"code"_s, QUrl::FullyDecoded);
}

class SignIn : public ServiceWindow
{
protected:
    // Not a coroutine itself: it only passes on the service's task, which the tests hold in a
    // Running to await and inspect.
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
        // The state has to be the one of this very request, so it is read from the address the
        // engine asked for. The callback must not carry a query yet, as the "?" is added here. The
        // escaped slash in the code shows whether the extractor decodes it.
        const QString state = QUrlQuery(request).queryItemValue(u"state"_s);
        return callback + u"?code=abc%2F123&state="_s + state;
    }
    // Both properties are needed: loading is also false before a load has begun, and the progress
    // tells that one has finished. False as long as no view exists.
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
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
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
    // The port is unknown when the cases are built, so the placeholder is filled in here:
    // "{base}/callback" becomes the running server's address followed by "/callback".
    const QString callback = QString(c.callback).replace(u"{base}"_s, fake.Base());
    fake.answer = [this, &c, callback](const QUrl& target) {
        if (target.path() != u"/authorize"_s) {
            // Answers a callback that was loaded by mistake with a normal page, so that the load
            // shows up in the list of requests instead of as a network error.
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
    // The shortest length PKCE allows for a code verifier.
    EXPECT_EQ(response.CodeVerifier.size(), 43);

    // The provider saw the program's request; the callback itself was never loaded.
    ASSERT_FALSE(fake.requested.isEmpty());
    // Keeps all that follows the first "?", which is the bare query QUrlQuery expects.
    const QUrlQuery request(fake.requested.first().section(u'?', 1));
    EXPECT_EQ(request.queryItemValue(u"client_id"_s), u"vellora-desktop"_s);
    EXPECT_EQ(request.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded), callback);
    // QUrlQuery does not read "+" as a space, so this also requires the space in the scope to be
    // sent percent-encoded.
    EXPECT_EQ(request.queryItemValue(u"scope"_s, QUrl::FullyDecoded), u"openid email"_s);
    // This check bites in the loopback case, where the callback lies on the same server and a load
    // would be recorded as "/callback". An address with the program's scheme could not reach the
    // server at all.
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
    // The view has a file of its own so that QtWebEngine is imported only when the Loader below
    // becomes active, after WebViews reports ready.
    QFile webPage(QDir(home.path()).filePath(u"WebPage.qml"_s));
    ASSERT_TRUE(webPage.open(QIODevice::WriteOnly));
    webPage.write("import QtWebEngine\nWebEngineView { url: \"about:blank\" }\n");
    webPage.close();
    QQmlComponent page(qmlEngine(window->Window()->contentItem()));
    // The address given with the data needs no file behind it; it is the base from which
    // "WebPage.qml" is resolved to the file just written.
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
    // The pointer owns the page. setParentItem below only places it in the window's scene and does
    // not take over its deletion.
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
        // schemeByName gives a scheme with an empty name for one that was not registered, so
        // comparing the names is the test of registration.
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
    // This page never leads to the callback, so the sign-in stays open until the test closes it.
    fake.answer = [](const QUrl&) { return FakeProvider::Page(ProviderPage); };
    Show();
    Running<WebAuthenticationResponse> signIn(Start(u"velloraplus://auth"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return PageLoaded(); }, 15000));
    EXPECT_TRUE(Shown(u"SignInCancel"_s));
    EXPECT_EQ(Item(u"SignInHost"_s)->property("text").toString(), u"127.0.0.1"_s);

    if (QString::fromLatin1(GetParam()) == u"Button"_s) {
        Click(u"SignInCancel"_s);
    } else {
        // Sent to the window, not to an item, so it must work wherever the focus lies once the
        // page is loaded.
        QTest::keyClick(window->Window(), Qt::Key_Escape);
    }
    ASSERT_TRUE(signIn.Finish(5000));
    // Through the service a cancellation arrives as an exception, not as a response with IsSuccess
    // false.
    EXPECT_TRUE(signIn.FailedWith(&Is<OperationCanceledError>));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Item(u"SignInWebView"_s) == nullptr; }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, SignInCancel, ::testing::Values("Button", "Escape"),
                         [](const auto& info) { return std::string(info.param); });

// Nothing listens to activeChanged here, whereas CallbackMatch connects an empty slot to stand for
// the window. With nobody to show the page, the broker has to throw instead of leaving a task that
// never ends.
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
    // Expected both of navigate's return value and of whether the sign-in ends with an address.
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
    // Ends the sign-in for addresses that did not match, which would otherwise wait on. After a
    // match it must leave the answer already given untouched.
    requests.cancel();
    ASSERT_TRUE(signIn.Finish(1000));
    // At this level a cancelled sign-in is an empty optional, not an exception.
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
    // A point inside the page's header: the body has no margin, and the header's padding alone
    // makes it 36 pixels high.
    const QPoint header = web->mapToScene(QPointF(40, 20)).toPoint();
    EXPECT_TRUE(QTest::qWaitFor(
        [this, header] {
            // The same colour as the header background in ProviderPage; change both together, or
            // this waits until it times out.
            return window->Window()->grabWindow().pixelColor(header) == QColor(0x1F, 0x6F, 0x8B);
        },
        10000));
    EXPECT_FALSE(Shown(u"SignInLoading"_s));
    SavePicture(u"sign-in-%1.png"_s.arg(language));
    // The page never redirects, so the test ends the sign-in itself. Finish tells only that the
    // task has ended, which a cancellation satisfies too.
    provider.GetRequiredService<SignInRequests>().cancel();
    ASSERT_TRUE(signIn.Finish(5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shots, SignInGallery, ::testing::Values("en", "de"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace vellora
