/*
 * Runs the OAuth authorization code flow with PKCE up to the point where the code is in hand.
 * AuthenticateAsync makes fresh verifiers, the request is built from them, the broker is awaited
 * for the callback, and the code is handed out only when the returned state matches. The response
 * carries the code verifier along for the token request. ParseResponse is a separate way in for a
 * redirect already received and takes the query apart itself. Unusable answers become failed
 * responses, while a missing broker raises an exception.
 */
#include "webauthenticationservice.h"

#include "common/error.h"
#include "encryptionservice.h"

#include <QCryptographicHash>
#include <QHash>
#include <QStringList>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

WebAuthenticationResponse Failure(const QString& message)
{
    WebAuthenticationResponse response;
    response.IsSuccess = false;
    response.ErrorMessage = message;
    return response;
}

} // namespace

WebAuthenticationService::WebAuthenticationService(std::shared_ptr<IWebAuthenticationBroker> broker)
    : m_broker(std::move(broker))
{}

void WebAuthenticationService::SetBroker(std::shared_ptr<IWebAuthenticationBroker> broker)
{
    m_broker = std::move(broker);
}

// The URL alphabet without padding lets the text go into a query as it is. 16 bytes give 22
// characters, 32 bytes give 43.
QString WebAuthenticationService::Base64Url(const QByteArray& bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The endpoint must not carry a query of its own, since the question mark is added here. Without
// verifiers the request has neither state nor challenge.
QString WebAuthenticationService::BuildAuthorizationRequest(const QString& authorizationEndpoint,
                                                            const QString& clientId,
                                                            const QString& redirectUri, const QString& scope,
                                                            const PkceVerifiers* verifiers)
{
    QString request = authorizationEndpoint + u"?response_type=code&access_type=offline&scope="_s +
                      QString::fromLatin1(QUrl::toPercentEncoding(scope)) + u"&client_id="_s + clientId +
                      u"&redirect_uri="_s + QString::fromLatin1(QUrl::toPercentEncoding(redirectUri));
    if (verifiers) {
        // Base64url text needs no encoding.
        request += u"&state="_s + verifiers->State + u"&code_challenge="_s + verifiers->CodeChallenge +
                   u"&code_challenge_method="_s + verifiers->Method;
    }
    return request;
}

// The unnamed parameters are ignored. This is no coroutine itself: it makes the verifiers at once
// and hands on the task of the inner call.
QCoro::Task<WebAuthenticationResponse>
WebAuthenticationService::AuthenticateAsync(int, QString authorizationEndpoint, QString clientId, QString,
                                            QString redirectUri, QString, QString, QString scope,
                                            CodeExtractor codeExtractor, int)
{
    return AuthenticateWithVerifiersAsync(std::move(authorizationEndpoint), std::move(clientId),
                                          std::move(redirectUri), std::move(scope), std::move(codeExtractor),
                                          CreatePkceVerifiers());
}

QCoro::Task<WebAuthenticationResponse>
WebAuthenticationService::AuthenticateWithVerifiersAsync(QString authorizationEndpoint, QString clientId,
                                                         QString redirectUri, QString scope,
                                                         CodeExtractor codeExtractor, PkceVerifiers verifiers)
{
    // The local copy keeps the broker alive across the await, even if SetBroker replaces the
    // member meanwhile.
    const std::shared_ptr<IWebAuthenticationBroker> broker = m_broker;
    if (!broker) {
        throw InvalidOperationError(u"No web authentication broker is available."_s);
    }
    // RFC 6749 and RFC 7636: the state ties the answer to this request, and the code challenge makes
    // an intercepted code useless without the verifier, which only the caller's token request sends.
    const QString request =
        BuildAuthorizationRequest(authorizationEndpoint, clientId, redirectUri, scope, &verifiers);
    const QString callback = co_await broker->AuthenticateAsync(QUrl(request, QUrl::StrictMode),
                                                                QUrl(redirectUri, QUrl::StrictMode));
    // A missing extractor counts like an answer without a code and ends in a failed response.
    const QString code = codeExtractor ? codeExtractor(callback) : QString();
    if (code.isEmpty()) {
        co_return Failure(u"Authorization code not found in callback response."_s);
    }
    // The query is split while still encoded and the single item decoded afterwards, so a %26
    // inside a value does not cut that value in two.
    const QUrlQuery answer(QUrl(callback).query(QUrl::FullyEncoded));
    const QString state = answer.queryItemValue(u"state"_s, QUrl::FullyDecoded);
    if (state != verifiers.State) {
        co_return Failure(u"Received request with invalid state: "_s + state);
    }
    WebAuthenticationResponse response;
    response.IsSuccess = true;
    response.Code = code;
    // The token request must carry the verifier of the challenge sent above.
    response.CodeVerifier = verifiers.CodeVerifier;
    co_return response;
}

PkceVerifiers WebAuthenticationService::CreatePkceVerifiers() const
{
    PkceVerifiers verifiers;
    verifiers.State = Base64Url(SecureRandomBytes(16));
    verifiers.CodeVerifier = Base64Url(SecureRandomBytes(32));
    // The hash is taken over the characters of the verifier text, not over the 32 random bytes
    // behind it, because the S256 method of RFC 7636 has the server hash the text it receives.
    verifiers.CodeChallenge =
        Base64Url(QCryptographicHash::hash(verifiers.CodeVerifier.toLatin1(), QCryptographicHash::Sha256));
    verifiers.Method = u"S256"_s;
    return verifiers;
}

WebAuthenticationResponse WebAuthenticationService::ParseResponse(const QString& redirectUri,
                                                                  const QString& expectedState,
                                                                  const QString& codeVerifier) const
{
    // The redirect comes from outside the program: whatever its form, the answer is a response,
    // never an exception.
    const QUrl uri(redirectUri, QUrl::StrictMode);
    const QString query = uri.hasQuery() ? u"?"_s + uri.query(QUrl::FullyEncoded) : QString();
    const QString malformed = u"Malformed authorization response: "_s + query;
    // A redirect without a query is refused here. One that ends in a bare question mark passes,
    // but fails in the loop below, where its single empty part has no equals sign.
    if (!uri.isValid() || uri.isRelative() || !uri.hasQuery()) {
        return Failure(malformed);
    }

    QHash<QString, QString> parameters;
    // Drops the question mark that was put in front for the error message.
    const QStringList parts = query.mid(1).split(u'&');
    for (const QString& part : parts) {
        const QStringList pieces = part.split(u'=');
        // A repeated name makes the answer ambiguous, so "code=1&code=2" is malformed. Names are
        // compared as received; values are decoded when they are inserted.
        if (pieces.size() < 2 || parameters.contains(pieces.at(0))) {
            return Failure(malformed);
        }
        parameters.insert(pieces.at(0), QUrl::fromPercentEncoding(pieces.at(1).toUtf8()));
    }

    // Looked at before the code, so an answer holding both fails. An error of access_denied gives
    // "OAuth Authorization Error: access_denied", with the description, if there is one, on a
    // second line.
    if (const auto error = parameters.constFind(u"error"_s); error != parameters.constEnd()) {
        QString message = u"OAuth Authorization Error: "_s + error.value();
        if (const auto description = parameters.constFind(u"error_description"_s);
            description != parameters.constEnd()) {
            message += u'\n' + description.value();
        }
        return Failure(message);
    }
    const auto code = parameters.constFind(u"code"_s);
    if (code == parameters.constEnd()) {
        return Failure(malformed);
    }
    // An empty expected state leaves the comparison out. Otherwise a missing state parameter reads
    // as empty text and does not match.
    if (!expectedState.isEmpty()) {
        const QString state = parameters.value(u"state"_s);
        if (state != expectedState) {
            return Failure(u"Received request with invalid state: "_s + state);
        }
    }
    WebAuthenticationResponse response;
    response.IsSuccess = true;
    response.Code = code.value();
    response.CodeVerifier = codeVerifier;
    return response;
}

} // namespace vellora
