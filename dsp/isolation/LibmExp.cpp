#include "dsp/isolation/LibmExp.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace isolation
{
namespace
{
// The C library's exp (FMA form) writes exp(x) = 2^(k/128) · exp(r), k the
// nearest whole number to x·128/ln 2, with 2^(k/128) ≈ H·(1 + T) from a table
// of 128 pairs, H the double nearest 2^(j/128) and T the double nearest
// 2^(j/128)/H − 1, and exp(r) − 1 a polynomial of degree 5. These are its
// constants, so that the results are its own.
constexpr double kInvLn2N = 0x1.71547652b82fep7;    // 128 / ln 2
constexpr double kNegLn2HiN = -0x1.62e42fefa0000p-8; // −ln 2 / 128, high part
constexpr double kNegLn2LoN = -0x1.cf79abc9e3b3ap-47;
constexpr double kShift = 0x1.8p52;
constexpr double kC2 = 0x1.ffffffffffdbdp-2;
constexpr double kC3 = 0x1.555555555543cp-3;
constexpr double kC4 = 0x1.55555cf172b91p-5;
constexpr double kC5 = 0x1.1111167a4d017p-7;
constexpr int kTableBits = 7;
constexpr int kTableSize = 1 << kTableBits;

#if defined(__x86_64__)
// ---- The table, from 2^(j/128) to 256 bits in whole-number arithmetic ----

// A non-negative fixed-point number: 64 whole bits and 256 fraction bits,
// the lowest word first.
struct SFixed
{
    std::uint64_t w[5] = {};
};

__extension__ typedef unsigned __int128 u128;

SFixed add(const SFixed& a, const SFixed& b)
{
    SFixed r;
    u128 carry = 0;
    for (int i = 0; i < 5; ++i)
    {
        const u128 s = static_cast<u128>(a.w[i]) + b.w[i] + carry;
        r.w[i] = static_cast<std::uint64_t>(s);
        carry = s >> 64;
    }
    return r;
}

bool less(const SFixed& a, const SFixed& b)
{
    for (int i = 4; i >= 0; --i)
        if (a.w[i] != b.w[i])
            return a.w[i] < b.w[i];
    return false;
}

// a − b for a ≥ b.
SFixed subtract(const SFixed& a, const SFixed& b)
{
    SFixed r;
    std::uint64_t borrow = 0;
    for (int i = 0; i < 5; ++i)
    {
        const u128 d = static_cast<u128>(a.w[i]) - b.w[i] - borrow;
        r.w[i] = static_cast<std::uint64_t>(d);
        borrow = static_cast<std::uint64_t>(d >> 64) != 0 ? 1 : 0;
    }
    return r;
}

SFixed multiply(const SFixed& a, const SFixed& b)
{
    std::uint64_t p[10] = {};
    for (int i = 0; i < 5; ++i)
    {
        u128 carry = 0;
        for (int j = 0; j < 5; ++j)
        {
            const u128 t = static_cast<u128>(a.w[i]) * b.w[j] + p[i + j] + carry;
            p[i + j] = static_cast<std::uint64_t>(t);
            carry = t >> 64;
        }
        p[i + 5] = static_cast<std::uint64_t>(carry);
    }
    SFixed r;
    for (int i = 0; i < 5; ++i)
        r.w[i] = p[i + 4];
    return r;
}

SFixed multiplySmall(const SFixed& a, std::uint64_t m)
{
    SFixed r;
    u128 carry = 0;
    for (int i = 0; i < 5; ++i)
    {
        const u128 t = static_cast<u128>(a.w[i]) * m + carry;
        r.w[i] = static_cast<std::uint64_t>(t);
        carry = t >> 64;
    }
    return r;
}

SFixed divideSmall(const SFixed& a, std::uint64_t d)
{
    SFixed r;
    u128 remainder = 0;
    for (int i = 4; i >= 0; --i)
    {
        const u128 t = (remainder << 64) | a.w[i];
        r.w[i] = static_cast<std::uint64_t>(t / d);
        remainder = t % d;
    }
    return r;
}

SFixed shiftRight(const SFixed& a, int bits)
{
    SFixed r;
    const int words = bits / 64, rest = bits % 64;
    for (int i = 0; i < 5; ++i)
    {
        const int from = i + words;
        std::uint64_t v = from < 5 ? a.w[from] >> rest : 0;
        if (rest != 0 && from + 1 < 5)
            v |= a.w[from + 1] << (64 - rest);
        r.w[i] = v;
    }
    return r;
}

bool bitAt(const SFixed& a, int bit) { return ((a.w[bit / 64] >> (bit % 64)) & 1u) != 0; }

bool isZero(const SFixed& a) { return (a.w[0] | a.w[1] | a.w[2] | a.w[3] | a.w[4]) == 0; }

SFixed one()
{
    SFixed r;
    r.w[4] = 1;
    return r;
}

// The double nearest a positive number below 2, ties to even.
double nearestDouble(const SFixed& a)
{
    int top = 319;
    while (top >= 0 && !bitAt(a, top))
        --top;
    if (top < 0)
        return 0.0;
    std::uint64_t mantissa = 0;
    for (int bit = top; bit > top - 53; --bit)
        mantissa = (mantissa << 1) | (bit >= 0 && bitAt(a, bit) ? 1u : 0u);
    const int roundBit = top - 53;
    if (roundBit >= 0 && bitAt(a, roundBit))
    {
        bool sticky = false;
        for (int bit = roundBit - 1; bit >= 0 && !sticky; --bit)
            sticky = bitAt(a, bit);
        if (sticky || (mantissa & 1u) != 0)
            ++mantissa;
    }
    return std::ldexp(static_cast<double>(mantissa), top - 52 - 256);
}

std::uint64_t bitsOf(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The table as the C library lays it out: T[j]'s bits, then H[j]'s bits less j·2^45.
std::array<std::uint64_t, 2 * kTableSize> makeTable()
{
    // ln 2 = Σ 1 / (n·2^n).
    SFixed ln2;
    for (int n = 1; n < 320; ++n)
        ln2 = add(ln2, divideSmall(shiftRight(one(), n), static_cast<std::uint64_t>(n)));

    std::array<std::uint64_t, 2 * kTableSize> table {};
    for (int j = 0; j < kTableSize; ++j)
    {
        // 2^(j/128) = e^y, y = j·ln 2 / 128, by its series.
        const SFixed y = shiftRight(multiplySmall(ln2, static_cast<std::uint64_t>(j)), kTableBits);
        SFixed v = one(), term = one();
        for (std::uint64_t n = 1; !isZero(term); ++n)
        {
            term = divideSmall(multiply(term, y), n);
            v = add(v, term);
        }
        // H: v to 53 bits (v lies in [1, 2)).
        std::uint64_t m = (v.w[4] << 52) | (v.w[3] >> 12);
        const bool half = ((v.w[3] >> 11) & 1u) != 0;
        const bool sticky = (v.w[3] & 0x7ffu) != 0 || v.w[2] != 0 || v.w[1] != 0 || v.w[0] != 0;
        if (half && (sticky || (m & 1u) != 0))
            ++m;
        SFixed h;
        h.w[4] = m >> 52;
        h.w[3] = (m & ((std::uint64_t(1) << 52) - 1)) << 12;
        // T = (v − H) / H = (v − H)·2^52 / m.
        const bool below = less(v, h);
        const SFixed difference = below ? subtract(h, v) : subtract(v, h);
        SFixed scaled = difference;
        for (int i = 0; i < 52; ++i)
            scaled = add(scaled, scaled);
        const double t = nearestDouble(divideSmall(scaled, m));
        const double hDouble = std::ldexp(static_cast<double>(m), -52);
        table[static_cast<std::size_t>(2 * j)] = bitsOf(below ? -t : t);
        table[static_cast<std::size_t>(2 * j + 1)] = bitsOf(hDouble) - (static_cast<std::uint64_t>(j) << (52 - kTableBits));
    }
    return table;
}

const std::array<std::uint64_t, 2 * kTableSize>& table()
{
    static const std::array<std::uint64_t, 2 * kTableSize> built = makeTable();
    return built;
}

// ---- Four at once ----

// The C library's steps, in its order, each product-and-sum fused where it
// fuses them, on in[0 … 3]. Returns a mask of the lanes off its main road
// (2^−54 ≤ |x| < 512), which the caller takes to std::exp.
__attribute__((target("avx2,fma"), always_inline)) inline int expFour(const double* in, double* out, const std::uint64_t* tab)
{
    const __m256d x = _mm256_loadu_pd(in);
    const __m256i top = _mm256_and_si256(_mm256_srli_epi64(_mm256_castpd_si256(x), 52), _mm256_set1_epi64x(0x7ff));
    const __m256i fromLow = _mm256_sub_epi64(top, _mm256_set1_epi64x(0x3c9));
    // Off the road: below 2^−54 (negative here) or from 512 on.
    const __m256i off = _mm256_or_si256(_mm256_cmpgt_epi64(_mm256_setzero_si256(), fromLow),
                                        _mm256_cmpgt_epi64(fromLow, _mm256_set1_epi64x(0x3e)));
    const __m256d kd0 = _mm256_fmadd_pd(x, _mm256_set1_pd(kInvLn2N), _mm256_set1_pd(kShift));
    const __m256i ki = _mm256_castpd_si256(kd0);
    const __m256d kd = _mm256_sub_pd(kd0, _mm256_set1_pd(kShift));
    __m256d r = _mm256_fmadd_pd(kd, _mm256_set1_pd(kNegLn2HiN), x);
    r = _mm256_fmadd_pd(kd, _mm256_set1_pd(kNegLn2LoN), r);
    alignas(32) std::uint64_t k[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(k), ki);
    const std::uint64_t* e0 = tab + 2 * (k[0] & (kTableSize - 1));
    const std::uint64_t* e1 = tab + 2 * (k[1] & (kTableSize - 1));
    const std::uint64_t* e2 = tab + 2 * (k[2] & (kTableSize - 1));
    const std::uint64_t* e3 = tab + 2 * (k[3] & (kTableSize - 1));
    const __m256d tail = _mm256_castsi256_pd(_mm256_set_epi64x(static_cast<long long>(e3[0]), static_cast<long long>(e2[0]),
                                                               static_cast<long long>(e1[0]), static_cast<long long>(e0[0])));
    const __m256i scaleBase = _mm256_set_epi64x(static_cast<long long>(e3[1]), static_cast<long long>(e2[1]),
                                                static_cast<long long>(e1[1]), static_cast<long long>(e0[1]));
    const __m256i sbits = _mm256_add_epi64(scaleBase, _mm256_slli_epi64(ki, 52 - kTableBits));
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d c23 = _mm256_fmadd_pd(r, _mm256_set1_pd(kC3), _mm256_set1_pd(kC2));
    const __m256d tailR = _mm256_add_pd(r, tail);
    const __m256d c45 = _mm256_fmadd_pd(r, _mm256_set1_pd(kC5), _mm256_set1_pd(kC4));
    const __m256d low = _mm256_fmadd_pd(c23, r2, tailR);
    const __m256d r4 = _mm256_mul_pd(r2, r2);
    const __m256d tmp = _mm256_fmadd_pd(r4, c45, low);
    const __m256d scale = _mm256_castsi256_pd(sbits);
    _mm256_storeu_pd(out, _mm256_fmadd_pd(scale, tmp, scale));
    return _mm256_movemask_pd(_mm256_castsi256_pd(off));
}

__attribute__((target("avx2,fma"))) void expVector(const double* in, double* out, std::size_t count)
{
    const std::uint64_t* tab = table().data();
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const double x[4] = { in[i], in[i + 1], in[i + 2], in[i + 3] };
        if (const int off = expFour(x, out + i, tab))
            for (int lane = 0; lane < 4; ++lane)
                if ((off >> lane) & 1)
                    out[i + static_cast<std::size_t>(lane)] = std::exp(x[lane]);
    }
    for (; i < count; ++i)
        out[i] = std::exp(in[i]);
}

// Every table entry at 64 points each, both signs of r, over the road's
// magnitudes, against std::exp: a C library whose exp differs in any step
// differs on some of them.
bool agreesWithTheLibrary()
{
    constexpr int kPerEntry = 64;
    constexpr int kProbes = kTableSize * kPerEntry;
    static double in[kProbes], out[kProbes];
    std::uint32_t random = 0x9e3779b9u;
    for (int i = 0; i < kProbes; ++i)
    {
        random = random * 1664525u + 1013904223u;
        const double offset = static_cast<double>(random >> 8) / 16777216.0 - 0.5;
        const double whole = static_cast<double>(static_cast<int>(random % 1400u) - 700) * kTableSize;
        in[i] = (whole + (i % kTableSize) + offset) / kInvLn2N;
    }
    expVector(in, out, kProbes);
    for (int i = 0; i < kProbes; ++i)
        if (bitsOf(out[i]) != bitsOf(std::exp(in[i])))
            return false;
    return true;
}

bool decideVector()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && agreesWithTheLibrary();
}
#else
// Elsewhere the C library's exp is another one: std::exp throughout.
void expVector(const double* in, double* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::exp(in[i]);
}

bool decideVector() { return false; }
#endif
} // namespace

bool vectorExpInUse()
{
    static const bool inUse = decideVector();
    return inUse;
}

void expOf(const double* in, double* out, std::size_t count)
{
    if (vectorExpInUse())
    {
        expVector(in, out, count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::exp(in[i]);
}
} // namespace isolation
