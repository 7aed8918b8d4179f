/*
 * Runs OAuth sign-ins and token refreshes for the purposes sync, OneNote and calendar. Login
 * stores a state and a verifier in the settings, which mark a sign-in as pending, and lets the
 * provider show its page. The answer comes back either directly to Login or later through
 * ContinueOAuthLogin, and both pass it to FinishSignIn, which ends the pending state and exchanges
 * the code for tokens. RefreshAccessToken renews the access token from the stored refresh token.
 * Times of successful exchanges and of refreshes are shared, so that a recent token is used again.
 */
#include "oauthloginservice.h"

#include "common/guithreadcall.h"
#include "common/messageof.h"
#include "contracts/iclouddriveservice.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/isyncstate.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/iwebauthenticationservice.h"
#include "contracts/platformerrors.h"
#include "localization/resources.h"

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// An hour in the unit of DateTime::Ticks(): 3,600 seconds of 10,000,000 ticks each.
constexpr std::int64_t OneHour = 36'000'000'000LL;

} // namespace

OAuthLoginService::OAuthLoginService(OAuthLoginServices services)
    : m_services(services)
{}

// Only a sync sign-in sets the signed-in flag, while the change is published for every cause. The
// flag comes first, so that whoever reacts to the change already reads the new value.
void OAuthLoginService::MarkSignedIn(LoginCause cause)
{
    if (cause == LoginCause::Sync) {
        m_services.state.SetIsSignedIn(true);
    }
    m_services.state.PublishSignInChange(cause);
}

// The empty state alone is what ends a pending sign-in for ContinueOAuthLogin, so the stored cause
// can stay as it is.
void OAuthLoginService::ClearPending()
{
    m_services.settings.SetOAuthLoginState(QString());
    m_services.settings.SetOAuthLoginCodeVerifier(QString());
}

// Starts a sign-in and reports its outcome through the state service and message boxes, as the
// task itself returns nothing. The provider is held by reference across the waits and must outlive
// the task.
QCoro::Task<void> OAuthLoginService::Login(IOAuthService& provider, LoginCause cause)
{
    // The program carries no registration with the providers: without the client id of one the
    // provider's page cannot serve a sign-in (it opened unreachable or refusing). The teacher is
    // told which setting to enter where, and no sign-in is begun or kept.
    if (provider.ClientId().trimmed().isEmpty()) {
        QCoro::Task<void> telling = m_services.state.SignInFailed(Resources::Format(
            Resources::SignInNeedsClientId(), provider.ClientIdSetting(), m_services.settingsFile));
        co_await std::move(telling);
        co_return;
    }
    // Cause, state and verifier are stored before the provider's page opens, because an answer
    // that arrives through ContinueOAuthLogin is checked against the stored cause and state.
    m_services.settings.SetOAuthLoginCause(static_cast<int>(cause));
    const PkceVerifiers verifiers = m_services.web.CreatePkceVerifiers();
    m_services.settings.SetOAuthLoginState(verifiers.State);
    m_services.settings.SetOAuthLoginCodeVerifier(verifiers.CodeVerifier);

    std::optional<WebAuthenticationResponse> response;
    bool canceled = false;
    // The outcome is carried out of the try block in these variables, since C++ allows no co_await
    // inside a catch handler and reporting a failure has to wait.
    QString failure;
    try {
        QCoro::Task<WebAuthenticationResponse> signingIn = provider.PerformLogin(cause, verifiers);
        response = co_await std::move(signingIn);
    } catch (const OperationCanceledError&) {
        canceled = true;
    } catch (const std::exception& error) {
        failure = MessageOf(error);
    }
    // Without a response the sign-in is over, so it must not stay pending. A cancellation takes
    // the silent path, as the user ended it; other errors are shown with their message.
    if (!response) {
        ClearPending();
        if (canceled) {
            m_services.state.SignInFailedSilent();
        } else {
            QCoro::Task<void> telling = m_services.state.SignInFailed(failure);
            co_await std::move(telling);
        }
        co_return;
    }
    QCoro::Task<bool> finishing = FinishSignIn(std::move(*response), provider, cause);
    co_await std::move(finishing);
}

// Takes up an answer that arrived apart from the Login call. Returns true only if the sign-in was
// completed; an answer without a matching pending sign-in leaves the stored values untouched.
QCoro::Task<bool> OAuthLoginService::ContinueOAuthLogin(WebAuthenticationResponse response,
                                                        IOAuthService& provider, LoginCause cause)
{
    // A redirect is worth something only to the sign-in that asked for it: without a pending
    // sign-in of this purpose it may be replayed or forged, and signs nothing in.
    const bool pending = !m_services.settings.OAuthLoginState().isEmpty() &&
                         m_services.settings.OAuthLoginCause() == static_cast<int>(cause);
    if (!pending) {
        if (m_services.logger != nullptr) {
            m_services.logger->Information(
                u"OAuthLoginService: a sign-in answer came without a pending sign-in"_s);
        }
        co_return false;
    }
    QCoro::Task<bool> finishing = FinishSignIn(std::move(response), provider, cause);
    co_return co_await std::move(finishing);
}

