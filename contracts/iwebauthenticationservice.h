#pragma once

#include "webauthenticationresponse.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>

namespace vellora {

// The proof-key values of one sign-in (RFC 7636) and its random state, all as base64url text.
struct PkceVerifiers
{
    QString State;
    QString CodeVerifier;
    QString CodeChallenge;
    QString Method;
};

// Shows the provider's authorization page and completes with the callback URI the page was
// redirected to; fails when the user closes it or no window is there. The application shell
// provides it.
class IWebAuthenticationBroker
{
public:
    virtual ~IWebAuthenticationBroker() = default;
    virtual QCoro::Task<QString> AuthenticateAsync(const QUrl& requestUri, const QUrl& callbackUri) = 0;
};

// The program's side of an OAuth 2.0 authorization-code sign-in.
class IWebAuthenticationService
{
public:
    using CodeExtractor = std::function<QString(const QString& callbackUri)>;

    virtual ~IWebAuthenticationService() = default;

    // Sends the user through the broker; the code is what the extractor finds in the callback.
    // The numbers, the client secret, the approval address and the token endpoint are not used.
    virtual QCoro::Task<WebAuthenticationResponse>
    AuthenticateAsync(int leading, QString authorizationEndpoint, QString clientId, QString clientSecret,
                      QString redirectUri, QString approvalAddress, QString tokenEndpoint, QString scope,
                      CodeExtractor codeExtractor, int trailing) = 0;
    // The same sign-in with proof-key values the caller made, so it can keep them while the sign-in
    // is pending (a redirect that reaches the program another way is checked against them).
    virtual QCoro::Task<WebAuthenticationResponse>
    AuthenticateWithVerifiersAsync(QString authorizationEndpoint, QString clientId, QString redirectUri,
                                   QString scope, CodeExtractor codeExtractor, PkceVerifiers verifiers) = 0;
    virtual PkceVerifiers CreatePkceVerifiers() const = 0;
    // Reads a redirect that reached the program from outside. Never throws: every failure, a
    // malformed URI included, is a response with IsSuccess false.
    virtual WebAuthenticationResponse ParseResponse(const QString& redirectUri, const QString& expectedState,
                                                    const QString& codeVerifier) const = 0;
};

} // namespace vellora
