// One derivation of field encryption (PBKDF2-HMAC-SHA1, 1000 iterations, 32-byte salt, 48 bytes of
// key and IV): the program's own, which runs the three blocks side by side through the processor's
// SHA instructions where it has them, beside nettle's and OpenSSL's derivation of the same bytes.

#include "platform/keyderivation.h"

#include <benchmark/benchmark.h>
#include <nettle/pbkdf2.h>
#include <openssl/evp.h>

namespace {

const QByteArray Password = QByteArrayLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
const QByteArray Salt(32, '\x5a');
constexpr int Iterations = 1000;
constexpr int Length = 48;

const std::uint8_t* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const std::uint8_t*>(bytes.constData());
}

void BM_Pbkdf2Sha1(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(vellora::Pbkdf2HmacSha1(Password, Salt, Iterations, Length));
    }
}
BENCHMARK(BM_Pbkdf2Sha1)->Unit(benchmark::kMicrosecond);

void BM_Pbkdf2Sha1Nettle(benchmark::State& state)
{
    std::uint8_t out[Length];
    for (auto _ : state) {
        pbkdf2_hmac_sha1(std::size_t(Password.size()), Bytes(Password), Iterations, std::size_t(Salt.size()),
                         Bytes(Salt), Length, out);
        benchmark::DoNotOptimize(out);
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
