#pragma once

// The parabolic shaper and the 16-tap decimator that the 4x-oversampled clippers share,
// over a chunk of samples, neighbouring samples in the lanes of a vector. Neither holds a
// recursion (their histories are of their inputs), so each lane does exactly the scalar
// steps, in the scalar order, of one sample.

#include "dsp/framework/SimdIdioms.h"

namespace KSFX
{
// Slots kept before a chunk's first sample in every phase's array: three samples of
// history (slots 1 to 3) and one spare slot, so the chunk starts on a 16-byte boundary.
constexpr int kClipperHistory = 4;

// shaped[i] = Limit(2·s − s·|s|) of s = scaled[i], for i < n (a multiple of 4).
inline void ShapeLanes(const float* scaled, float* shaped, int n)
{
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128 sign = _mm_set1_ps(-0.0f);
    for (int i = 0; i < n; i += 4)
    {
        const __m128 s = _mm_loadu_ps(scaled + i);
        const __m128 magnitude = _mm_andnot_ps(sign, s);
        _mm_storeu_ps(shaped + i, Lanes::Limit(_mm_sub_ps(_mm_mul_ps(two, s), _mm_mul_ps(s, magnitude))));
    }
}

// The decimator's sum for i < n (a multiple of 4): y[i] = 0 + taps[0]·s3(i) + taps[1]·s2(i)
// + taps[2]·s1(i) + taps[3]·s0(i) + taps[4]·s3(i − 1) + … + taps[15]·s0(i − 3), added in that
// order, where sp(i) = shaped[p][i] and each shaped[p] has its three samples of history
// before index 0.
inline void DecimateLanes(const float* taps, float* const shaped[4], float* y, int n)
{
    for (int i = 0; i < n; i += 4)
    {
        __m128 sum = _mm_setzero_ps();
        for (int t = 0; t < 16; ++t)
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(taps[t]), _mm_loadu_ps(shaped[3 - (t & 3)] + i - (t >> 2))));
        _mm_storeu_ps(y + i, sum);
    }
}
} // namespace KSFX
