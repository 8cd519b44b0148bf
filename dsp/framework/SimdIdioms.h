#pragma once

// Four-lane forms of the per-sample idioms (DspIdioms.h), for stages whose lanes are
// independent: each lane gets the bits of the scalar form. Branch-free, so they suit
// work off a recursion's path; on a recursion the scalar forms (predicted branches)
// are faster.

#ifdef __SSE2__
#include "dsp/framework/DspIdioms.h"

#include <emmintrin.h>

namespace KSFX
{
// Limit: minps(1, v) is 1 < v ? 1 : v and maxps(−1, t) is −1 > t ? −1 : t, the
// scalar form's two tests in its order (a NaN passes both, signed zeros keep their sign).
inline __m128 LimitPs(__m128 v)
{
    return _mm_max_ps(_mm_set1_ps(-1.0f), _mm_min_ps(_mm_set1_ps(1.0f), v));
}

// Guard: the sign picks ±0.01, and v + (−0.01) is the same operation as v − 0.01, so
// each lane has the bits of the two-way form (a NaN takes the second way in both).
inline __m128 GuardPs(__m128 v)
{
    const __m128 negative = _mm_cmplt_ps(v, _mm_setzero_ps());
    const __m128 k = _mm_or_ps(_mm_set1_ps(kGuard), _mm_and_ps(negative, _mm_set1_ps(-0.0f)));
    return _mm_sub_ps(_mm_add_ps(v, k), k);
}

inline __m128 AbsPs(__m128 v)
{
    return _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
}
} // namespace KSFX
#endif
