#pragma once

#include "error.h"

#include <exception>

namespace vellora {

// Raised when the cipher rejects data during decryption (a wrong password shows as a padding
// error). Carries the underlying error's message and keeps that error as its inner error.
class DecryptionException : public Error
{
public:
    explicit DecryptionException(const QString& message, std::exception_ptr inner = nullptr)
        : Error(message)
        , m_inner(std::move(inner))
    {}
    const std::exception_ptr& InnerError() const noexcept { return m_inner; }

private:
    std::exception_ptr m_inner;
};

} // namespace vellora
