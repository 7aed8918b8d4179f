#pragma once

#include <QString>

namespace vellora {

// The answer of the web sign-in: the authorization code and the verifier of the sign-in, or the
// error text.
struct WebAuthenticationResponse
{
    bool IsSuccess = false;
    QString Code;
    QString CodeVerifier;
    QString ErrorMessage;
};

// The result of a WebDAV login.
class WebDavLoginResult
{
public:
    WebDavLoginResult(bool isSuccess, QString message, bool isUnreachable = false)
        : IsSuccess(isSuccess)
        , Message(std::move(message))
        , IsUnreachable(isUnreachable)
    {}
    bool IsSuccess;
    QString Message;
    // No connection to the server could be made: the credentials were not checked at all.
    bool IsUnreachable;
};

} // namespace vellora
