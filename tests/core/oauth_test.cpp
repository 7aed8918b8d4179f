/*
 * Runs sign-ins and token refreshes against a fake HTTP server and a fake browser. A sign-in sends
 * the browser to the provider's page with a state and a code challenge, takes the code from the
 * callback, exchanges it at the token endpoint, and leaves the access token in the provider, the
 * refresh token in the settings and the flag in the sync state. A refresh goes straight to the
 * token endpoint. Tests set the server's and the browser's answers before the call and then check
 * requests, settings, messages and log. The clock is the fixture's, so a token ages only when a
 * test moves it.
 */
#include "core/cloud/oauthloginservice.h"
#include "core/cloud/oauthproviders.h"
#include "core/cloud/tokenhelper.h"

#include "fakehttpserver.h"
#include "syncfakes.h"
#include "waitfor.h"

#include "common/guithreadcall.h"
#include "contracts/platformerrors.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "platform/webauthenticationservice.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::FakeHttpRequest;
using test::FakeHttpResponse;
using test::FakeHttpServer;
using test::WaitFor;

using Form = QList<QPair<QString, QString>>;

// Drops the values so that the order of a form's fields can be compared on its own. A repeated
// field would stay repeated.
QStringList Names(const Form& form)
{
    QStringList names;
    for (const auto& field : form) {
        names << field.first;
    }
    return names;
}

// The browser: answers with the callback the test builds from the request, or is closed.
class FakeBroker final : public IWebAuthenticationBroker
{
public:
    // Must be set before a sign-in that gets as far as the browser, unless it is closed: calling
    // an empty std::function throws.
    std::function<QString(const QUrlQuery& request)> answer;
    bool closed = false;
    // Recorded before the closed check, so an empty URL means no page was asked for at all, and
    // not that the browser was closed.
    QUrl lastRequest;

    QCoro::Task<QString> AuthenticateAsync(const QUrl& requestUri, const QUrl&) override
    {
        lastRequest = requestUri;
        if (closed) {
            // The function is a coroutine, so the exception is kept in the task and reaches
            // whoever awaits it, as a real cancellation would.
            throw OperationCanceledError(u"The sign-in was cancelled."_s);
        }
        co_return answer(QUrlQuery(requestUri));
    }
};

// The sign-in world: settings pointing at the fake server, the real web sign-in over a fake
// browser, the sync state, recorded message boxes and log.
class OAuthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Message texts are compared word for word in English, so the language cannot be left to
        // the machine.
        LocalizedStrings::SetLanguage(u"en"_s);
        // The function reads the member at each call, so a test moves the time for all code under
        // test by assigning it.
        DateTime::SetClock([this] { return now; });
        // All four hosts lead to the one server, so requests of either provider end up in the same
        // list and can be counted together.
        settings.m_MicrosoftIdentityHost = server.BaseUrl();
        settings.m_MicrosoftGraphHost = server.BaseUrl();
        settings.m_GoogleApisHost = server.BaseUrl();
        settings.m_GoogleAccountsHost = server.BaseUrl();
        settings.m_MicrosoftClientId = u"ms-client"_s;
        settings.m_GoogleClientIdv2 = u"g2-client"_s;
        settings.m_GoogleClientIdv3 = u"g3-client"_s;
        // The handler looks the answer up when a request arrives. A test can therefore replace
        // tokenAnswer at any time without touching the server.
        server.handler = [this](const FakeHttpRequest& request) { return tokenAnswer(request); };
    }
    // The clock function holds a pointer to this fixture, which is destroyed after the test, so it
    // has to be removed here.
    void TearDown() override { DateTime::SetClock({}); }

    // Needs at least one recorded request, since back() on an empty container is undefined. The
    // form body has the syntax of a URL query, which is why QUrlQuery can read it.
    QUrlQuery LastForm() const { return QUrlQuery(QString::fromUtf8(server.requests.back().Body)); }

    DateTime now = DateTime(2024, 3, 15, 10, 0, 0, 0, DateTimeKind::Utc);
    FakeHttpServer server;
    // The default answer brings a new refresh token, so a test that sets nothing else also sees
    // the stored one replaced.
    std::function<FakeHttpResponse(const FakeHttpRequest&)> tokenAnswer = [](const FakeHttpRequest&) {
        return FakeHttpResponse::Json(R"({"access_token":"access-1","refresh_token":"refresh-new"})");
    };
    test::FakeSettings settings;
    test::FakeNavigation navigation;
    test::RecordingMessageBoxes messages;
    // Members are built in the order they are declared. This one and those below are given the
    // members above them, so moving a line up could pass on an object that does not exist yet.
    SyncState state{navigation, messages, settings};
    test::RecordingLogger log;
    std::shared_ptr<FakeBroker> broker = std::make_shared<FakeBroker>();
    WebAuthenticationService web{broker};
    TokenHelper tokens{settings, &log};
    OAuthLoginService login{OAuthLoginServices{settings, state, tokens, messages, web, &log}};
    MicrosoftCloudService microsoft{settings, web};
    GoogleCloudServicev2 google{settings, web};
};

