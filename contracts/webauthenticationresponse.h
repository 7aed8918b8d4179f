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
    WebDavLoginResult(bool isSuccess, QString message)
        : IsSuccess(isSuccess)
        , Message(std::move(message))
    {}
    bool IsSuccess;
    QString Message;
};

} // namespace vellora
