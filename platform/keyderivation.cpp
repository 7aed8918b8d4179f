#include "keyderivation.h"

#include "common/error.h"

#include <nettle/hmac.h>
#include <nettle/pbkdf2.h>

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define VELLORA_SHA_EXTENSIONS 1
#endif

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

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

#if VELLORA_SHA_EXTENSIONS

// Field encryption derives 48 bytes, three PBKDF2 blocks, per stored value, and a database holds
// thousands of values. Each iteration is an HMAC of the 20-byte digest before it: two compressions
// of one padded block. With the processor's SHA instructions the digest stays in registers from one
// iteration to the next, and the three blocks, which do not depend on each other, run interleaved,
// so that one block's rounds fill the latency of another's. The bytes derived are PBKDF2's exactly.

bool HasShaExtensions()
{
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (__get_cpuid(1, &a, &b, &c, &d) == 0) {
            return false;
        }
        const bool ssse3 = (c & bit_SSSE3) != 0;
        const bool sse41 = (c & bit_SSE4_1) != 0;
        if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) {
            return false;
        }
        return ssse3 && sse41 && (b & bit_SHA) != 0;
    }();
    return has;
}

// A SHA-1 state as the SHA instructions hold it: A, B, C, D from the high lane down, and E in the
// high lane of its own register.
struct Sha1Lane
{
    __m128i abcd;
    __m128i e;
};

// The 20 groups of four rounds of one compression of N states, each over its own block, given as
// its four message registers (big-endian words, the first word in the high lane).
template <int N, int G>
[[gnu::always_inline, gnu::target("sha,sse4.1,ssse3")]] inline void
Rounds(__m128i (&abcd)[N], __m128i (&e0)[N], __m128i (&e1)[N], __m128i (&msg)[N][4])
{
    if constexpr (G < 20) {
        constexpr int W = G % 4;
        constexpr int F = G / 5;
        for (int n = 0; n < N; ++n) {
            // The E input alternates between two registers; each group saves ABCD into the other.
            __m128i& eIn = (G % 2 == 0) ? e0[n] : e1[n];
            __m128i& eOut = (G % 2 == 0) ? e1[n] : e0[n];
            if constexpr (G == 0) {
                eIn = _mm_add_epi32(eIn, msg[n][0]);
            } else {
                eIn = _mm_sha1nexte_epu32(eIn, msg[n][W]);
            }
            eOut = abcd[n];
            if constexpr (G >= 3 && G <= 18) {
                msg[n][(W + 1) % 4] = _mm_sha1msg2_epu32(msg[n][(W + 1) % 4], msg[n][W]);
            }
            abcd[n] = _mm_sha1rnds4_epu32(abcd[n], eIn, F);
            if constexpr (G >= 1 && G <= 16) {
                msg[n][(W + 3) % 4] = _mm_sha1msg1_epu32(msg[n][(W + 3) % 4], msg[n][W]);
            }
            if constexpr (G >= 2 && G <= 17) {
                msg[n][(W + 2) % 4] = _mm_xor_si128(msg[n][(W + 2) % 4], msg[n][W]);
            }
        }
        Rounds<N, G + 1>(abcd, e0, e1, msg);
    }
}

template <int N>
[[gnu::always_inline, gnu::target("sha,sse4.1,ssse3")]] inline void Compress(Sha1Lane (&state)[N],
                                                                             __m128i (&msg)[N][4])
{
    __m128i abcd[N];
    __m128i e0[N];
    __m128i e1[N];
    for (int n = 0; n < N; ++n) {
        abcd[n] = state[n].abcd;
        e0[n] = state[n].e;
    }
    Rounds<N, 0>(abcd, e0, e1, msg);
    for (int n = 0; n < N; ++n) {
        // After the last group the final E waits in e0 (G = 19 saved ABCD there).
        state[n].e = _mm_sha1nexte_epu32(e0[n], state[n].e);
        state[n].abcd = _mm_add_epi32(abcd[n], state[n].abcd);
    }
}

[[gnu::target("sha,sse4.1,ssse3")]] Sha1Lane LaneOf(const std::uint32_t* words)
{
    return {_mm_set_epi32(int(words[0]), int(words[1]), int(words[2]), int(words[3])),
            _mm_set_epi32(int(words[4]), 0, 0, 0)};
}

