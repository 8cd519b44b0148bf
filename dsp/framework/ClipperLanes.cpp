#include "dsp/framework/ClipperLanes.h"

#include "dsp/framework/SimdFir.h"
#include "dsp/framework/SimdIdioms.h"

#include <immintrin.h>

namespace KSFX
{
namespace
{
// Shapes four samples from i on.
inline void ShapeFour(const float* scaled, float* shaped, int i)
{
    const __m128 s = _mm_loadu_ps(scaled + i);
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), s);
    _mm_storeu_ps(shaped + i, Lanes::Limit(_mm_sub_ps(_mm_mul_ps(_mm_set1_ps(2.0f), s), _mm_mul_ps(s, magnitude))));
}

inline void DecimateFour(const float* taps, float* const shaped[4], float* y, int i)
{
    __m128 sum = _mm_setzero_ps();
    for (int t = 0; t < 16; ++t)
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(taps[t]), _mm_loadu_ps(shaped[3 - (t & 3)] + i - (t >> 2))));
    _mm_storeu_ps(y + i, sum);
}
} // namespace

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
        for (int t = 0; t < 16; ++t)
            sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_set1_ps(taps[t]), _mm256_loadu_ps(shaped[3 - (t & 3)] + i - (t >> 2))));
        _mm256_storeu_ps(y + i, sum);
    }
    if (i < n)
        DecimateFour(taps, shaped, y, i);
}

void ShapeLanes(const float* scaled, float* shaped, int n)
{
    if (HasAvx2())
        ShapeLanesAvx2(scaled, shaped, n);
    else
        ShapeLanesSse2(scaled, shaped, n);
}

void DecimateLanes(const float* taps, float* const shaped[4], float* y, int n)
{
    if (HasAvx2())
        DecimateLanesAvx2(taps, shaped, y, n);
    else
        DecimateLanesSse2(taps, shaped, y, n);
}
} // namespace KSFX
