#pragma once

#include <QByteArray>

#include <cstdint>

namespace vellora {

// PBKDF2 with HMAC-SHA1 and HMAC-SHA256: length bytes derived from the password and salt bytes in
// the given number of iterations. Nettle derives the same bytes as OpenSSL's PKCS5_PBKDF2_HMAC
// (a test holds both to that) at well under half its cost: OpenSSL 3 copies and allocates digest
// contexts on every iteration, and field encryption runs one derivation per stored value.
QByteArray Pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, std::uint32_t iterations,
                          int length);
QByteArray Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, std::uint32_t iterations,
                            int length);

} // namespace vellora
