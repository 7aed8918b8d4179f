/*
 * Checks the steps of an OAuth sign-in one at a time and then together: building the authorization
 * URL, making the PKCE verifier and challenge, parsing the callback, and the whole exchange. For
 * the exchange a fake broker stands in for the browser, keeps the request it was given and returns
 * a callback text prepared by the test. The challenge in that kept request is compared with the
 * verifier in the response, which ties the two ends together.
 */
#include "common/error.h"
#include "platform/webauthenticationservice.h"
#include "waitfor.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QProcess>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

TEST(WebAuthentication, RequestEncodesScopeAndRedirectButNotTheClientId)
{
    // Spaces in the scope become %20 and the :// of the redirect becomes %3A%2F%2F, while ~-._
    // stay as they are. The client id goes in unchanged, even with its space, so a caller has to
    // pass one that already fits a URL.
    EXPECT_EQ(WebAuthenticationService::BuildAuthorizationRequest(
                  u"https://login.example.com/authorize"_s, u"client id"_s, u"velloraplus://auth/callback"_s,
                  u"files.readwrite offline_access~-._"_s),
              u"https://login.example.com/authorize?response_type=code&access_type=offline"
              u"&scope=files.readwrite%20offline_access~-._&client_id=client id"
              u"&redirect_uri=velloraplus%3A%2F%2Fauth%2Fcallback"_s);
}