TEST(OAuthCodes, ExtractorsFindTheCode)
{
    struct Case
    {
        const char* callback;
        bool microsoft;
        const char* code;
    };
    // The code must end where the next parameter begins, and it need not be the first parameter. A
    // callback that carries an error, or continues with a bare "lcx" that has no value, gives an
    // empty string.
    const Case cases[] = {
        {"velloraplus://msftlogin?code=M.C1_BAY&session_state=s1", true, "M.C1_BAY"},
        {"velloraplus://msftlogin?code=M.C1&lc=1033", true, "M.C1"},
        {"velloraplus://msftlogin?code=M.C1&lcx", true, ""},
        {"velloraplus://msftlogin?code=M.C1", true, "M.C1"},
        {"velloraplus://msftlogin?error=access_denied", true, ""},
        // The state the sign-in adds is not part of the code, wherever the provider puts it.
        {"velloraplus://msftlogin?code=M.C1&state=abc&session_state=s1", true, "M.C1"},
        {"velloraplus.ggllogin:/oauth2redirect?code=4/0Ab&scope=https://x", false, "4/0Ab"},
        {"velloraplus.ggllogin:/oauth2redirect?code=4/0Ab", false, "4/0Ab"},
        {"velloraplus.ggllogin:/oauth2redirect?state=abc&code=4/0Ab&scope=y", false, "4/0Ab"},
        {"velloraplus.ggllogin:/oauth2redirect?error=x", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        const QString callback = QString::fromLatin1(c.callback);
        const QString code = c.microsoft ? MicrosoftCloudService::ExtractCode(callback)
                                         : GoogleCloudServicev2::ExtractCode(callback);
        // Empty stands for no code; nothing is thrown. Login turns that into its message about a
        // code missing from the callback.
        EXPECT_EQ(code, QString::fromLatin1(c.code));
    }
}

TEST_F(OAuthTest, FormsListTheirFieldsInOrder)
{
    EXPECT_EQ(Names(microsoft.GetAccessTokenForm(LoginCause::Sync, u"c"_s)),
              (QStringList{u"client_id"_s, u"scope"_s, u"code"_s, u"redirect_uri"_s, u"grant_type"_s}));
    EXPECT_EQ(Names(google.GetAccessTokenForm(LoginCause::Sync, u"c"_s)),
              (QStringList{u"code"_s, u"client_id"_s, u"redirect_uri"_s, u"grant_type"_s}));
    // Both providers share these six fields in this order. Microsoft's form appends the scope, so
    // its expected list is this one plus one name.
    const QStringList refresh{u"client_id"_s, u"grant_type"_s,     u"refresh_token"_s,
                              u"state"_s,     u"code_challenge"_s, u"code_challenge_method"_s};
    EXPECT_EQ(Names(google.GetRefreshTokenForm(LoginCause::Calendar, u"r"_s)), refresh);
    EXPECT_EQ(Names(microsoft.GetRefreshTokenForm(LoginCause::Sync, u"r"_s)),
              refresh + QStringList{u"scope"_s});
    // Index 1 is the scope, as the order checked above fixes it.
    EXPECT_EQ(microsoft.GetAccessTokenForm(LoginCause::Sync, u"c"_s).at(1).second,
              u"user.read files.readwrite files.read.all sites.read.all offline_access"_s);
    // A purpose the provider does not serve throws, where an empty scope would ask for a sign-in
    // without rights.
    EXPECT_THROW(google.GetScopes(LoginCause::OneNote), NotSupportedError);

    // This variant signs in with a client id of its own but asks for the same calendar scopes as
    // the other one.
    GoogleCloudServicev3 current(settings, web);
    EXPECT_EQ(current.GetScopes(LoginCause::Sync), u"https://www.googleapis.com/auth/drive.appdata"_s);
    EXPECT_EQ(current.GetScopes(LoginCause::Calendar), google.GetScopes(LoginCause::Calendar));
    EXPECT_EQ(current.ClientId(), u"g3-client"_s);
}

TEST_F(OAuthTest, RefreshWithinTheHourSendsNothing)
{
    settings.m_RefreshToken = u"refresh-old"_s;
    // Nothing has been fetched yet, so the first call has to send a request. The refresh token in
    // the answer replaces the old one in the settings.
    EXPECT_TRUE(WaitFor(login.RefreshAccessToken(microsoft, LoginCause::Sync)));
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].Target, "/common/oauth2/v2.0/token");
    EXPECT_EQ(LastForm().queryItemValue(u"refresh_token"_s), u"refresh-old"_s);
    EXPECT_EQ(microsoft.AccessToken(), u"access-1"_s);
    EXPECT_EQ(settings.m_RefreshToken, u"refresh-new"_s);
    EXPECT_TRUE(state.IsSignedIn());

    // After 59 minutes the call still succeeds, but from the token in hand: the request count
    // stays at 1.
    now = now.AddMinutes(59);
    EXPECT_TRUE(WaitFor(login.RefreshAccessToken(microsoft, LoginCause::Sync)));
    EXPECT_EQ(server.requests.size(), 1u);

    // Another provider's token or another purpose's is not fresh because this one is.
    settings.m_CalendarRefreshToken = u"calendar"_s;
    EXPECT_TRUE(WaitFor(login.RefreshAccessToken(microsoft, LoginCause::Calendar)));
    EXPECT_TRUE(WaitFor(login.RefreshAccessToken(google, LoginCause::Sync)));
    EXPECT_EQ(server.requests.size(), 3u);

    // Now 59 + 2 = 61 minutes have passed since the first refresh, so a fourth request goes out.
    // The refreshes made in between for other pairs of provider and purpose have not extended it.
    now = now.AddMinutes(2);
    EXPECT_TRUE(WaitFor(login.RefreshAccessToken(microsoft, LoginCause::Sync)));
    EXPECT_EQ(server.requests.size(), 4u);
}