// Runs the iterations after the first of N blocks: u holds each block's first HMAC, and on return
// the block's output, the exclusive or of all its HMACs, as five big-endian words.
template <int N>
[[gnu::target("sha,sse4.1,ssse3")]] void IterateBlocks(const struct hmac_sha1_ctx& hmac,
                                                       std::uint32_t iterations, std::uint32_t (*u)[5])
{
    const Sha1Lane inner = LaneOf(hmac.inner.state);
    const Sha1Lane outer = LaneOf(hmac.outer.state);
    // The padding of a 20-byte message after a 64-byte key block: 0x80, zeros, 672 bits.
    const __m128i padding = _mm_set_epi32(0, int(0x80000000u), 0, 0);
    const __m128i length = _mm_set_epi32(0, 0, 0, 64 * 8 + 20 * 8);
    Sha1Lane last[N];
    Sha1Lane sum[N];
    for (int n = 0; n < N; ++n) {
        last[n] = LaneOf(u[n]);
        sum[n] = last[n];
    }
    for (std::uint32_t i = 1; i < iterations; ++i) {
        for (int pass = 0; pass < 2; ++pass) {
            // The message is the digest before: its five words, then the fixed padding.
            __m128i msg[N][4];
            Sha1Lane state[N];
            for (int n = 0; n < N; ++n) {
                msg[n][0] = last[n].abcd;
                msg[n][1] = _mm_or_si128(last[n].e, padding);
                msg[n][2] = _mm_setzero_si128();
                msg[n][3] = length;
                state[n] = pass == 0 ? inner : outer;
            }
            Compress<N>(state, msg);
            for (int n = 0; n < N; ++n) {
                last[n] = state[n];
            }
        }
        for (int n = 0; n < N; ++n) {
            sum[n].abcd = _mm_xor_si128(sum[n].abcd, last[n].abcd);
            sum[n].e = _mm_xor_si128(sum[n].e, last[n].e);
        }
    }
    for (int n = 0; n < N; ++n) {
        alignas(16) std::uint32_t words[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(words), sum[n].abcd);
        u[n][0] = words[3];
        u[n][1] = words[2];
        u[n][2] = words[1];
        u[n][3] = words[0];
        _mm_store_si128(reinterpret_cast<__m128i*>(words), sum[n].e);
        u[n][4] = words[3];
    }
}

// PBKDF2-HMAC-SHA1 through the SHA instructions, a group of up to three blocks at a time.
void Pbkdf2Sha1Extensions(const QByteArray& password, const QByteArray& salt, std::uint32_t iterations,
                          int length, std::uint8_t* out)
{
    struct hmac_sha1_ctx hmac;
    hmac_sha1_set_key(&hmac, std::size_t(password.size()), Bytes(password));
    constexpr int BlockLength = SHA1_DIGEST_SIZE;
    const int blocks = (length + BlockLength - 1) / BlockLength;
    for (int first = 0; first < blocks; first += 3) {
        const int count = std::min(3, blocks - first);
        std::uint32_t u[3][5];
        for (int n = 0; n < count; ++n) {
            // The first HMAC of each block is over the salt and the block's number.
            const std::uint32_t index = std::uint32_t(first + n + 1);
            const std::uint8_t number[4] = {std::uint8_t(index >> 24), std::uint8_t(index >> 16),
                                            std::uint8_t(index >> 8), std::uint8_t(index)};
            std::uint8_t digest[BlockLength];
            hmac_sha1_update(&hmac, std::size_t(salt.size()), Bytes(salt));
            hmac_sha1_update(&hmac, sizeof number, number);
            hmac_sha1_digest(&hmac, BlockLength, digest);
            for (int w = 0; w < 5; ++w) {
                u[n][w] = std::uint32_t(digest[4 * w]) << 24 | std::uint32_t(digest[4 * w + 1]) << 16 |
                          std::uint32_t(digest[4 * w + 2]) << 8 | std::uint32_t(digest[4 * w + 3]);
            }
        }
        if (count == 3) {
            IterateBlocks<3>(hmac, iterations, u);
        } else if (count == 2) {
            IterateBlocks<2>(hmac, iterations, u);
        } else {
            IterateBlocks<1>(hmac, iterations, u);
        }
        for (int n = 0; n < count; ++n) {
            std::uint8_t bytes[BlockLength];
            for (int w = 0; w < 5; ++w) {
                bytes[4 * w] = std::uint8_t(u[n][w] >> 24);
                bytes[4 * w + 1] = std::uint8_t(u[n][w] >> 16);
                bytes[4 * w + 2] = std::uint8_t(u[n][w] >> 8);
                bytes[4 * w + 3] = std::uint8_t(u[n][w]);
            }
            const int at = (first + n) * BlockLength;
            std::memcpy(out + at, bytes, std::size_t(std::min(BlockLength, length - at)));
        }
    }
}

#endif

} // namespace

QByteArray Pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, std::uint32_t iterations,
                          int length)
{
    CheckArguments(iterations, length);
    QByteArray result(length, Qt::Uninitialized);
#if VELLORA_SHA_EXTENSIONS
    if (HasShaExtensions()) {
        Pbkdf2Sha1Extensions(password, salt, iterations, length,
                             reinterpret_cast<std::uint8_t*>(result.data()));
        return result;
    }
#endif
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
