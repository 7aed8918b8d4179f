#pragma once

#include "contracts/ioauthservice.h"
#include "contracts/isyncstate.h"
#include "contracts/webauthenticationresponse.h"

#include <qcoro/qcorotask.h>

namespace vellora {

// The browser sign-in of the OAuth providers and their token refresh. A sign-in that succeeds marks
// the sync state signed in; one that fails tells the user through the sync state.
class IOauthLoginService
{
public:
    virtual ~IOauthLoginService() = default;

    virtual QCoro::Task<void> Login(IOAuthService& provider, LoginCause cause) = 0;
    // Finishes a sign-in whose redirect came back through the program's activation.
    virtual QCoro::Task<bool> ContinueOAuthLogin(WebAuthenticationResponse response, IOAuthService& provider,
                                                 LoginCause cause) = 0;
    // True, and the sync state signed in, when the provider holds a fresh access token afterwards.
    virtual QCoro::Task<bool> RefreshAccessToken(IOAuthService& provider, LoginCause cause) = 0;
};

} // namespace vellora