TEST_F(OAuthTest, RefreshOutcomes)
{
    struct Case
    {
        const char* name;
        QString stored;
        // The answer is what the token endpoint sends back; in the first case it is never asked
        // for.
        FakeHttpResponse answer;
        bool refreshed;
        int requests;
        QString accessToken;
        QString storedAfter;
    };
    const Case cases[] = {
        {"no refresh token: no request", QString(), FakeHttpResponse::Json("{}"), false, 0, QString(),
         QString()},
        {"answer without refresh_token keeps the stored one", u"r1"_s,
         FakeHttpResponse::Json(R"({"access_token":"a2"})"), true, 1, u"a2"_s, u"r1"_s},
        {"answer with one replaces it", u"r1"_s,
         FakeHttpResponse::Json(R"({"access_token":"a3","refresh_token":"r3"})"), true, 1, u"a3"_s, u"r3"_s},
        {"400 keeps it", u"r1"_s, FakeHttpResponse::Json(R"({"error":"invalid_grant"})", 400), false, 1,
         QString(), u"r1"_s},
        {"no access token is no success", u"r1"_s, FakeHttpResponse::Json(R"({"refresh_token":"r4"})"), false,
         1, QString(), u"r1"_s},
        {"an answer that is not JSON", u"r1"_s, FakeHttpResponse::Json("access_token=a"), false, 1, QString(),
         u"r1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.requests.clear();
        settings.m_OneNoteRefreshToken = c.stored;
        // A recognisable old value. Where a case expects an empty access token, the failed refresh
        // has to remove this one and not leave it in use.
        microsoft.SetAccessToken(u"stale"_s);
        // Two hours put each case past the hour in which a refresh is answered without a request.
        now = now.AddHours(2);
        // The lambda gets its own copy because it is stored in the fixture, which outlives the
        // local array of cases.
        const FakeHttpResponse answer = c.answer;
        tokenAnswer = [answer](const FakeHttpRequest&) { return answer; };
        EXPECT_EQ(WaitFor(login.RefreshAccessToken(microsoft, LoginCause::OneNote)), c.refreshed);
        EXPECT_EQ(static_cast<int>(server.requests.size()), c.requests);
        EXPECT_EQ(microsoft.AccessToken(), c.accessToken);
        // A refresh token is taken over only together with an access token: the answer with "r4"
        // alone leaves "r1" stored. A refusal keeps it as well.
        EXPECT_EQ(settings.m_OneNoteRefreshToken, c.storedAfter);
        // The time is stamped in each case, also after a failure and when nothing was sent. Exact
        // equality holds because the clock stands still.
        EXPECT_EQ(settings.m_LastTokenRefreshDateTime.Ticks(), DateTime::Now().Ticks());
    }
    // Checked once over the lines of all cases: neither a refresh token nor an access token may be
    // written to the log, not even when a refresh fails.
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains(u"r1"_s) || line.contains(u"a2"_s)) << line.toStdString();
    }
}

