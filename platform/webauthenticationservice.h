#pragma once

#include "contracts/iwebauthenticationservice.h"

#include <memory>

namespace vellora {

class WebAuthenticationService final : public IWebAuthenticationService
{
public:
    // The broker may be set later, once the shell has its window.
    explicit WebAuthenticationService(std::shared_ptr<IWebAuthenticationBroker> broker = nullptr);
    void SetBroker(std::shared_ptr<IWebAuthenticationBroker> broker);

    QCoro::Task<WebAuthenticationResponse>
    AuthenticateAsync(int leading, QString authorizationEndpoint, QString clientId, QString clientSecret,
                      QString redirectUri, QString approvalAddress, QString tokenEndpoint, QString scope,
                      CodeExtractor codeExtractor, int trailing) override;
    QCoro::Task<WebAuthenticationResponse> AuthenticateWithVerifiersAsync(QString authorizationEndpoint,
                                                                          QString clientId,
                                                                          QString redirectUri, QString scope,
                                                                          CodeExtractor codeExtractor,
                                                                          PkceVerifiers verifiers) override;
    PkceVerifiers CreatePkceVerifiers() const override;
    WebAuthenticationResponse ParseResponse(const QString& redirectUri, const QString& expectedState,
                                            const QString& codeVerifier) const override;

    // The authorization request: scope and redirect URI percent-encoded (all but the unreserved
    // characters), the client id as given; with verifiers, their state, code challenge and method,
    // so the answer can be tied to this request and the code is of no use to whoever intercepts it.
    static QString BuildAuthorizationRequest(const QString& authorizationEndpoint, const QString& clientId,
                                             const QString& redirectUri, const QString& scope,
                                             const PkceVerifiers* verifiers = nullptr);
    // Standard Base64 cut at its first "=", with "-" for "+" and "_" for "/".
    static QString Base64Url(const QByteArray& bytes);

private:
    std::shared_ptr<IWebAuthenticationBroker> m_broker;
};

} // namespace vellora