// The common end of both ways in. The response carries its own code and verifier, so clearing the
// stored ones first does not hinder the exchange.
QCoro::Task<bool> OAuthLoginService::FinishSignIn(WebAuthenticationResponse response, IOAuthService& provider,
                                                  LoginCause cause)
{
    // The sign-in ends here: its state and verifier must not serve a second answer.
    ClearPending();
    // Filled by a refused exchange or an exception and reported after the try block, where waiting
    // is allowed again.
    QString failure;
    try {
        if (response.IsSuccess) {
            QCoro::Task<bool> exchanging =
                AquireAccessToken(provider, response.Code, response.CodeVerifier, cause);
            if (!co_await std::move(exchanging)) {
                failure = Resources::SignInNotConfirmed();
            } else {
                // The cast gives null for a provider that is no cloud drive, and such a provider
                // simply skips the name.
                auto* drive = dynamic_cast<ICloudDriveService*>(&provider);
                if (drive != nullptr && drive->CloudProvider() == CloudProviderKind::MicrosoftOneDrive) {
                    QCoro::Task<QString> naming = drive->GetUserName();
                    const QString userName = co_await std::move(naming);
                    m_services.settings.SetCloudUserName(userName);
                }
                // Comes after the user name is stored, so that whoever reacts to the change finds
                // the name of the new account.
                MarkSignedIn(cause);
                co_return true;
            }
        } else {
            const QString message = response.ErrorMessage.isEmpty() ? u"WebAuthenticationResponse is null"_s
                                                                    : response.ErrorMessage;
            if (m_services.logger != nullptr) {
                m_services.logger->Information(u"{Title} {Message}"_s, Resources::SyncLoginFailed(), message);
            }
            // An unsuccessful answer is shown here and returns at once, so it does not reach the
            // SignInFailed call below and the user sees one message.
            QCoro::Task<void> telling =
                m_services.messageBox.ShowAsync(message, Resources::SyncLoginFailed());
            co_await std::move(telling);
            co_return false;
        }
    } catch (const std::exception& error) {
        failure = MessageOf(error);
    }
    QCoro::Task<void> telling = m_services.state.SignInFailed(failure);
    co_await std::move(telling);
    co_return false;
}

// Exchanges the code for tokens and passes them to the provider and the settings. True needs both
// a reported success and a non-empty access token.
QCoro::Task<bool> OAuthLoginService::AquireAccessToken(IOAuthService& provider, QString code,
                                                       QString codeVerifier, LoginCause cause)
{
    QCoro::Task<TokenResult> exchanging =
        m_services.tokens.AcquireAcessToken(provider, std::move(code), cause, std::move(codeVerifier));
    const TokenResult result = co_await std::move(exchanging);
    provider.SetAccessToken(result.AccessToken);
    if (result.Success) {
        // Starts the hour in which RefreshAccessToken uses this token again. The key holds the
        // cause too, so a sync sign-in does not vouch for a calendar one on the same provider.
        m_lastRefresh[{&provider, cause}] = DateTime::UtcNow();
    }
    UpdateRefreshToken(cause, result.RefreshToken);
    co_return result.Success && !result.AccessToken.isEmpty();
}

// Gives the provider a usable access token, asking the server only if the last one is an hour old
// or missing. With a stamp of 10:00, a call at 10:59 uses the token again, while one at 11:00
// exchanges, as the difference is no longer below OneHour.
QCoro::Task<bool> OAuthLoginService::RefreshAccessToken(IOAuthService& provider, LoginCause cause)
{
    // Taken before the exchange and stored as the stamp afterwards, so the time spent waiting
    // counts towards the token's age.
    const DateTime now = DateTime::UtcNow();
    if (!provider.AccessToken().isEmpty()) {
        const auto stamp = m_lastRefresh.find({&provider, cause});
        // A stamp ahead of the clock (the clock was set back) still counts as within the hour.
        if (stamp != m_lastRefresh.end() && now.Ticks() - stamp->second.Ticks() < OneHour) {
            MarkSignedIn(cause);
            co_return true;
        }
    }
    // WebDAV counts as refreshed without any exchange, and no sign-in change is published.
    if (auto* drive = dynamic_cast<ICloudProvider*>(&provider);
        drive != nullptr && drive->CloudProvider() == CloudProviderKind::WebDav) {
        co_return true;
    }
    QString refreshToken;
    switch (cause) {
    case LoginCause::Sync:
        refreshToken = m_services.settings.RefreshToken();
        break;
    case LoginCause::OneNote:
        refreshToken = m_services.settings.OneNoteRefreshToken();
        break;
    case LoginCause::Calendar:
        refreshToken = m_services.settings.CalendarRefreshToken();
        break;
    }
    QCoro::Task<TokenResult> refreshing = m_services.tokens.RefreshAccessToken(provider, cause, refreshToken);
    const TokenResult result = co_await std::move(refreshing);
    if (result.Success) {
        MarkSignedIn(cause);
    }
    provider.SetAccessToken(result.AccessToken);
    m_lastRefresh[{&provider, cause}] = now;
    m_services.settings.SetLastTokenRefreshDateTime(DateTime::Now());
    UpdateRefreshToken(cause, result.RefreshToken);
    co_return result.Success;
}

// Stores the token under the setting of its purpose, so that the sign-ins don't overwrite each
// other's.
void OAuthLoginService::UpdateRefreshToken(LoginCause cause, const QString& token)
{
    // A server may leave out a new refresh token when the old one stays valid, so an empty one
    // must not erase what is stored.
    if (token.isEmpty()) {
        return;
    }
    switch (cause) {
    case LoginCause::Sync:
        m_services.settings.SetRefreshToken(token);
        return;
    case LoginCause::OneNote:
        m_services.settings.SetOneNoteRefreshToken(token);
        return;
    case LoginCause::Calendar:
        m_services.settings.SetCalendarRefreshToken(token);
        return;
    }
    throw NotSupportedError(u"Unsupported OAuthLoginCause"_s);
}

} // namespace vellora
