// One derivation of field encryption (PBKDF2-HMAC-SHA1, 1000 iterations, 32-byte salt, 48 bytes of
// key and IV) through nettle, which the program uses, and through OpenSSL, which it replaced.

#include "platform/keyderivation.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

namespace {

const QByteArray Password = QByteArrayLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
const QByteArray Salt(32, '\x5a');
constexpr int Iterations = 1000;
constexpr int Length = 48;

void BM_Pbkdf2Sha1Nettle(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(vellora::Pbkdf2HmacSha1(Password, Salt, Iterations, Length));
    }
}
BENCHMARK(BM_Pbkdf2Sha1Nettle)->Unit(benchmark::kMicrosecond);

void BM_Pbkdf2Sha1OpenSsl(benchmark::State& state)
{
    unsigned char out[Length];
    for (auto _ : state) {
        if (PKCS5_PBKDF2_HMAC(Password.constData(), int(Password.size()),
                              reinterpret_cast<const unsigned char*>(Salt.constData()), int(Salt.size()),
                              Iterations, EVP_sha1(), Length, out) != 1) {
            state.SkipWithError("PKCS5_PBKDF2_HMAC failed");
            return;
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Pbkdf2Sha1OpenSsl)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
