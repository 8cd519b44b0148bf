/*
 * Replaces each double in a block with its exponential, four at a time where processor and C
 * library allow it, else one by one. A static initialiser runs the vector form, the one-argument
 * fused form and std::exp over the same probe arguments and keeps one flag saying whether their
 * bits match. ExpBlock reads that flag on each call to pick its path. The vector path still hands
 * groups with an out-of-range argument, and the last few values, to the scalar loop. Apart from
 * the flag and the constant table there is no shared state, and results overwrite their arguments.
 */
#include "dsp/framework/ExpLanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

namespace KSFX
{
using namespace ExpFmaForm;

// Each pair is tail bits then scale bits, so the pair for k starts at slot 2·(k mod 128). The
// 64-byte alignment puts four whole pairs on a cache line, and no pair straddles two.
alignas(64) const std::uint64_t ExpFmaForm::kTable[256] = {
    0x0000000000000000ull, 0x3ff0000000000000ull,
    0x3c9b3b4f1a88bf6eull, 0x3feff63da9fb3335ull,
    0xbc7160139cd8dc5dull, 0x3fefec9a3e778061ull,
    0xbc905e7a108766d1ull, 0x3fefe315e86e7f85ull,
    0x3c8cd2523567f613ull, 0x3fefd9b0d3158574ull,
    0xbc8bce8023f98efaull, 0x3fefd06b29ddf6deull,
    0x3c60f74e61e6c861ull, 0x3fefc74518759bc8ull,
    0x3c90a3e45b33d399ull, 0x3fefbe3ecac6f383ull,
    0x3c979aa65d837b6dull, 0x3fefb5586cf9890full,
    0x3c8eb51a92fdeffcull, 0x3fefac922b7247f7ull,
    0x3c3ebe3d702f9cd1ull, 0x3fefa3ec32d3d1a2ull,
    0xbc6a033489906e0bull, 0x3fef9b66affed31bull,
    0xbc9556522a2fbd0eull, 0x3fef9301d0125b51ull,
    0xbc5080ef8c4eea55ull, 0x3fef8abdc06c31ccull,
    0xbc91c923b9d5f416ull, 0x3fef829aaea92de0ull,
    0x3c80d3e3e95c55afull, 0x3fef7a98c8a58e51ull,
    0xbc801b15eaa59348ull, 0x3fef72b83c7d517bull,
    0xbc8f1ff055de323dull, 0x3fef6af9388c8deaull,
    0x3c8b898c3f1353bfull, 0x3fef635beb6fcb75ull,
    0xbc96d99c7611eb26ull, 0x3fef5be084045cd4ull,
    0x3c9aecf73e3a2f60ull, 0x3fef54873168b9aaull,
    0xbc8fe782cb86389dull, 0x3fef4d5022fcd91dull,
    0x3c8a6f4144a6c38dull, 0x3fef463b88628cd6ull,
    0x3c807a05b0e4047dull, 0x3fef3f49917ddc96ull,
    0x3c968efde3a8a894ull, 0x3fef387a6e756238ull,
    0x3c875e18f274487dull, 0x3fef31ce4fb2a63full,
    0x3c80472b981fe7f2ull, 0x3fef2b4565e27cddull,
    0xbc96b87b3f71085eull, 0x3fef24dfe1f56381ull,
    0x3c82f7e16d09ab31ull, 0x3fef1e9df51fdee1ull,
    0xbc3d219b1a6fbffaull, 0x3fef187fd0dad990ull,
    0x3c8b3782720c0ab4ull, 0x3fef1285a6e4030bull,
    0x3c6e149289cecb8full, 0x3fef0cafa93e2f56ull,
    0x3c834d754db0abb6ull, 0x3fef06fe0a31b715ull,
    0x3c864201e2ac744cull, 0x3fef0170fc4cd831ull,
    0x3c8fdd395dd3f84aull, 0x3feefc08b26416ffull,
    0xbc86a3803b8e5b04ull, 0x3feef6c55f929ff1ull,
    0xbc924aedcc4b5068ull, 0x3feef1a7373aa9cbull,
    0xbc9907f81b512d8eull, 0x3feeecae6d05d866ull,
    0xbc71d1e83e9436d2ull, 0x3feee7db34e59ff7ull,
    0xbc991919b3ce1b15ull, 0x3feee32dc313a8e5ull,
    0x3c859f48a72a4c6dull, 0x3feedea64c123422ull,
    0xbc9312607a28698aull, 0x3feeda4504ac801cull,
    0xbc58a78f4817895bull, 0x3feed60a21f72e2aull,
    0xbc7c2c9b67499a1bull, 0x3feed1f5d950a897ull,
    0x3c4363ed60c2ac11ull, 0x3feece086061892dull,
    0x3c9666093b0664efull, 0x3feeca41ed1d0057ull,
    0x3c6ecce1daa10379ull, 0x3feec6a2b5c13cd0ull,
    0x3c93ff8e3f0f1230ull, 0x3feec32af0d7d3deull,
    0x3c7690cebb7aafb0ull, 0x3feebfdad5362a27ull,
    0x3c931dbdeb54e077ull, 0x3feebcb299fddd0dull,
    0xbc8f94340071a38eull, 0x3feeb9b2769d2ca7ull,
    0xbc87deccdc93a349ull, 0x3feeb6daa2cf6642ull,
    0xbc78dec6bd0f385full, 0x3feeb42b569d4f82ull,
    0xbc861246ec7b5cf6ull, 0x3feeb1a4ca5d920full,
    0x3c93350518fdd78eull, 0x3feeaf4736b527daull,
    0x3c7b98b72f8a9b05ull, 0x3feead12d497c7fdull,
    0x3c9063e1e21c5409ull, 0x3feeab07dd485429ull,
    0x3c34c7855019c6eaull, 0x3feea9268a5946b7ull,
    0x3c9432e62b64c035ull, 0x3feea76f15ad2148ull,
    0xbc8ce44a6199769full, 0x3feea5e1b976dc09ull,
    0xbc8c33c53bef4da8ull, 0x3feea47eb03a5585ull,
    0xbc845378892be9aeull, 0x3feea34634ccc320ull,
    0xbc93cedd78565858ull, 0x3feea23882552225ull,
    0x3c5710aa807e1964ull, 0x3feea155d44ca973ull,
    0xbc93b3efbf5e2228ull, 0x3feea09e667f3bcdull,
    0xbc6a12ad8734b982ull, 0x3feea012750bdabfull,
    0xbc6367efb86da9eeull, 0x3fee9fb23c651a2full,
    0xbc80dc3d54e08851ull, 0x3fee9f7df9519484ull,
    0xbc781f647e5a3ecfull, 0x3fee9f75e8ec5f74ull,
    0xbc86ee4ac08b7db0ull, 0x3fee9f9a48a58174ull,
    0xbc8619321e55e68aull, 0x3fee9feb564267c9ull,
    0x3c909ccb5e09d4d3ull, 0x3feea0694fde5d3full,
    0xbc7b32dcb94da51dull, 0x3feea11473eb0187ull,
    0x3c94ecfd5467c06bull, 0x3feea1ed0130c132ull,
    0x3c65ebe1abd66c55ull, 0x3feea2f336cf4e62ull,
    0xbc88a1c52fb3cf42ull, 0x3feea427543e1a12ull,
    0xbc9369b6f13b3734ull, 0x3feea589994cce13ull,
    0xbc805e843a19ff1eull, 0x3feea71a4623c7adull,
    0xbc94d450d872576eull, 0x3feea8d99b4492edull,
    0x3c90ad675b0e8a00ull, 0x3feeaac7d98a6699ull,
    0x3c8db72fc1f0eab4ull, 0x3feeace5422aa0dbull,
    0xbc65b6609cc5e7ffull, 0x3feeaf3216b5448cull,
    0x3c7bf68359f35f44ull, 0x3feeb1ae99157736ull,
    0xbc93091fa71e3d83ull, 0x3feeb45b0b91ffc6ull,
    0xbc5da9b88b6c1e29ull, 0x3feeb737b0cdc5e5ull,
    0xbc6c23f97c90b959ull, 0x3feeba44cbc8520full,
    0xbc92434322f4f9aaull, 0x3feebd829fde4e50ull,
    0xbc85ca6cd7668e4bull, 0x3feec0f170ca07baull,
    0x3c71affc2b91ce27ull, 0x3feec49182a3f090ull,
    0x3c6dd235e10a73bbull, 0x3feec86319e32323ull,
    0xbc87c50422622263ull, 0x3feecc667b5de565ull,
    0x3c8b1c86e3e231d5ull, 0x3feed09bec4a2d33ull,
    0xbc91bbd1d3bcbb15ull, 0x3feed503b23e255dull,
    0x3c90cc319cee31d2ull, 0x3feed99e1330b358ull,
    0x3c8469846e735ab3ull, 0x3feede6b5579fdbfull,
    0xbc82dfcd978e9db4ull, 0x3feee36bbfd3f37aull,
    0x3c8c1a7792cb3387ull, 0x3feee89f995ad3adull,
    0xbc907b8f4ad1d9faull, 0x3feeee07298db666ull,
    0xbc55c3d956dcaebaull, 0x3feef3a2b84f15fbull,
    0xbc90a40e3da6f640ull, 0x3feef9728de5593aull,
    0xbc68d6f438ad9334ull, 0x3feeff76f2fb5e47ull,
    0xbc91eee26b588a35ull, 0x3fef05b030a1064aull,
    0x3c74ffd70a5fddcdull, 0x3fef0c1e904bc1d2ull,
    0xbc91bdfbfa9298acull, 0x3fef12c25bd71e09ull,
    0x3c736eae30af0cb3ull, 0x3fef199bdd85529cull,
    0x3c8ee3325c9ffd94ull, 0x3fef20ab5fffd07aull,
    0x3c84e08fd10959acull, 0x3fef27f12e57d14bull,
    0x3c63cdaf384e1a67ull, 0x3fef2f6d9406e7b5ull,
    0x3c676b2c6c921968ull, 0x3fef3720dcef9069ull,
    0xbc808a1883ccb5d2ull, 0x3fef3f0b555dc3faull,
    0xbc8fad5d3ffffa6full, 0x3fef472d4a07897cull,
    0xbc900dae3875a949ull, 0x3fef4f87080d89f2ull,
    0x3c74a385a63d07a7ull, 0x3fef5818dcfba487ull,
    0xbc82919e2040220full, 0x3fef60e316c98398ull,
    0x3c8e5a50d5c192acull, 0x3fef69e603db3285ull,
    0x3c843a59ac016b4bull, 0x3fef7321f301b460ull,
    0xbc82d52107b43e1full, 0x3fef7c97337b9b5full,
    0xbc892ab93b470dc9ull, 0x3fef864614f5a129ull,
    0x3c74b604603a88d3ull, 0x3fef902ee78b3ff6ull,
    0x3c83c5ec519d7271ull, 0x3fef9a51fbc74c83ull,
    0xbc8ff7128fd391f0ull, 0x3fefa4afa2a490daull,
    0xbc8dae98e223747dull, 0x3fefaf482d8e67f1ull,
    0x3c8ec3bc41aa2008ull, 0x3fefba1bee615a27ull,
    0x3c842b94c3a9eb32ull, 0x3fefc52b376bba97ull,
    0x3c8a64a931d185eeull, 0x3fefd0765b6e4540ull,
    0xbc8e37bae43be3edull, 0x3fefdbfdad9cbe14ull,
    0x3c77893b4d91cd9dull, 0x3fefe7c1819e90d8ull,
    0x3c5305c14160cc89ull, 0x3feff3c22b8f71f1ull,
};

// Serves as the reference for the probe as well as the fallback for the lanes. A count of zero or
// less does nothing.
void ExpBlockScalar(double* v, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] = std::exp(v[i]);
}

