#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

// e^x over a block of doubles, bit for bit what std::exp gives on this machine.
//
// Where the processor has AVX2 and FMA, the C library computes exp with fused
// multiply-adds: x = k·ln2/128 + r, then 2^(k/128) from a table times a polynomial
// in r. That form is run here on four arguments at a time, every lane taking the
// library's steps in the library's order (the fused steps fused, as there). It is
// chosen once at load, and only if it agrees with the library on a set of probe
// arguments; elsewhere, and for any argument outside the library's main range
// (|x| below 2^-54 or from 512 on, infinities and NaN), the library is called.

namespace KSFX
{
// v[i] = std::exp(v[i]) for i < n, in place.
void ExpBlock(double* v, int n);

// The forms behind ExpBlock, for tests that hold them to the same bits.
// ExpBlockAvx2 may only run where HasExpLanes() says so.
void ExpBlockScalar(double* v, int n);
void ExpBlockAvx2(double* v, int n);
bool HasExpLanes();

// The library's fused form and its table, shared by the block and the one-argument form.
namespace ExpFmaForm
{
constexpr double kInvLn2N = 0x1.71547652b82fep7;      // 128 / ln 2
constexpr double kNegLn2HiN = -0x1.62e42fefa0000p-8;  // −ln 2 / 128, high part (its low bits zero)
constexpr double kNegLn2LoN = -0x1.cf79abc9e3b3ap-47; // and the rest
constexpr double kShift = 0x1.8p52;                   // rounds the scaled argument to an integer
// e^r − 1 − r ≈ r²·(C2 + r·C3) + r⁴·(C4 + r·C5) for |r| ≤ ln 2 / 256.
constexpr double kC2 = 0x1.ffffffffffdbdp-2;
constexpr double kC3 = 0x1.555555555543cp-3;
constexpr double kC4 = 0x1.55555cf172b91p-5;
constexpr double kC5 = 0x1.1111167a4d017p-7;
// The library's main range, read off the exponent field: 2^-54 ≤ |x| < 512.
constexpr unsigned kBelowRange = 0x3c8;
constexpr unsigned kRangeEnd = 0x408;

// 2^(k/128) = H·(1 + T) for k = 0 … 127: the bits of T, then the bits of H less k·2^45,
// so that adding the integer k·2^45 (k now the whole scaled argument) gives 2^(k/128)'s
// exponent as well.
extern const std::uint64_t kTable[256];
} // namespace ExpFmaForm

// std::exp of the low lane of v in the library's fused form, for a loop whose exps each
// wait for the one before and so cannot share a vector: no call, nothing spilled around
// it. The other lane of the result is 0 (that of v is not read). Outside the main range
// the library is called. May only run where HasExpLanes() says so, inside a function
// built for the same target.
__attribute__((target("avx2,fma"))) inline __m128d ExpFmaLow(__m128d v)
{
    using namespace ExpFmaForm;
    const auto bits = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_castpd_si128(v)));
    const unsigned top = static_cast<unsigned>(bits >> 52) & 0x7ffu;
    if (top <= kBelowRange || top >= kRangeEnd)
        return _mm_set_sd(std::exp(_mm_cvtsd_f64(v)));
    // x = k·ln2/128 + r with k = round(x·128/ln2).
    __m128d kd = _mm_fmadd_sd(v, _mm_set_sd(kInvLn2N), _mm_set_sd(kShift));
    const auto ki = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_castpd_si128(kd)));
    kd = _mm_sub_sd(kd, _mm_set_sd(kShift));
    __m128d r = _mm_fmadd_sd(kd, _mm_set_sd(kNegLn2HiN), v);
    r = _mm_fmadd_sd(kd, _mm_set_sd(kNegLn2LoN), r);
    // 2^(k/128) ≈ scale·(1 + tail).
    const std::size_t slot = 2 * static_cast<std::size_t>(ki & 127u);
    double tail;
    std::memcpy(&tail, &kTable[slot], sizeof tail);
    const std::uint64_t scaleBits = kTable[slot + 1] + (ki << 45);
    const __m128d scale = _mm_castsi128_pd(_mm_cvtsi64_si128(static_cast<long long>(scaleBits)));
    // e^x ≈ scale + scale·(tail + r + r²·(C2 + r·C3) + r⁴·(C4 + r·C5)).
    const __m128d r2 = _mm_mul_sd(r, r);
    const __m128d low = _mm_fmadd_sd(r, _mm_set_sd(kC3), _mm_set_sd(kC2));
    const __m128d tailAndR = _mm_add_sd(r, _mm_set_sd(tail));
    const __m128d high = _mm_fmadd_sd(r, _mm_set_sd(kC5), _mm_set_sd(kC4));
    __m128d tmp = _mm_fmadd_sd(low, r2, tailAndR);
    tmp = _mm_fmadd_sd(_mm_mul_sd(r2, r2), high, tmp);
    return _mm_fmadd_sd(scale, tmp, scale);
}

// std::exp(x) in the same form, on a double.
__attribute__((target("avx2,fma"))) inline double ExpFma(double x)
{
    return _mm_cvtsd_f64(ExpFmaLow(_mm_set_sd(x)));
}
} // namespace KSFX
