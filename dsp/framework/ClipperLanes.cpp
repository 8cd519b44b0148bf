/*
 * Runs a waveshaper at four times the sample rate, several samples at a time. Interpolation turns
 * each input sample into four phases held in separate arrays, with gain and limit applied; shaping
 * bends each array by itself; decimation filters the four back to one output sample. The callers
 * go through the dispatchers at the end, which choose the SSE2 or AVX2 form at run time. The block
 * length must be a multiple of four, and both filters read three samples before index 0, which the
 * caller has to provide as history.
 */
#include "dsp/framework/ClipperLanes.h"

#include "dsp/framework/SimdFir.h"
#include "dsp/framework/SimdIdioms.h"

#include <immintrin.h>

namespace KSFX
{
namespace
{
// A 16-tap filter split by phase: the upsampled input is zero except at every fourth place, so
// phase p needs just taps p, p + 4, p + 8 and p + 12. Phase 1 is taps[1]·u[i] + taps[5]·u[i−1] +
// taps[9]·u[i−2] + taps[13]·u[i−3]. The unaligned loads at i − 1 to i − 3 give each lane its own
// past, and for i = 0 they reach u[−3].
inline void InterpolateFour(const float* taps, const float* u, const float* gain, float scale, float* const scaled[4], int i)
{
    const __m128 u0 = _mm_loadu_ps(u + i);
    const __m128 u1 = _mm_loadu_ps(u + i - 1);
    const __m128 u2 = _mm_loadu_ps(u + i - 2);
    const __m128 u3 = _mm_loadu_ps(u + i - 3);
    const __m128 g = _mm_loadu_ps(gain + i);
    for (int p = 0; p < 4; ++p)
    {
        __m128 sum = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(taps[p]), u0), _mm_mul_ps(_mm_set1_ps(taps[p + 4]), u1));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(taps[p + 8]), u2));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(taps[p + 12]), u3));
        const __m128 e = _mm_mul_ps(g, sum);
        // Gain first, then scale: the AVX2 form multiplies in the same order, because another
        // grouping could round differently.
        _mm_storeu_ps(scaled[p] + i, Lanes::Guard(Lanes::Limit(_mm_mul_ps(e, _mm_set1_ps(scale)))));
    }
}

// Shapes four samples from i on.
inline void ShapeFour(const float* scaled, float* shaped, int i)
{
    const __m128 s = _mm_loadu_ps(scaled + i);
    // Clearing the sign bit gives |s|, so the curve 2s − s·|s| is odd: 0.5 gives 0.75 and −0.5
    // gives −0.75. Its slope reaches 0 at ±1, where it meets the limit without a corner. The input
    // must already lie within ±1; 1.5 would fold back to 0.75.
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), s);
    _mm_storeu_ps(shaped + i, Lanes::Limit(_mm_sub_ps(_mm_mul_ps(_mm_set1_ps(2.0f), s), _mm_mul_ps(s, magnitude))));
}

// Walks back through the upsampled signal from its newest sample, phase 3 of sample i. Tap 0 meets
// shaped[3][i], tap 3 shaped[0][i], tap 4 shaped[3][i−1] and tap 15 shaped[0][i−3].
inline void DecimateFour(const float* taps, float* const shaped[4], float* y, int i)
{
    __m128 sum = _mm_setzero_ps();
    for (int t = 0; t < 16; ++t)
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(taps[t]), _mm_loadu_ps(shaped[3 - (t & 3)] + i - (t >> 2))));
    _mm_storeu_ps(y + i, sum);
}
} // namespace

void InterpolateLanesSse2(const float* taps, const float* u, const float* gain, float scale, float* const scaled[4], int n)
{
    for (int i = 0; i < n; i += 4)
        InterpolateFour(taps, u, gain, scale, scaled, i);
}

