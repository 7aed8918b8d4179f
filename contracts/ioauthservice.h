#pragma once

#include "contracts/isyncstate.h"
#include "contracts/iwebauthenticationservice.h"
#include "contracts/webauthenticationresponse.h"

#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

// A provider signed in through the browser: what the sign-in service needs to get and refresh its
// tokens. The access token lives only in memory.
class IOAuthService
{
public:
    virtual ~IOAuthService() = default;

    virtual QString AccessToken() const = 0;
    virtual void SetAccessToken(const QString& token) = 0;
    virtual QString TokenUri() const = 0;
    virtual QString RedirectUri() const = 0;
    virtual QString ClientId() const = 0;
    // The setting that holds the client id, as the settings file names it; empty where none does.
    virtual QString ClientIdSetting() const = 0;
    // The form fields of the token requests.
    virtual QList<QPair<QString, QString>> GetAccessTokenForm(LoginCause cause,
                                                              const QString& code) const = 0;
    virtual QList<QPair<QString, QString>> GetRefreshTokenForm(LoginCause cause,
                                                               const QString& refreshToken) const = 0;
    // Runs the browser sign-in for the purpose with the proof-key values of this sign-in, which the
    // caller keeps while it is pending; the response carries the code and the verifier.
    virtual QCoro::Task<WebAuthenticationResponse> PerformLogin(LoginCause cause,
                                                                PkceVerifiers verifiers) = 0;
};

} // namespace vellora