TEST_F(OAuthTest, SignInSendsTheVerifierAndEndsThePendingState)
{
    QString sentState;
    // This runs in the middle of Login, which makes it the place where the pending values can be
    // seen; they are gone once Login ends.
    broker->answer = [this, &sentState](const QUrlQuery& request) {
        sentState = request.queryItemValue(u"state"_s);
        // While the browser is open the sign-in is pending with its state and verifier.
        EXPECT_EQ(settings.m_OAuthLoginState, sentState);
        EXPECT_FALSE(settings.m_OAuthLoginCodeVerifier.isEmpty());
        // With S256 the page is given a SHA-256 digest of the verifier. The verifier itself is
        // sent later with the exchange, so a code caught on the way is of no use without it.
        EXPECT_EQ(request.queryItemValue(u"code_challenge_method"_s), u"S256"_s);
        return u"velloraplus://msftlogin?code=M.code&state="_s + sentState + u"&session_state=x"_s;
    };
    const QString verifierSeen = settings.m_OAuthLoginCodeVerifier;
    WaitFor(login.Login(microsoft, LoginCause::Sync));
    ASSERT_EQ(server.requests.size(), 1u);
    // The last request is the exchange. It has to carry the code from the callback and the
    // verifier that was pending while the browser was open.
    const QUrlQuery form = LastForm();
    EXPECT_EQ(form.queryItemValue(u"code"_s), u"M.code"_s);
    EXPECT_EQ(form.queryItemValue(u"grant_type"_s), u"authorization_code"_s);
    EXPECT_FALSE(form.queryItemValue(u"code_verifier"_s).isEmpty());
    EXPECT_EQ(microsoft.AccessToken(), u"access-1"_s);
    EXPECT_EQ(settings.m_RefreshToken, u"refresh-new"_s);
    EXPECT_TRUE(state.IsSignedIn());
    // Both pending values are cleared once they are used, so the same redirect cannot finish a
    // second sign-in.
    EXPECT_TRUE(settings.m_OAuthLoginState.isEmpty());
    EXPECT_TRUE(settings.m_OAuthLoginCodeVerifier.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains(u"M.code"_s) || line.contains(u"access-1"_s)) << line.toStdString();
    }
}

