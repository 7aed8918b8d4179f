/*
 * Trades a sign-in code or a refresh token for tokens by posting a form to the provider's token
 * endpoint. AcquireAcessToken and RefreshAccessToken differ in the form they ask of the provider;
 * both pass it to DetermineTokens, which checks the address, posts and reads the JSON answer.
 * Failures there come back as a TokenResult whose Success is false, while a cancellation is thrown
 * on to the caller. The network manager is made at the first exchange and kept for later ones.
 */
#include "tokenhelper.h"

#include "core/cloud/cloudservice.h"

#include "contracts/ilogger.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/platformerrors.h"

#include <QNetworkAccessManager>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace vellora {

TokenHelper::TokenHelper(IVelloraSettingsService& settings, ILogger* logger)
    : m_settings(settings)
    , m_logger(logger)
{}

// Defined here because the header only declares QNetworkAccessManager, and the unique_ptr needs
// the whole type to delete it.
TokenHelper::~TokenHelper() = default;

QString TokenHelper::StoredRefreshToken(LoginCause cause) const
{
    switch (cause) {
    case LoginCause::Sync:
        return m_settings.RefreshToken();
    case LoginCause::OneNote:
        return m_settings.OneNoteRefreshToken();
    case LoginCause::Calendar:
        return m_settings.CalendarRefreshToken();
    }
    // Reached only by a value outside the three causes. The switch has no default, so a compiler
    // can warn when a new cause is left out.
    throw NotSupportedError(u"OAuthLoginCause not supported"_s);
}

QCoro::Task<TokenResult> TokenHelper::AcquireAcessToken(IOAuthService& provider, QString code,
                                                        LoginCause cause, QString codeVerifier)
{
    QList<QPair<QString, QString>> form;
    QString tokenUri;
    // An Error thrown while the provider builds the form or names its endpoint ends as a failed
    // result before anything is sent.
    try {
        form = provider.GetAccessTokenForm(cause, code);
        tokenUri = provider.TokenUri();
    } catch (const Error&) {
        co_return TokenResult{};
    }
    // The PKCE verifier, which the endpoint checks against the challenge of the sign-in. Without
    // one the field is left out, not sent blank.
    if (!codeVerifier.isEmpty()) {
        form.append({u"code_verifier"_s, codeVerifier});
    }
    QCoro::Task<TokenResult> exchanging = DetermineTokens(tokenUri, std::move(form), cause);
    co_return co_await std::move(exchanging);
}

QCoro::Task<TokenResult> TokenHelper::RefreshAccessToken(IOAuthService& provider, LoginCause cause,
                                                         QString refreshToken)
{
    if (refreshToken.isEmpty()) {
        co_return TokenResult{};
    }
    QList<QPair<QString, QString>> form;
    QString tokenUri;
    try {
        form = provider.GetRefreshTokenForm(cause, refreshToken);
        tokenUri = provider.TokenUri();
    } catch (const Error&) {
        co_return TokenResult{};
    }
    QCoro::Task<TokenResult> exchanging = DetermineTokens(tokenUri, std::move(form), cause);
    co_return co_await std::move(exchanging);
}

QCoro::Task<TokenResult> TokenHelper::DetermineTokens(QString tokenUri, QList<QPair<QString, QString>> form,
                                                      LoginCause cause)
{
    const QUrl address(tokenUri, QUrl::StrictMode);
    // Checked before the request is built, since the form carries the code or the refresh token.
    if (!address.isValid() || address.isRelative() || !MaySendSecretsTo(address)) {
        if (m_logger != nullptr) {
            // User info and query are cut from the logged address because either may hold a
            // secret.
            m_logger->Warning(u"TokenHelper: the token endpoint {Endpoint} is not an https address"_s,
                              address.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        }
        co_return TokenResult{};
    }
    if (!m_client) {
        m_client = std::make_unique<QNetworkAccessManager>();
        // In milliseconds: a transfer that makes no progress for 60 seconds is aborted.
        m_client->setTransferTimeout(60'000);
    }
    try {
        QNetworkRequest request(address);
        QCoro::Task<HttpResponse> posting =
            SendHttp(*m_client, std::move(request), "POST", HttpContent::FormUrlEncoded(form));
        const HttpResponse response = co_await std::move(posting);
        if (!response.IsSuccessStatusCode()) {
            if (m_logger != nullptr) {
                m_logger->Information(u"TokenHelper: the token endpoint answered {Status}"_s,
                                      response.StatusCode);
            }
            co_return TokenResult{};
        }
        const nlohmann::json answer = ParseJsonBody(response.Body);
        TokenResult result;
        if (answer.is_object() && answer.contains("refresh_token") &&
            answer.at("refresh_token").is_string()) {
            result.RefreshToken = JsonText(answer.at("refresh_token"));
        } else {
            // A provider may answer with an access token alone, meaning the old refresh token
            // stays in use. The result then carries the stored one for this cause, so a caller
            // that saves it doesn't lose it.
            result.RefreshToken = StoredRefreshToken(cause);
        }
        const nlohmann::json& access = RequiredMember(answer, "access_token");
        if (!access.is_string() || access.get<std::string>().empty()) {
            // A new, empty result is returned so that the refresh token gathered above doesn't
            // leave with a failure.
            co_return TokenResult{};
        }
        result.AccessToken = JsonText(access);
        result.Success = true;
        co_return result;
    } catch (const OperationCanceledError&) {
        // Handled ahead of the general handler below, which could otherwise turn a cancellation
        // into a failed sign-in.
        throw;
    } catch (const HttpRequestError& error) {
        // A network failure's text names the address and the failure, never the form's values.
        if (m_logger != nullptr) {
            m_logger->Information(u"TokenHelper: the token endpoint could not be reached: {Error}"_s,
                                  error.Message());
        }
        co_return TokenResult{};
    } catch (const std::exception&) {
        // The parser's text may quote the answer, which holds tokens: only the fact is logged.
        if (m_logger != nullptr) {
            m_logger->Information(u"TokenHelper: the token endpoint's answer could not be read"_s);
        }
        co_return TokenResult{};
    }
}

} // namespace vellora
