#pragma once

#include "core/cloud/tokenhelper.h"

#include "common/datetime.h"
#include "contracts/ioauthloginservice.h"

#include <map>
#include <utility>

namespace vellora {

class ILogger;
class IMessageBoxService;
class ISyncState;
class IVelloraSettingsService;
class IWebAuthenticationService;

struct OAuthLoginServices
{
    IVelloraSettingsService& settings;
    ISyncState& state;
    TokenHelper& tokens;
    IMessageBoxService& messageBox;
    IWebAuthenticationService& web;
    ILogger* logger = nullptr;
    // The settings file as the teacher finds it, named where a setting must be entered by hand.
    QString settingsFile{};
};

// The browser sign-in of the OAuth providers, the code exchange and the token refresh. The
// refresh token of each purpose is stored protected; the access token lives in the provider.
class OAuthLoginService final : public IOauthLoginService
{
public:
    explicit OAuthLoginService(OAuthLoginServices services);

    // Keeps the sign-in's state and verifier as pending while the browser is open and clears them
    // when the sign-in ends, however it ends.
    QCoro::Task<void> Login(IOAuthService& provider, LoginCause cause) override;
    // For a redirect that reached the program from outside: counts only while a sign-in of the same
    // purpose is pending.
    QCoro::Task<bool> ContinueOAuthLogin(WebAuthenticationResponse response, IOAuthService& provider,
                                         LoginCause cause) override;
    QCoro::Task<bool> RefreshAccessToken(IOAuthService& provider, LoginCause cause) override;

    // True when the exchange gave an access token.
    QCoro::Task<bool> AquireAccessToken(IOAuthService& provider, QString code, QString codeVerifier,
                                        LoginCause cause);
    // Stores a non-empty refresh token in the setting of the purpose.
    void UpdateRefreshToken(LoginCause cause, const QString& token);

private:
    QCoro::Task<bool> FinishSignIn(WebAuthenticationResponse response, IOAuthService& provider,
                                   LoginCause cause);
    void MarkSignedIn(LoginCause cause);
    void ClearPending();

    OAuthLoginServices m_services;
    // When each provider last got a token for each purpose: a token of one provider says nothing
    // about another's.
    std::map<std::pair<const IOAuthService*, LoginCause>, DateTime> m_lastRefresh;
};

} // namespace vellora
