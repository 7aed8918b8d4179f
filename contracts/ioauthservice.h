#pragma once

#include "contracts/isyncstate.h"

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
    // The form fields of the token requests.
    virtual QList<QPair<QString, QString>> GetAccessTokenForm(LoginCause cause,
                                                              const QString& code) const = 0;
    virtual QList<QPair<QString, QString>> GetRefreshTokenForm(LoginCause cause,
                                                               const QString& refreshToken) const = 0;
    // Starts the browser sign-in for the purpose.
    virtual QCoro::Task<void> PerformLogin(LoginCause cause) = 0;
};

} // namespace vellora