TEST(WebAuthentication, PkceChallengeIsBase64UrlOfSha256OfTheVerifier)
{
    WebAuthenticationService service;
    const PkceVerifiers first = service.CreatePkceVerifiers();
    const PkceVerifiers second = service.CreatePkceVerifiers();
    EXPECT_NE(first.CodeVerifier, second.CodeVerifier);
    EXPECT_NE(first.State, second.State);
    // Unpadded Base64 packs 6 bits into a character: 16 bytes need 22 characters, and the 32 bytes
    // of a SHA-256 hash need 43.
    EXPECT_EQ(first.State.size(), 22);
    EXPECT_EQ(first.CodeVerifier.size(), 43);
    EXPECT_EQ(first.CodeChallenge.size(), 43);
    EXPECT_EQ(first.Method, u"S256"_s);
    // None of the texts may hold the padding or the two characters that the URL alphabet replaces,
    // as these have meanings of their own in a URL.
    for (const QString& text : {first.State, first.CodeVerifier, first.CodeChallenge}) {
        EXPECT_FALSE(text.contains(u'=') || text.contains(u'+') || text.contains(u'/')) << qPrintable(text);
    }

    // Computed independently of Qt's Base64 and hash.
    QProcess python;
    // The verifier is passed as an argument, not pasted into the script, so its characters need no
    // quoting.
    python.start(u"/usr/bin/python3"_s,
                 {u"-c"_s,
                  u"import hashlib,base64,sys\n"
                  u"print(base64.urlsafe_b64encode(hashlib.sha256(sys.argv[1].encode('ascii')).digest())"
                  u".decode().rstrip('='))"_s,
                  first.CodeVerifier});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(QString::fromLatin1(python.readAllStandardOutput().trimmed()), first.CodeChallenge);

    // RFC 7636, appendix B.
    EXPECT_EQ(WebAuthenticationService::Base64Url(QCryptographicHash::hash(
                  "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk", QCryptographicHash::Sha256)),
              u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"_s);
}

TEST(WebAuthentication, ParseResponseChecksErrorCodeAndState)
{
    struct Case
    {
        const char* name;
        QString uri;
        QString expectedState;
        bool success;
        // On success this is the expected code, otherwise the exact error message.
        QString codeOrMessage;
    };
    // The rows also fix which check wins: a provider error is reported even when the state
    // differs, and a missing code gives the malformed message even when no state came back. An
    // empty expected state turns the state check off. Codes are percent-decoded, so M.a%2Fb gives
    // M.a/b, but a plus is not read as a space.
    const Case cases[] = {
        {"code and matching state", u"velloraplus://auth?code=abc&state=s1"_s, u"s1"_s, true, u"abc"_s},
        {"code, no state expected", u"velloraplus://auth?code=abc"_s, u""_s, true, u"abc"_s},
        {"encoded slash in code", u"velloraplus://auth?code=M.a%2Fb&state=s1"_s, u"s1"_s, true, u"M.a/b"_s},
        {"plus stays a plus", u"velloraplus://auth?code=a+b"_s, u""_s, true, u"a+b"_s},
        {"state missing", u"velloraplus://auth?code=abc"_s, u"s1"_s, false,
         u"Received request with invalid state: "_s},
        {"state differs", u"velloraplus://auth?code=abc&state=S1"_s, u"s1"_s, false,
         u"Received request with invalid state: S1"_s},
        {"provider error", u"velloraplus://auth?error=access_denied&error_description=User%20said%20no"_s,
         u"s1"_s, false, u"OAuth Authorization Error: access_denied\nUser said no"_s},
        {"error without description", u"velloraplus://auth?error=server_error&state=x"_s, u"s1"_s, false,
         u"OAuth Authorization Error: server_error"_s},
        {"no code", u"velloraplus://auth?state=s1"_s, u"s1"_s, false,
         u"Malformed authorization response: ?state=s1"_s},
        {"no query", u"velloraplus://auth"_s, u"s1"_s, false, u"Malformed authorization response: "_s},
        {"part without =", u"velloraplus://auth?code=abc&flag"_s, u""_s, false,
         u"Malformed authorization response: ?code=abc&flag"_s},
        {"repeated name", u"velloraplus://auth?code=abc&code=def"_s, u""_s, false,
         u"Malformed authorization response: ?code=abc&code=def"_s},
        {"not a URI", u"::not a uri::"_s, u""_s, false, u"Malformed authorization response: "_s},
        {"empty", u""_s, u""_s, false, u"Malformed authorization response: "_s},
    };
    WebAuthenticationService service;
    for (const Case& c : cases) {
        const WebAuthenticationResponse response =
            service.ParseResponse(c.uri, c.expectedState, u"verifier"_s);
        EXPECT_EQ(response.IsSuccess, c.success) << c.name;
        if (c.success) {
            EXPECT_EQ(response.Code, c.codeOrMessage) << c.name;
            EXPECT_EQ(response.CodeVerifier, u"verifier"_s) << c.name;
            EXPECT_TRUE(response.ErrorMessage.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(response.ErrorMessage, c.codeOrMessage) << c.name;
            // Even where the callback held code=abc, a refused response must not pass the code on.
            EXPECT_TRUE(response.Code.isEmpty()) << c.name;
        }
    }
}

class FakeBroker : public IWebAuthenticationBroker
{
public:
    QCoro::Task<QString> AuthenticateAsync(const QUrl& requestUri, const QUrl& callbackUri) override
    {
        request = requestUri;
        callback = callbackUri;
        // A provider sends the state of the request back.
        const QString state = QUrlQuery(requestUri).queryItemValue(u"state"_s);
        // Works on a copy, so answer remains a template for the next call. A text without the
        // placeholder comes back unchanged, which lets a test return a forged state or none.
        co_return QString(answer).replace(u"{state}"_s, state);
    }
    QUrl request;
    QUrl callback;
    QString answer;
};

// QCoro's waitFor never returns when the awaited task fails, so failures are caught inside.
QCoro::Task<bool> FailsWithInvalidOperation(QCoro::Task<WebAuthenticationResponse> task)
{
    // Taking the task by value keeps it alive in this frame until it ends. An exception of an
    // unrelated type is not caught here and leaves through the returned task.
    try {
        co_await task;
    } catch (const InvalidOperationError&) {
        co_return true;
    }
    co_return false;
}

TEST(WebAuthentication, AuthenticateTakesTheCodeFromTheCallback)
{
    auto broker = std::make_shared<FakeBroker>();
    broker->answer = u"velloraplus://auth?code=xyz&state={state}"_s;
    WebAuthenticationService service(broker);
    const auto extractor = [](const QString& callback) {
        return QUrlQuery(QUrl(callback)).queryItemValue(u"code"_s);
    };
    const WebAuthenticationResponse ok = vellora::test::WaitFor(
        service.AuthenticateAsync(0, u"https://idp.example/auth"_s, u"cid"_s, u""_s, u"velloraplus://auth"_s,
                                  u""_s, u""_s, u"a b"_s, extractor, 0));
    EXPECT_TRUE(ok.IsSuccess);
    EXPECT_EQ(ok.Code, u"xyz"_s);
    // The request carries a fresh state and the S256 challenge of the verifier handed back for the
    // token request.
    const QUrlQuery sent(broker->request);
    const QString state = sent.queryItemValue(u"state"_s);
    EXPECT_EQ(state.size(), 22);
    EXPECT_EQ(ok.CodeVerifier.size(), 43);
    // Worked out from the verifier in the response, so the URL below matches only if the challenge
    // sent and the verifier returned belong together.
    const QString challenge =
        QString::fromLatin1(QCryptographicHash::hash(ok.CodeVerifier.toLatin1(), QCryptographicHash::Sha256)
                                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // The whole URL is compared as one text, so the order counts too: the plain request first,
    // then state, challenge and method.
    EXPECT_EQ(broker->request.toString(QUrl::FullyEncoded),
              u"https://idp.example/auth?response_type=code&access_type=offline&scope=a%20b&client_id=cid"
              u"&redirect_uri=velloraplus%3A%2F%2Fauth&state="_s +
                  state + u"&code_challenge="_s + challenge + u"&code_challenge_method=S256"_s);

    // An answer to another request, or one without its state, is refused.
    for (const QString& answer :
         {u"velloraplus://auth?code=xyz&state=forged"_s, u"velloraplus://auth?code=xyz"_s}) {
        // A fixed text without the placeholder, so the fresh state of the request is not echoed.
        broker->answer = answer;
        const WebAuthenticationResponse refused = vellora::test::WaitFor(
            service.AuthenticateAsync(0, u"https://idp.example/auth"_s, u"cid"_s, u""_s,
                                      u"velloraplus://auth"_s, u""_s, u""_s, u"a"_s, extractor, 0));
        EXPECT_FALSE(refused.IsSuccess) << answer.toStdString();
        EXPECT_TRUE(refused.ErrorMessage.startsWith(u"Received request with invalid state: "_s))
            << refused.ErrorMessage.toStdString();
    }
    EXPECT_EQ(broker->callback.toString(), u"velloraplus://auth"_s);

    // The answer left from the loop has a code but no state. With an empty extractor no code is
    // found, and that is reported rather than the state.
    const WebAuthenticationResponse noCode = vellora::test::WaitFor(
        service.AuthenticateAsync(0, u"https://idp.example/auth"_s, u"cid"_s, u""_s, u"velloraplus://auth"_s,
                                  u""_s, u""_s, u"a"_s, {}, 0));
    EXPECT_FALSE(noCode.IsSuccess);
    EXPECT_EQ(noCode.ErrorMessage, u"Authorization code not found in callback response."_s);

    // Built without a broker, the service has to throw; the helper turns the InvalidOperationError
    // into true so that WaitFor can return.
    WebAuthenticationService withoutBroker;
    EXPECT_TRUE(vellora::test::WaitFor(FailsWithInvalidOperation(
        withoutBroker.AuthenticateAsync(0, u"https://idp.example/auth"_s, u"cid"_s, u""_s,
                                        u"velloraplus://auth"_s, u""_s, u""_s, u"a"_s, extractor, 0))));
}

} // namespace
