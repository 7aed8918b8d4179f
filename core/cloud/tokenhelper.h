#pragma once

#include "contracts/ioauthservice.h"
#include "contracts/isyncstate.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>

class QNetworkAccessManager;

namespace vellora {

class ILogger;
class IVelloraSettingsService;
struct HttpContent;

// The tokens of one exchange with a token endpoint; both empty when it failed.
struct TokenResult
{
    QString RefreshToken;
    QString AccessToken;
    bool Success = false;
};

// The exchanges with a provider's token endpoint: a sign-in code for tokens, a refresh token for a
// new access token. No token or code is ever logged.
class TokenHelper
{
public:
    explicit TokenHelper(IVelloraSettingsService& settings, ILogger* logger = nullptr);
    ~TokenHelper();

    QCoro::Task<TokenResult> AcquireAcessToken(IOAuthService& provider, QString code, LoginCause cause,
                                               QString codeVerifier);
    // Without a refresh token nothing is sent and the result is a failure.
    QCoro::Task<TokenResult> RefreshAccessToken(IOAuthService& provider, LoginCause cause,
                                                QString refreshToken);
    // Posts the form; a failure of any kind (status, network, an answer without "access_token", a
    // token endpoint that is neither TLS nor this machine) is a failed result.
    QCoro::Task<TokenResult> DetermineTokens(QString tokenUri, QList<QPair<QString, QString>> form,
                                             LoginCause cause);

private:
    QString StoredRefreshToken(LoginCause cause) const;

    IVelloraSettingsService& m_settings;
    ILogger* m_logger;
    std::unique_ptr<QNetworkAccessManager> m_client;
};

} // namespace vellora