// The fused forms here are the library's own steps; nothing else in the module fuses.
__attribute__((target("avx2,fma"))) void ExpBlockAvx2(double* x, int n)
{
    const __m256d invLn2N = _mm256_set1_pd(kInvLn2N);
    const __m256d negLn2HiN = _mm256_set1_pd(kNegLn2HiN);
    const __m256d negLn2LoN = _mm256_set1_pd(kNegLn2LoN);
    const __m256d shift = _mm256_set1_pd(kShift);
    const __m256d c2 = _mm256_set1_pd(kC2);
    const __m256d c3 = _mm256_set1_pd(kC3);
    const __m256d c4 = _mm256_set1_pd(kC4);
    const __m256d c5 = _mm256_set1_pd(kC5);
    // Eleven bits: the exponent field once the sign above it is masked off.
    const __m256i exponentMask = _mm256_set1_epi64x(0x7ff);
    const __m256i belowRange = _mm256_set1_epi64x(kBelowRange);
    const __m256i rangeEnd = _mm256_set1_epi64x(kRangeEnd);
    const __m256i indexMask = _mm256_set1_epi64x(127);
    // Two views of one table, the second starting a word later, so the same slot index gathers a
    // tail from one and its scale from the other.
    const auto* tails = reinterpret_cast<const double*>(kTable);
    const auto* scales = reinterpret_cast<const long long*>(kTable + 1);
    int i = 0;
    // With n = 10 this handles indices 0 to 7 and leaves two for the scalar call after the loop.
    for (; i + 4 <= n; i += 4)
    {
        const __m256d v = _mm256_loadu_pd(x + i);
        // The shift drops the mantissa and the mask drops the sign, so 1.0 and −1.0 both give
        // 0x3ff. The result is at most 0x7ff, which lets the signed 64-bit compares below order it
        // correctly.
        const __m256i top = _mm256_and_si256(_mm256_srli_epi64(_mm256_castpd_si256(v), 52), exponentMask);
        // Both compares are strict: 0x3c9 (2^-54) is the first field accepted and 0x407 (256 up to
        // 512) the last. Zero has field 0 and NaN has 0x7ff, so both fail.
        const __m256i inRange = _mm256_and_si256(_mm256_cmpgt_epi64(top, belowRange), _mm256_cmpgt_epi64(rangeEnd, top));
        // A group with an argument outside the main range (2^-54 ≤ |x| < 512, read off the
        // exponent field) goes to the library, which treats those apart.
        if (_mm256_movemask_pd(_mm256_castsi256_pd(inRange)) != 0xf)
        {
            // One failing lane sends all four to the library. Nothing has been stored for this
            // group yet, so the scalar loop still reads the original arguments.
            ExpBlockScalar(x + i, 4);
            continue;
        }
        // x = k·ln2/128 + r with k = round(x·128/ln2).
        __m256d kd = _mm256_fmadd_pd(v, invLn2N, shift);
        // Adding the shift constant left the rounded integer k in the low mantissa bits, in two's
        // complement, so the bits have to be taken before the next line subtracts the constant
        // again. For x = 1, x·128/ln 2 is about 184.66 and k is 185.
        const __m256i ki = _mm256_castpd_si256(kd);
        kd = _mm256_sub_pd(kd, shift);
        // The constants are negative, so these fused steps subtract k·ln2/128, high part first and
        // then the remainder that one double cannot hold. Merging the two would lose accuracy in r
        // and change the result's bits.
        __m256d r = _mm256_fmadd_pd(kd, negLn2HiN, v);
        r = _mm256_fmadd_pd(kd, negLn2LoN, r);
        // 2^(k/128) ≈ scale·(1 + tail).
        const __m256i slot = _mm256_slli_epi64(_mm256_and_si256(ki, indexMask), 1);
        // The slot counts 8-byte words. For k = 185 the masked index is 57 and the slot 114; for k
        // = −185 the index is 71, because −185 = −2·128 + 71.
        const __m256d tail = _mm256_i64gather_pd(tails, slot, 8);
        // Shifting by 45 puts the low seven bits of k just below the exponent field and the rest
        // in it. With k = 185 = 128 + 57, the 57·2^45 cancels what the table entry had taken off
        // and the 128 raises the exponent by one, doubling the scale. The shift constant's own
        // bits fall out past bit 63.
        const __m256i scaleBits = _mm256_add_epi64(_mm256_i64gather_epi64(scales, slot, 8), _mm256_slli_epi64(ki, 45));
        // e^x ≈ scale + scale·(tail + r + r²·(C2 + r·C3) + r⁴·(C4 + r·C5)).
        const __m256d r2 = _mm256_mul_pd(r, r);
        // From here the steps match ExpFmaLow one for one. Regrouping them would be equal in
        // algebra but could round differently, and the probe at load would then switch the lanes
        // off.
        const __m256d low = _mm256_fmadd_pd(r, c3, c2);
        const __m256d tailAndR = _mm256_add_pd(r, tail);
        const __m256d high = _mm256_fmadd_pd(r, c5, c4);
        __m256d tmp = _mm256_fmadd_pd(low, r2, tailAndR);
        tmp = _mm256_fmadd_pd(_mm256_mul_pd(r2, r2), high, tmp);
        const __m256d scale = _mm256_castsi256_pd(scaleBits);
        // Multiply and add round once together here, as in ExpFmaLow; a separate multiply could
        // alter the last bit.
        _mm256_storeu_pd(x + i, _mm256_fmadd_pd(scale, tmp, scale));
    }
    // At most three values are left. For n of zero or less the count is not positive and the call
    // does nothing.
    ExpBlockScalar(x + i, n - i);
}