TEST_F(OAuthTest, SignInEndings)
{
    struct Case
    {
        const char* name;
        bool closed;
        std::function<QString(const QUrlQuery&)> answer;
        FakeHttpResponse token;
        QStringList shown;
    };
    // Returns the state it was sent, as a provider does, so the cases using it fail for another
    // reason than the state.
    const auto good = [](const QUrlQuery& q) {
        return u"velloraplus://msftlogin?code=M.code&state="_s + q.queryItemValue(u"state"_s);
    };
    const Case cases[] = {
        {"closed browser: silent", true, good, FakeHttpResponse::Json("{}"), {}},
        {"provider error",
         false,
         [](const QUrlQuery& q) {
             // The state is right here, so it is the missing code that ends the sign-in, and the
             // message says so.
             return u"velloraplus://msftlogin?error=access_denied&state="_s + q.queryItemValue(u"state"_s);
         },
         FakeHttpResponse::Json("{}"),
         {u"Login failed: Authorization code not found in callback response."_s}},
        {"wrong state",
         false,
         [](const QUrlQuery&) { return u"velloraplus://msftlogin?code=M.code&state=other"_s; },
         FakeHttpResponse::Json("{}"),
         {u"Login failed: Received request with invalid state: other"_s}},
        // The exchange must give a token before the sign-in counts.
        {"exchange refused",
         false,
         good,
         FakeHttpResponse::Json(R"({"error":"invalid_grant"})", 400),
         {u"Login failed: The account service did not confirm the sign-in. Please try again."_s}},
        // A refresh token of a sign-in that failed would sign in silently later.
        {"exchange without an access token",
         false,
         good,
         FakeHttpResponse::Json(R"({"access_token":"","refresh_token":"refresh-failed"})"),
         {u"Login failed: The account service did not confirm the sign-in. Please try again."_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        // The flag, the messages and the stored token are reset for each case, so that what is
        // found afterwards comes from this sign-in.
        state.SetIsSignedIn(false);
        broker->closed = c.closed;
        broker->answer = c.answer;
        const FakeHttpResponse token = c.token;
        tokenAnswer = [token](const FakeHttpRequest&) { return token; };
        settings.m_RefreshToken.clear();
        // Login reports failures itself and does not throw them to its caller. A closed browser is
        // the user's own choice, so that case expects an empty list of messages.
        WaitFor(login.Login(microsoft, LoginCause::Sync));
        EXPECT_FALSE(state.IsSignedIn());
        EXPECT_TRUE(settings.m_RefreshToken.isEmpty());
        EXPECT_EQ(messages.shown, c.shown);
        // A failed sign-in must end the pending state too, or a late redirect could still complete
        // it.
        EXPECT_TRUE(settings.m_OAuthLoginState.isEmpty());
        EXPECT_TRUE(settings.m_OAuthLoginCodeVerifier.isEmpty());
    }
}

// The program carries no registration with the providers: without a client id the provider's page
// cannot serve a sign-in. No page opens, the teacher is told which setting to enter in which file,
// and nothing of a sign-in is begun or kept.
TEST_F(OAuthTest, SignInWithoutAClientIdOpensNoPageAndNamesTheSettingAndItsFile)
{
    const QString file = u"/home/teacher/.config/Vellora/settings.json"_s;
    // Same services as the fixture's sign-in, plus the path of the settings file, which the
    // message has to repeat.
    OAuthLoginService named{OAuthLoginServices{settings, state, tokens, messages, web, &log, file}};
    GoogleCloudServicev3 googleDrive{settings, web};
    struct Case
    {
        const char* name;
        IOAuthService& provider;
        LoginCause cause;
        // A pointer to member lets each case say which client id to take away, while the loop
        // stays the same for all.
        QString test::FakeSettings::*clientId;
        QString missing;
        QString setting;
    };
    const Case cases[] = {
        {"OneDrive", microsoft, LoginCause::Sync, &test::FakeSettings::m_MicrosoftClientId, QString(),
         u"MicrosoftClientId"_s},
        {"OneNote", microsoft, LoginCause::OneNote, &test::FakeSettings::m_MicrosoftClientId, QString(),
         u"MicrosoftClientId"_s},
        {"blank id", microsoft, LoginCause::Calendar, &test::FakeSettings::m_MicrosoftClientId, u"  "_s,
         u"MicrosoftClientId"_s},
        {"Google calendar", google, LoginCause::Calendar, &test::FakeSettings::m_GoogleClientIdv2, QString(),
         u"GoogleClientIdv2"_s},
        {"Google Drive", googleDrive, LoginCause::Sync, &test::FakeSettings::m_GoogleClientIdv3, QString(),
         u"GoogleClientIdv3"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back at the end of the round, so each case lacks just its own id and a check of the
        // wrong provider's id would be noticed.
        const QString kept = settings.*c.clientId;
        // An id of blanks must count as missing, just as a null string does.
        settings.*c.clientId = c.missing;
        messages.shown.clear();
        broker->lastRequest = QUrl();
        state.SetIsSignedIn(false);
        // A marker value: Login must stop before it records a purpose, so -1 has to be there
        // afterwards.
        settings.m_OAuthLoginCause = -1;
        WaitFor(named.Login(c.provider, c.cause));
        EXPECT_TRUE(broker->lastRequest.isEmpty()) << broker->lastRequest.toString().toStdString();
        ASSERT_EQ(messages.shown.size(), 1);
        const QString shown = messages.shown.first();
        EXPECT_TRUE(shown.startsWith(Resources::SyncLoginFailed() + u": "_s)) << shown.toStdString();
        // The setting's name is expected in double quotes, as it has to be entered in the JSON
        // file.
        EXPECT_TRUE(shown.contains(u"\""_s + c.setting + u"\""_s)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(file)) << shown.toStdString();
        EXPECT_FALSE(state.IsSignedIn());
        EXPECT_EQ(settings.m_OAuthLoginCause, -1);
        EXPECT_TRUE(settings.m_OAuthLoginState.isEmpty());
        EXPECT_TRUE(settings.m_OAuthLoginCodeVerifier.isEmpty());
        EXPECT_TRUE(server.requests.empty());
        settings.*c.clientId = kept;
    }
}

TEST_F(OAuthTest, LateRedirectCountsOnlyForAPendingSignInOfItsPurpose)
{
    const QString redirect = u"velloraplus://msftlogin?code=M.late&state=s1"_s;
    struct Case
    {
        const char* name;
        QString pendingState;
        // 0 is the purpose the redirect is continued for, as the last case shows by succeeding; 2
        // stands for a different one.
        int pendingCause;
        bool signedIn;
    };
    const Case cases[] = {
        {"nothing pending", QString(), 0, false},
        {"another purpose pending", u"s1"_s, 2, false},
        {"another sign-in's state", u"s2"_s, 0, false},
        {"its own sign-in", u"s1"_s, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.requests.clear();
        state.SetIsSignedIn(false);
        settings.m_OAuthLoginState = c.pendingState;
        // The verifier is present in each case, so a refusal can come only from the state or the
        // purpose.
        settings.m_OAuthLoginCodeVerifier = u"verifier-1"_s;
        settings.m_OAuthLoginCause = c.pendingCause;
        // The redirect is checked against the pending state before anything is sent. The case
        // pending with "s2" does not match the redirect's "s1" and ends without a request.
        const WebAuthenticationResponse response =
            web.ParseResponse(redirect, settings.m_OAuthLoginState, settings.m_OAuthLoginCodeVerifier);
        // A refused redirect gives false and no exception.
        EXPECT_EQ(WaitFor(login.ContinueOAuthLogin(response, microsoft, LoginCause::Sync)), c.signedIn);
        EXPECT_EQ(state.IsSignedIn(), c.signedIn);
        EXPECT_EQ(server.requests.size(), c.signedIn ? 1u : 0u);
        if (c.signedIn) {
            EXPECT_EQ(LastForm().queryItemValue(u"code_verifier"_s), u"verifier-1"_s);
            // A replay of the same redirect finds nothing pending.
            EXPECT_FALSE(WaitFor(login.ContinueOAuthLogin(response, microsoft, LoginCause::Sync)));
            EXPECT_EQ(server.requests.size(), 1u);
        }
    }
}

TEST_F(OAuthTest, TokenEndpointMustBeTlsOrThisMachine)
{
    // A plain http address on another machine would carry the refresh token unencrypted. The
    // refresh must give false for it, while the fake server on this machine is accepted in the
    // other tests.
    settings.m_MicrosoftIdentityHost = u"http://example.org"_s;
    settings.m_RefreshToken = u"r"_s;
    EXPECT_FALSE(WaitFor(login.RefreshAccessToken(microsoft, LoginCause::Sync)));
    EXPECT_TRUE(server.requests.empty());
}

} // namespace
} // namespace vellora
