/*
 * Puts Nettle's PBKDF2 routines behind functions that take and return QByteArray: the arguments
 * are checked, then Nettle fills a result of exactly the requested length in place.
 */
#include "keyderivation.h"

#include "common/error.h"

#include <nettle/pbkdf2.h>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Only zero needs refusing for the unsigned count, while the signed length may also be negative.
// Runs before the result is allocated.
void CheckArguments(std::uint32_t iterations, int length)
{
    // Nettle asserts on these instead of failing.
    if (iterations == 0 || length <= 0) {
        throw ArgumentError(u"Key derivation needs at least one iteration and one byte of output."_s);
    }
}

const std::uint8_t* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const std::uint8_t*>(bytes.constData());
}

} // namespace

QByteArray Pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, std::uint32_t iterations,
                          int length)
{
    CheckArguments(iterations, length);
    // Need not be cleared: Nettle writes all the bytes. With SHA-1, 32 bytes take one 20-byte
    // block and 12 bytes of a second.
    QByteArray result(length, Qt::Uninitialized);
    pbkdf2_hmac_sha1(std::size_t(password.size()), Bytes(password), iterations, std::size_t(salt.size()),
                     Bytes(salt), std::size_t(length), reinterpret_cast<std::uint8_t*>(result.data()));
    return result;
}

QByteArray Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, std::uint32_t iterations,
                            int length)
{
    CheckArguments(iterations, length);
    QByteArray result(length, Qt::Uninitialized);
    pbkdf2_hmac_sha256(std::size_t(password.size()), Bytes(password), iterations, std::size_t(salt.size()),
                       Bytes(salt), std::size_t(length), reinterpret_cast<std::uint8_t*>(result.data()));
    return result;
}

} // namespace vellora