namespace
{
// A function of its own because ExpFma needs a caller built for the same target, while
// lanesAgreeWithTheLibrary has to run on processors without AVX2.
__attribute__((target("avx2,fma"))) void expEachFma(double* v, int n)
{
    for (int i = 0; i < n; ++i)
        v[i] = ExpFma(v[i]);
}

// The lanes are used only where the library itself takes the fused form; probing a
// spread of arguments catches a library that computes it otherwise.
bool lanesAgreeWithTheLibrary()
{
    // The two queries below read processor data that this call fills in, and during static
    // initialisation it should not be taken as already done.
    __builtin_cpu_init();
    // Returning here keeps the AVX2 and FMA instructions further down from being executed on a
    // processor that lacks either.
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        return false;
    // A multiple of four, so no probe lands in the scalar remainder, where it would only compare
    // the library with itself.
    constexpr int kProbes = 512;
    double x[kProbes];
    // A fixed seed gives the same probes at every load.
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < kProbes; ++i)
    {
        // The unsigned arithmetic wraps modulo 2^64, which the generator relies on.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits times 2^-53 give an exact double from 0 up to but not including 1.
        const double unit = static_cast<double>(state >> 11) * 0x1p-53;
        // Spreads the probes over both signs and many magnitudes: up to 700 where i % 24 is 0,
        // below about 0.0001 where it is 23. Those from 512 on also exercise the hand-over to the
        // library.
        x[i] = (unit - 0.5) * 1400.0 * std::ldexp(1.0, -static_cast<int>(i % 24));
    }
    double library[kProbes];
    double one[kProbes];
    // The copies have to be taken before ExpBlockAvx2 overwrites x.
    std::memcpy(library, x, sizeof x);
    std::memcpy(one, x, sizeof x);
    ExpBlockAvx2(x, kProbes);
    expEachFma(one, kProbes);
    ExpBlockScalar(library, kProbes);
    // Compares bits, not values, so a difference in the last place of a single probe is enough to
    // reject the lanes.
    return std::memcmp(x, library, sizeof x) == 0 && std::memcmp(one, library, sizeof one) == 0;
}

// Decided once at load, so that the audio thread never meets a guarded first use.
const bool kHasExpLanes = lanesAgreeWithTheLibrary();
} // namespace

// Reads false until this file's static initialiser has run, so another static initialiser that
// asks earlier is told not to use the fused forms.
bool HasExpLanes()
{
    return kHasExpLanes;
}

// Called before the flag is set, it takes the scalar path, which gives the library's results
// anyway.
void ExpBlock(double* v, int n)
{
    if (kHasExpLanes)
        ExpBlockAvx2(v, n);
    else
        ExpBlockScalar(v, n);
}
} // namespace KSFX