// Filters in double precision and rounds to float at the store. The taps are widened once, outside
// the loop.
void InterpolateLanesDoubleSse2(const float* taps, const double* u, const float* gain, double scale, float* const scaled[4],
                                int n)
{
    __m128d c[16];
    for (int t = 0; t < 16; ++t)
        c[t] = _mm_set1_pd(static_cast<double>(taps[t]));
    const __m128d scales = _mm_set1_pd(scale);
    for (int i = 0; i < n; i += 2)
    {
        const __m128d x0 = _mm_loadu_pd(u + i);
        const __m128d x1 = _mm_loadu_pd(u + i - 1);
        const __m128d x2 = _mm_loadu_pd(u + i - 2);
        const __m128d x3 = _mm_loadu_pd(u + i - 3);
        // Loads just the two gains this step uses; a four-float load would run past the end of the
        // gains on the last step.
        const __m128 g2 = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(gain + i)));
        const __m128d g = _mm_mul_pd(scales, _mm_cvtps_pd(g2));
        for (int p = 0; p < 4; ++p)
        {
            __m128d sum = _mm_add_pd(_mm_mul_pd(c[p], x0), _mm_mul_pd(c[4 + p], x1));
            sum = _mm_add_pd(sum, _mm_mul_pd(c[8 + p], x2));
            // Unlike the float path, the filter sum is limited before the gain. With a sum of 1.2
            // and a total gain of 0.5 this gives 0.5, where the float path gives 0.6.
            sum = Lanes::Limit(_mm_add_pd(sum, _mm_mul_pd(c[12 + p], x3)));
            const __m128 w = _mm_cvtpd_ps(Lanes::Guard(Lanes::Limit(_mm_mul_pd(g, sum))));
            // The conversion leaves two floats in the low half, and only that half is stored, so
            // nothing after i + 1 is touched.
            _mm_storel_pi(reinterpret_cast<__m64*>(scaled[p] + i), w);
        }
    }
}

void ShapeLanesSse2(const float* scaled, float* shaped, int n)
{
    for (int i = 0; i < n; i += 4)
        ShapeFour(scaled, shaped, i);
}

void DecimateLanesSse2(const float* taps, float* const shaped[4], float* y, int n)
{
    for (int i = 0; i < n; i += 4)
        DecimateFour(taps, shaped, y, i);
}

// Multiplies and adds only: the target adds no fused forms (those would change the bits).
// vmaxps/vminps keep maxps/minps's rule (the second operand unless the first wins), so
// NaN and −0 pass as in the four-lane Limit.
__attribute__((target("avx2"))) void InterpolateLanesAvx2(const float* taps, const float* u, const float* gain, float scale,
                                                         float* const scaled[4], int n)
{
    // The target attribute allows AVX2 instructions in this function alone, so it may be called
    // only after HasAvx2 has said yes.
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 minusOne = _mm256_set1_ps(-1.0f);
    const __m256 guard = _mm256_set1_ps(kGuard);
    const __m256 scales = _mm256_set1_ps(scale);
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256 u0 = _mm256_loadu_ps(u + i);
        const __m256 u1 = _mm256_loadu_ps(u + i - 1);
        const __m256 u2 = _mm256_loadu_ps(u + i - 2);
        const __m256 u3 = _mm256_loadu_ps(u + i - 3);
        const __m256 g = _mm256_loadu_ps(gain + i);
        for (int p = 0; p < 4; ++p)
        {
            __m256 sum = _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(taps[p]), u0), _mm256_mul_ps(_mm256_set1_ps(taps[p + 4]), u1));
            sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_set1_ps(taps[p + 8]), u2));
            sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_set1_ps(taps[p + 12]), u3));
            const __m256 e = _mm256_mul_ps(g, sum);
            // The operand order matters: with the bound first a NaN comes through, while swapped
            // it would be replaced by −1.
            const __m256 v = _mm256_min_ps(one, _mm256_max_ps(minusOne, _mm256_mul_ps(e, scales)));
            // The guard as in the four-lane form: an ordered less-than, so NaN takes the second form.
            const __m256 negative = _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_LT_OQ);
            // Adding the guard and taking it away again rounds values far smaller than kGuard to
            // zero and leaves larger ones nearly unchanged. The guard has the sign of the value,
            // so that the two add in magnitude and do not cancel.
            const __m256 below = _mm256_add_ps(_mm256_sub_ps(v, guard), guard);
            const __m256 above = _mm256_sub_ps(_mm256_add_ps(v, guard), guard);
            _mm256_storeu_ps(scaled[p] + i, _mm256_blendv_ps(above, below, negative));
        }
    }
    // At most one group of four is left when n is a multiple of four: n = 12 is one pass of eight
    // and this one. Any other n would leave samples unprocessed.
    if (i < n)
        InterpolateFour(taps, u, gain, scale, scaled, i);
}

