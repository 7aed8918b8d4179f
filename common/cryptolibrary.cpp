#include "cryptolibrary.h"

#include <openssl/crypto.h>

namespace vellora {

bool PrepareCryptoLibrary()
{
    // The first call decides whether OpenSSL installs its exit handler; later calls change nothing.
    static const bool prepared = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
    return prepared;
}

} // namespace vellora
