/*
 * Supplies the sign-in half of a fake drive, so that the drive itself need not implement it.
 * FakeCloudDrive derives from it; the token is public for tests to set or read.
 */
#pragma once

#include "contracts/ioauthservice.h"

#include <QString>

namespace vellora::test {

// A sign-in face that does nothing but keep its token.
class TokenOnly : public IOAuthService
{
public:
    QString token;
    QString AccessToken() const override { return token; }
    void SetAccessToken(const QString& value) override { token = value; }
    QString TokenUri() const override { return {}; }
    QString RedirectUri() const override { return {}; }
    QString ClientId() const override { return {}; }
    QString ClientIdSetting() const override { return {}; }
    QList<QPair<QString, QString>> GetAccessTokenForm(LoginCause, const QString&) const override
    {
        return {};
    }
    QList<QPair<QString, QString>> GetRefreshTokenForm(LoginCause, const QString&) const override
    {
        return {};
    }
    // Finishes at once with a default response, without a browser; sign-ins that should succeed
    // are played by FakeOAuthLogin.
    QCoro::Task<WebAuthenticationResponse> PerformLogin(LoginCause, PkceVerifiers) override { co_return {}; }
};

} // namespace vellora::test