__attribute__((target("avx2"))) void InterpolateLanesDoubleAvx2(const float* taps, const double* u, const float* gain,
                                                               double scale, float* const scaled[4], int n)
{
    __m256d c[16];
    for (int t = 0; t < 16; ++t)
        c[t] = _mm256_set1_pd(static_cast<double>(taps[t]));
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d minusOne = _mm256_set1_pd(-1.0);
    const __m256d guard = _mm256_set1_pd(static_cast<double>(kGuard));
    const __m256d scales = _mm256_set1_pd(scale);
    // Four doubles fill a register, so the step already equals the required multiple and no
    // remainder follows.
    for (int i = 0; i < n; i += 4)
    {
        const __m256d x0 = _mm256_loadu_pd(u + i);
        const __m256d x1 = _mm256_loadu_pd(u + i - 1);
        const __m256d x2 = _mm256_loadu_pd(u + i - 2);
        const __m256d x3 = _mm256_loadu_pd(u + i - 3);
        const __m256d g = _mm256_mul_pd(scales, _mm256_cvtps_pd(_mm_loadu_ps(gain + i)));
        for (int p = 0; p < 4; ++p)
        {
            __m256d sum = _mm256_add_pd(_mm256_mul_pd(c[p], x0), _mm256_mul_pd(c[4 + p], x1));
            sum = _mm256_add_pd(sum, _mm256_mul_pd(c[8 + p], x2));
            sum = _mm256_min_pd(one, _mm256_max_pd(minusOne, _mm256_add_pd(sum, _mm256_mul_pd(c[12 + p], x3))));
            const __m256d v = _mm256_min_pd(one, _mm256_max_pd(minusOne, _mm256_mul_pd(g, sum)));
            // The guard as in the two-lane form: an ordered less-than, so NaN takes the second form.
            const __m256d negative = _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_LT_OQ);
            const __m256d below = _mm256_add_pd(_mm256_sub_pd(v, guard), guard);
            const __m256d above = _mm256_sub_pd(_mm256_add_pd(v, guard), guard);
            _mm_storeu_ps(scaled[p] + i, _mm256_cvtpd_ps(_mm256_blendv_pd(above, below, negative)));
        }
    }
}

// The same curve as ShapeFour, eight samples at a time. Each load comes before the store at the
// same index, so shaping in place works.
__attribute__((target("avx2"))) void ShapeLanesAvx2(const float* scaled, float* shaped, int n)
{
    const __m256 two = _mm256_set1_ps(2.0f);
    const __m256 sign = _mm256_set1_ps(-0.0f);
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 minusOne = _mm256_set1_ps(-1.0f);
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256 s = _mm256_loadu_ps(scaled + i);
        const __m256 magnitude = _mm256_andnot_ps(sign, s);
        const __m256 v = _mm256_sub_ps(_mm256_mul_ps(two, s), _mm256_mul_ps(s, magnitude));
        _mm256_storeu_ps(shaped + i, _mm256_min_ps(one, _mm256_max_ps(minusOne, v)));
    }
    if (i < n)
        ShapeFour(scaled, shaped, i);
}

__attribute__((target("avx2"))) void DecimateLanesAvx2(const float* taps, float* const shaped[4], float* y, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        __m256 sum = _mm256_setzero_ps();
        // The products are added in the same order as in DecimateFour, so a sample gets the same
        // bits whether it falls in a group of eight or in the remainder.
        for (int t = 0; t < 16; ++t)
            sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_set1_ps(taps[t]), _mm256_loadu_ps(shaped[3 - (t & 3)] + i - (t >> 2))));
        _mm256_storeu_ps(y + i, sum);
    }
    if (i < n)
        DecimateFour(taps, shaped, y, i);
}

// Writes indices 0 to n − 1 of the four phase arrays and leaves the history in front of u to the
// caller.
void InterpolateLanes(const float* taps, const float* u, const float* gain, float scale, float* const scaled[4], int n)
{
    if (HasAvx2())
        InterpolateLanesAvx2(taps, u, gain, scale, scaled, n);
    else
        InterpolateLanesSse2(taps, u, gain, scale, scaled, n);
}

// For a signal kept in double precision; the gains and the results are still float.
void InterpolateLanesDouble(const float* taps, const double* u, const float* gain, double scale, float* const scaled[4], int n)
{
    if (HasAvx2())
        InterpolateLanesDoubleAvx2(taps, u, gain, scale, scaled, n);
    else
        InterpolateLanesDoubleSse2(taps, u, gain, scale, scaled, n);
}

// Shapes one phase array per call, so it has to run for all four before DecimateLanes reads them.
void ShapeLanes(const float* scaled, float* shaped, int n)
{
    if (HasAvx2())
        ShapeLanesAvx2(scaled, shaped, n);
    else
        ShapeLanesSse2(scaled, shaped, n);
}

// Reads shaped[p][−3] to shaped[p][−1] for each phase. ShapeLanes does not fill these, so the
// caller has to carry the last three shaped samples over from the previous block, or the filter
// would restart at each block edge.
void DecimateLanes(const float* taps, float* const shaped[4], float* y, int n)
{
    if (HasAvx2())
        DecimateLanesAvx2(taps, shaped, y, n);
    else
        DecimateLanesSse2(taps, shaped, y, n);
}
} // namespace KSFX
